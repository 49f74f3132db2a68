// SPDX-License-Identifier: MIT
// Start-up and the two caption languages.
#include "ProfilRecord.h"
#include "WindowFixture.h"

#include <QGroupBox>
#include <array>
#include <cstdio>

namespace kurvex::test {
namespace {

// One caption that follows the language: the control's object name with its German and English
// text, held as UTF-8.
struct Caption {
    const char *control;
    const char *deutsch;
    const char *english;
};

// Exactly the 29 captions that change with the language; Snapshot leaves them out, so a switch
// that touches anything else is caught.
const std::array<Caption, 29> kCaptions{{
    {"RadioButton1", "Vollstab", "Rod"},
    {"RadioButton2", "Rohr", "Tube"},
    {"RadioButton3", "Flachprofil", "Flat Profile"},
    {"RadioButton4", "Rechteckrohr", "rect. Tube"},
    {"RadioButton5", "I-Profil", "I-Profile"},
    {"RadioButton6", "H-Profil", "H-Profile"},
    {"RadioButton7", "U-Profil", "U-Profile"},
    {"RadioButton8", "U-Profil kopf", "U-Profile head"},
    {"RadioButton9", "U-Profil seitlich", "U-Profile side"},
    {"RadioButton10", "Winkel", "Angle"},
    {"RadioButton11", "T-Profil", "T-Profile"},
    {"RadioButton12", "T-Profil kopf", "T-Profile head"},
    {"Label9", "Streckenlast q (N/m)", "Dist.Load q (N/m)"},
    {"Label10", "Punktlast F (N)", "Uni.Load F (N)"},
    {"Label11", "Dichte (g/cm³)", "Density (g/cm³)"},
    {"Label12", "Emodul (MPa)", "E-Modulus (MPa)"},
    {"Label13", "Länge (mm)", "Length (mm)"},
    {"Label14", "Präzision", "Precision"},
    {"GroupBox1", "Profil", "Profiles"},
    {"GroupBox2", "Profil Maße", "Dimensions"},
    {"GroupBox3", "Ergebnis", "Results"},
    {"GroupBox4", "Bedingungen", "Conditions"},
    {"Label15", "Durchbiegung (mm)", "Bending (mm)"},
    {"Label17", "Biegemoment (Nm)", "Flex.Moment (Nm)"},
    {"Label19", "Spannung (MPa)", "Tension (MPa)"},
    {"Label21", "Dehnung (%)", "Elongation (%)"},
    {"Label20", "Masse (kg)", "Mass (kg)"},
    {"Label22", "Fläche (mm²)", "Area (mm²)"},
    {"ComboBox1", "Lastfälle", "Loading Cases"},
}};

class Language : public WindowTest {
protected:
    // Looked up as QObject so that controls of any class, actions included, can be named;
    // caption() from the fixture yields the text the control shows.
    QString shown(const char *control) const
    {
        const QObject *o = form->findChild<QObject *>(QString::fromLatin1(control));
        if (!o)
            ADD_FAILURE() << "no caption control " << control;
        return caption(o);
    }
    void expectCaptions(bool german) const
    {
        for (const Caption &c : kCaptions)
            EXPECT_EQ(shown(c.control), QString::fromUtf8(german ? c.deutsch : c.english)) << c.control;
    }
    // Fires the menu action directly, as choosing the menu item would.
    void trigger(const char *action) { find<QAction>(action)->trigger(); }
};

// language goes to the window's constructor; german is whether the German captions and warning are
// expected.
struct StartCase {
    LANGID language;
    bool german;
};

class StartLanguage : public Language, public ::testing::WithParamInterface<StartCase> {
protected:
    // Skips WindowTest::SetUp, so form stays empty until the test body constructs it with the
    // case's language identifier.
    void SetUp() override {} // each case builds its own window
};

// The start-up warning follows the same language as the captions and is the only box raised.
TEST_P(StartLanguage, PicksCaptionsAndWarning)
{
    form = std::make_unique<TForm1>(GetParam().language);
    const bool german = GetParam().german;
    expectCaptions(german);
    const BoxRequest warning =
        german ? BoxRequest{"Warnung", "Die Berechnungen stellen lediglich einen ungefähren Wert da!"}
               : BoxRequest{"Warning", "The Calculations are round about Values!"};
    EXPECT_EQ(boxes.boxes, std::vector<BoxRequest>{warning}); // no icon, no owner, once
}

// Only 0x0407 and 0x1C07 are expected to start in German; the other three identifiers start in
// English.
INSTANTIATE_TEST_SUITE_P(Identifiers, StartLanguage,
                         ::testing::Values(StartCase{0x0407, true}, StartCase{0x1C07, true},
                                           StartCase{0x0409, false}, StartCase{0x0807, false},
                                           StartCase{0x0C07, false}),
                         [](const auto &info) {
                             // Test names are "Id" with the identifier as four upper-case hex
                             // digits, so 0x1C07 becomes Id1C07.
                             char name[16];
                             std::snprintf(name, sizeof name, "Id%04X", info.param.language);
                             return std::string(name);
                         });

// Start-up shows the default texts, enables only the precision input, computes no result, checks
// no shape, leaves the list disabled with nothing chosen, shows list picture 0 in Image1, nothing
// in Image2, and hides Bevel2.
TEST_F(Language, StartStateIsTheDefaultsWithNothingComputed)
{
    const std::array<std::pair<const char *, const char *>, 14> defaults{{
        {"EditHoehe1", "80"},
        {"EditHoehe2", "40"},
        {"EditBreite1", "80"},
        {"EditBreite2", "40"},
        {"EditStaerke1", "8"},
        {"EditStaerke2", "4"},
        {"EditDurchmesser1", "10"},
        {"EditDurchmesser2", "5"},
        {"EditLaenge", "1000"},
        {"EditStreckenlast", "50"},
        {"EditPunktlast", "100"},
        {"EditDichte", "2"},
        {"EditEmodul", "25000"},
        {"EditPraezision", "4"},
    }};
    for (const auto &[name, shownText] : defaults) {
        EXPECT_EQ(text(name), shownText) << name;
        const bool precision = std::string_view(name) == "EditPraezision";
        EXPECT_EQ(edit(name)->isEnabled(), precision) << name;
        // Enabled edits take clWindow, disabled ones clInactiveBorder, as read by editColor.
        EXPECT_EQ(editColor(edit(name)), precision ? colors::clWindow : colors::clInactiveBorder) << name;
    }
    for (const char *result : {"EditFlaeche", "EditMasse", "EditTraegheitsmoment", "EditWiderstandsmoment",
                               "EditDurchbiegung", "EditBiegemoment", "EditSpannung", "EditDehnung"})
        EXPECT_TRUE(text(result).isEmpty()) << result;
    for (int i = 1; i <= 12; ++i)
        EXPECT_FALSE(find<QRadioButton>(("RadioButton" + std::to_string(i)).c_str())->isChecked());
    auto *list = find<QComboBox>("ComboBox1");
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(picture("Image1"), listPicture(0));
    EXPECT_TRUE(picture("Image2").isNull());
    EXPECT_TRUE(find<QWidget>("Bevel2")->isHidden());

    EXPECT_TRUE(sameRecord(profil{}, form->Profil1)); // start-up stores exactly the defaults
}

TEST_F(Language, DefaultsCarryNoSeparatorWhateverTheSymbol)
{
    // The separator is set before build(kUsEnglish) so that start-up runs under a comma; the
    // default texts hold no separator, so they read alike and raise no box.
    ScopedDecimalSeparator comma(',');
    build(kUsEnglish);
    EXPECT_EQ(text("EditEmodul"), "25000");
    EXPECT_EQ(text("EditDichte"), "2");
    EXPECT_TRUE(boxes.boxes.empty());
}

// Everything the user sees except the 29 captions.
struct Snapshot {
    // One entry per named line edit in the order findChildren returns them; snapshots of the same
    // window compare position by position.
    std::vector<QString> texts;
    std::vector<bool> enabled, checked;
    std::vector<QColor> colors;
    QImage image1, image2;
    int loadCase;
    bool bevel2;
    profil record;
    // The record is compared through sameRecord; everything else member by member.
    bool operator==(const Snapshot &o) const
    {
        return texts == o.texts && enabled == o.enabled && checked == o.checked && colors == o.colors &&
               image1 == o.image1 && image2 == o.image2 && loadCase == o.loadCase && bevel2 == o.bevel2 &&
               sameRecord(record, o.record);
    }
};

Snapshot snapshot(const TForm1 &form)
{
    Snapshot s;
    for (QLineEdit *e : form.findChildren<QLineEdit *>()) {
        if (e->objectName().isEmpty())
            continue; // the list's own text field is a caption
        s.texts.push_back(e->text());
        s.enabled.push_back(e->isEnabled());
        s.colors.push_back(editColor(e));
    }
    for (QRadioButton *r : form.findChildren<QRadioButton *>())
        s.checked.push_back(r->isChecked());
    // The pictures are kept as images, so the same drawing set again after a switch still compares
    // equal.
    s.image1 = form.findChild<QLabel *>("Image1")->pixmap().toImage();
    s.image2 = form.findChild<QLabel *>("Image2")->pixmap().toImage();
    s.loadCase = form.findChild<QComboBox *>("ComboBox1")->currentIndex();
    s.bevel2 = form.findChild<QWidget *>("Bevel2")->isHidden();
    s.record = form.Profil1;
    return s;
}

// A shape and load case are chosen first so the snapshot holds computed results and both pictures;
// switching to German and back to English must leave all of it as it was.
TEST_F(Language, SwitchingChangesOnlyTheCaptions)
{
    clickShape(6);
    chooseLoadCase(2);
    const Snapshot before = snapshot(*form);

    trigger("German1");
    expectCaptions(true);
    EXPECT_TRUE(snapshot(*form) == before);

    trigger("English1");
    expectCaptions(false);
    EXPECT_EQ(shown("GroupBox1"), "Profiles");
    EXPECT_TRUE(snapshot(*form) == before);
    EXPECT_TRUE(boxes.boxes.empty()); // the warning never comes again
}

// Triggering English while English is shown puts the prompt back into the list's own text field;
// that field has no object name and Snapshot skips it, so the snapshot still matches while
// currentIndex stays 3.
TEST_F(Language, ClickingTheShownLanguageOnlyResetsTheListPrompt)
{
    clickShape(1);
    chooseLoadCase(3);
    auto *list = find<QComboBox>("ComboBox1");
    EXPECT_EQ(list->currentText(), "Loading Case 4");
    const Snapshot before = snapshot(*form);
    trigger("English1");
    EXPECT_EQ(list->currentText(), "Loading Cases");
    EXPECT_EQ(list->currentIndex(), 3); // the selection itself stays
    EXPECT_TRUE(snapshot(*form) == before);
}

TEST_F(Language, FixedTextsAreTheSameInBothLanguages)
{
    // Texts that never change with the language: Label1 to Label8, Label16, Label18, the four list
    // items, both menu actions and the window title, captured in English and read again after
    // German.
    const auto fixed = [this] {
        std::vector<QString> t;
        for (int i = 1; i <= 8; ++i)
            t.push_back(find<QLabel>(("Label" + std::to_string(i)).c_str())->text());
        t.push_back(find<QLabel>("Label16")->text());
        t.push_back(find<QLabel>("Label18")->text());
        for (int i = 0; i < 4; ++i)
            t.push_back(find<QComboBox>("ComboBox1")->itemText(i));
        t.push_back(find<QAction>("German1")->text());
        t.push_back(find<QAction>("English1")->text());
        t.push_back(form->windowTitle());
        return t;
    };
    const auto english = fixed();
    trigger("German1");
    EXPECT_EQ(fixed(), english);
    EXPECT_EQ(english.back(), "Kurvex v1.2.5");
}

// Switching to the longer German caption must widen the label to at least the caption's advance in
// its font.
TEST_F(Language, LabelsGrowWithLongerCaptions)
{
    trigger("German1");
    QLabel *label = find<QLabel>("Label15"); // "Durchbiegung (mm)" is longer than "Bending (mm)"
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
}

} // namespace
} // namespace kurvex::test
