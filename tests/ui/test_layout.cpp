// SPDX-License-Identifier: MIT
// The window's layout checked against fixed tables: every placed control with its class,
// parent and geometry, the window frame, the state after start-up in English, the tab
// order, the accessible names, the picture list and how the edits are really drawn.
#include "WindowFixture.h"

#include <QAccessible>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace kurvex::test {
namespace {

// ---- helpers that turn Qt values into something GoogleTest prints readably ----

std::string str(const QString &s)
{
    // Each str overload turns a Qt value into std::string, so EXPECT_EQ prints readable text on
    // failure.
    return s.toStdString();
}
std::string str(const QColor &c)
{
    // HexRgb gives "#rrggbb" and drops alpha, so an opaque pixel and a colour with the same red,
    // green and blue compare equal as strings.
    return c.name(QColor::HexRgb).toStdString();
}
std::string str(const QRect &r)
{
    // Written as "x,y wxh", e.g. the Image2 geometry prints as "584,177 161x105".
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}
std::string str(QRgb rgb)
{
    // A raw pixel goes through QColor to get the same "#rrggbb" form as the tabled colours it is
    // compared with.
    return str(QColor(rgb));
}
std::string str(const QPoint &p)
{
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}
std::string str(const QSize &s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// Pixels compared without regard to how each side happens to store them.
QImage rgb(const QImage &image)
{
    // RGB888 has no alpha channel, so QImage == compares only red, green and blue whatever format
    // each side came in.
    return image.convertToFormat(QImage::Format_RGB888);
}

// Empty when both images show the same pixels, else where and how they first differ.
std::string imageDifference(const QImage &a, const QImage &b)
{
    // Both sides are brought to RGB32 so pixel() returns comparable values; a size difference is
    // reported before any pixel, and the scan stops at the first mismatch row by row.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return "sizes " + str(x.size()) + " and " + str(y.size());
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (x.pixel(col, row) != y.pixel(col, row))
                return "pixel " + std::to_string(col) + "," + std::to_string(row) + ": " +
                       str(x.pixel(col, row)) + " vs " + str(y.pixel(col, row));
    // An empty string means equal, so callers compare against "" and see the description when it
    // fails.
    return {};
}

bool tahomaInstalled()
{
    // The family is checked only when this font file exists; the pixel size is checked either way.
    return QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
}

// A rendered widget at one device pixel per logical pixel, so that coordinates match.
QImage rendered(QWidget *w)
{
    // grab() renders at the widget's device-pixel ratio; at any ratio but 1 the image would be
    // larger than the widget and sampled coordinates would land elsewhere.
    QImage image = w->grab().toImage();
    EXPECT_EQ(image.devicePixelRatio(), 1.0) << "rendering is scaled; pixel positions would not match";
    return image.convertToFormat(QImage::Format_RGB32);
}

// Opaque white as QRgb, matching what pixel() returns on an RGB32 image.
const QRgb kWhite = qRgb(255, 255, 255);

// ---- the table of placed controls ----

enum class Kind { GroupBox, Radio, Edit, Label, Image, Bevel, Combo };

// Kind::Label and Kind::Image both map to QLabel; they differ in what the placement test checks,
// labels getting a caption and a minimum height.
const char *qtClass(Kind k)
{
    switch (k) {
    case Kind::GroupBox:
        return "QGroupBox";
    case Kind::Radio:
        return "QRadioButton";
    case Kind::Edit:
        return "QLineEdit";
    case Kind::Label:
        return "QLabel";
    case Kind::Image:
        return "QLabel";
    case Kind::Bevel:
        return "QFrame";
    case Kind::Combo:
        return "QComboBox";
    }
    // Reached only with a value outside the enum; the empty name then fails the class comparison.
    return "";
}

// Labels size themselves to their caption: their width is whatever the caption needs, and
// their height is a minimum.
constexpr int kAuto = -1;

// One row per control in the client area: object name, kind, the object name of its parent widget,
// geometry relative to that parent, and its captions.
struct Placed {
    const char *name;
    Kind kind;
    const char *parent;
    // For labels width is kAuto and height a lower bound; for every other kind all four are
    // compared exactly.
    int left, top, width, height;
    const char *english; // caption shown after start-up; nullptr where a control has none to check
    const char *german;  // caption after switching to German; nullptr when the same as English
};

// GoogleTest calls this to print a parameter, so failures show the control's name instead of the
// struct's bytes.
void PrintTo(const Placed &p, std::ostream *os)
{
    *os << p.name;
}

// Object name of the window's central widget, the parent of the top-level controls.
constexpr const char *kClient = "ClientArea";

// Frames sit one pixel outside their pictures: Bevel1 at 583,8 sized 163 wraps Image1 at 584,9
// sized 160 with one pixel on each side; the rows also drive the client-area census and the German
// caption check.
const Placed kPlaced[] = {
    {"Bevel1", Kind::Bevel, kClient, 583, 8, 163, 163, nullptr, nullptr},
    {"Image1", Kind::Image, kClient, 584, 9, 160, 160, nullptr, nullptr},
    {"Image2", Kind::Image, kClient, 584, 177, 161, 105, nullptr, nullptr},
    {"Bevel2", Kind::Bevel, kClient, 583, 176, 163, 107, nullptr, nullptr},
    {"GroupBox1", Kind::GroupBox, kClient, 8, 0, 120, 312, "Profiles", "Profil"},
    {"GroupBox2", Kind::GroupBox, kClient, 136, 0, 217, 194, "Dimensions", "Profil Maße"},
    {"GroupBox3", Kind::GroupBox, kClient, 136, 200, 441, 112, "Results", "Ergebnis"},
    {"GroupBox4", Kind::GroupBox, kClient, 360, 0, 217, 194, "Conditions", "Bedingungen"},
    {"ComboBox1", Kind::Combo, kClient, 585, 288, 161, 21, "Loading Cases", "Lastfälle"},

    {"RadioButton1", Kind::Radio, "GroupBox1", 16, 17, 89, 17, "Rod", "Vollstab"},
    {"RadioButton2", Kind::Radio, "GroupBox1", 16, 40, 89, 17, "Tube", "Rohr"},
    {"RadioButton3", Kind::Radio, "GroupBox1", 16, 64, 89, 17, "Flat Profile", "Flachprofil"},
    {"RadioButton4", Kind::Radio, "GroupBox1", 16, 88, 89, 17, "rect. Tube", "Rechteckrohr"},
    {"RadioButton5", Kind::Radio, "GroupBox1", 16, 112, 89, 17, "I-Profile", "I-Profil"},
    {"RadioButton6", Kind::Radio, "GroupBox1", 16, 136, 89, 17, "H-Profile", "H-Profil"},
    {"RadioButton7", Kind::Radio, "GroupBox1", 16, 160, 89, 17, "U-Profile", "U-Profil"},
    {"RadioButton8", Kind::Radio, "GroupBox1", 16, 183, 89, 17, "U-Profile head", "U-Profil kopf"},
    {"RadioButton9", Kind::Radio, "GroupBox1", 16, 208, 89, 17, "U-Profile side", "U-Profil seitlich"},
    {"RadioButton10", Kind::Radio, "GroupBox1", 16, 232, 89, 17, "Angle", "Winkel"},
    {"RadioButton11", Kind::Radio, "GroupBox1", 16, 257, 89, 17, "T-Profile", "T-Profil"},
    {"RadioButton12", Kind::Radio, "GroupBox1", 16, 280, 89, 17, "T-Profile head", "T-Profil kopf"},

    {"Label1", Kind::Label, "GroupBox2", 8, 16, kAuto, 13, "H (mm)", nullptr},
    {"EditHoehe1", Kind::Edit, "GroupBox2", 8, 32, 95, 20, nullptr, nullptr},
    {"Label2", Kind::Label, "GroupBox2", 112, 16, kAuto, 13, "h (mm)", nullptr},
    {"EditHoehe2", Kind::Edit, "GroupBox2", 112, 32, 95, 20, nullptr, nullptr},
    {"Label3", Kind::Label, "GroupBox2", 8, 59, kAuto, 13, "B (mm)", nullptr},
    {"EditBreite1", Kind::Edit, "GroupBox2", 8, 75, 95, 20, nullptr, nullptr},
    {"Label4", Kind::Label, "GroupBox2", 112, 59, kAuto, 13, "b (mm)", nullptr},
    {"EditBreite2", Kind::Edit, "GroupBox2", 112, 75, 95, 20, nullptr, nullptr},
    {"Label5", Kind::Label, "GroupBox2", 8, 102, kAuto, 13, "s (mm)", nullptr},
    {"EditStaerke1", Kind::Edit, "GroupBox2", 8, 118, 95, 20, nullptr, nullptr},
    {"Label6", Kind::Label, "GroupBox2", 112, 102, kAuto, 13, "t (mm)", nullptr},
    {"EditStaerke2", Kind::Edit, "GroupBox2", 112, 118, 95, 20, nullptr, nullptr},
    {"Label7", Kind::Label, "GroupBox2", 8, 146, kAuto, 13, "D (mm)", nullptr},
    {"EditDurchmesser1", Kind::Edit, "GroupBox2", 8, 162, 95, 20, nullptr, nullptr},
    {"Label8", Kind::Label, "GroupBox2", 112, 146, kAuto, 13, "d (mm)", nullptr},
    {"EditDurchmesser2", Kind::Edit, "GroupBox2", 112, 162, 95, 20, nullptr, nullptr},

    {"Label9", Kind::Label, "GroupBox4", 8, 16, kAuto, 13, "Dist.Load q (N/m)", "Streckenlast q (N/m)"},
    {"EditStreckenlast", Kind::Edit, "GroupBox4", 8, 32, 95, 20, nullptr, nullptr},
    {"Label10", Kind::Label, "GroupBox4", 113, 16, kAuto, 13, "Uni.Load F (N)", "Punktlast F (N)"},
    {"EditPunktlast", Kind::Edit, "GroupBox4", 113, 32, 95, 20, nullptr, nullptr},
    {"Label11", Kind::Label, "GroupBox4", 8, 59, kAuto, 13, "Density (g/cm³)", "Dichte (g/cm³)"},
    {"EditDichte", Kind::Edit, "GroupBox4", 8, 75, 95, 20, nullptr, nullptr},
    {"Label12", Kind::Label, "GroupBox4", 113, 59, kAuto, 13, "E-Modulus (MPa)", "Emodul (MPa)"},
    {"EditEmodul", Kind::Edit, "GroupBox4", 113, 75, 95, 20, nullptr, nullptr},
    {"Label13", Kind::Label, "GroupBox4", 8, 102, kAuto, 13, "Length (mm)", "Länge (mm)"},
    {"EditLaenge", Kind::Edit, "GroupBox4", 8, 118, 95, 20, nullptr, nullptr},
    {"Label14", Kind::Label, "GroupBox4", 8, 146, kAuto, 13, "Precision", "Präzision"},
    {"EditPraezision", Kind::Edit, "GroupBox4", 8, 162, 95, 20, nullptr, nullptr},

    {"Label15", Kind::Label, "GroupBox3", 8, 16, kAuto, 13, "Bending (mm)", "Durchbiegung (mm)"},
    {"EditDurchbiegung", Kind::Edit, "GroupBox3", 8, 32, 95, 20, nullptr, nullptr},
    {"Label17", Kind::Label, "GroupBox3", 120, 16, kAuto, 13, "Flex.Moment (Nm)", "Biegemoment (Nm)"},
    {"EditBiegemoment", Kind::Edit, "GroupBox3", 118, 32, 95, 20, nullptr, nullptr},
    {"Label19", Kind::Label, "GroupBox3", 224, 16, kAuto, 13, "Tension (MPa)", "Spannung (MPa)"},
    {"EditSpannung", Kind::Edit, "GroupBox3", 227, 32, 95, 20, nullptr, nullptr},
    {"Label21", Kind::Label, "GroupBox3", 336, 16, kAuto, 13, "Elongation (%)", "Dehnung (%)"},
    {"EditDehnung", Kind::Edit, "GroupBox3", 336, 32, 95, 20, nullptr, nullptr},
    {"Label16", Kind::Label, "GroupBox3", 8, 64, kAuto, 13, "W (mm³)", nullptr},
    {"EditWiderstandsmoment", Kind::Edit, "GroupBox3", 8, 81, 95, 20, nullptr, nullptr},
    {"Label18", Kind::Label, "GroupBox3", 120, 64, kAuto, 13, "I (mm^4)", nullptr},
    {"EditTraegheitsmoment", Kind::Edit, "GroupBox3", 118, 81, 95, 20, nullptr, nullptr},
    {"Label20", Kind::Label, "GroupBox3", 224, 64, kAuto, 13, "Mass (kg)", "Masse (kg)"},
    {"EditMasse", Kind::Edit, "GroupBox3", 227, 81, 95, 20, nullptr, nullptr},
    {"Label22", Kind::Label, "GroupBox3", 336, 64, kAuto, 13, "Area (mm²)", "Fläche (mm²)"},
    {"EditFlaeche", Kind::Edit, "GroupBox3", 336, 81, 95, 20, nullptr, nullptr},
};

// A label never clips its caption: the text fits inside it, and it fits inside its parent.
void expectLabelFits(QLabel *label)
{
    // contentsRect() excludes the label's margins and frame, so the caption must fit in what is
    // left, in width and line height.
    const QFontMetrics fm(label->font());
    const QRect inside = label->contentsRect();
    EXPECT_GE(inside.width(), fm.horizontalAdvance(label->text()))
        << "caption \"" << str(label->text()) << "\" is cut off";
    EXPECT_GE(inside.height(), fm.height()) << "caption is cut off at the bottom";
    // A label growing to fit its caption must not reach past its group box.
    EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()))
        << str(label->geometry()) << " reaches out of " << str(label->parentWidget()->objectName());
}

// A radio button's caption fits in the room its style leaves beside the round indicator.
void expectRadioCaptionFits(QRadioButton *button)
{
    // The option is filled as the button fills it for painting, so subElementRect returns the text
    // area the style leaves beside the indicator.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    EXPECT_GE(room.width(), button->fontMetrics().horizontalAdvance(button->text()))
        << "caption \"" << str(button->text()) << "\" is cut off";
}

class LayoutPlacement : public WindowTest, public ::testing::WithParamInterface<Placed> {};

TEST_P(LayoutPlacement, ClassParentGeometryAndFontAsTabled)
{
    const Placed &row = GetParam();
    QWidget *w = find(row.name);
    ASSERT_NE(w, nullptr);

    // className() is compared exactly, so a subclass of the tabled class fails too.
    EXPECT_STREQ(w->metaObject()->className(), qtClass(row.kind));
    ASSERT_NE(w->parentWidget(), nullptr);
    // The parent is checked by object name, so the control must sit directly in the tabled
    // container, not deeper.
    EXPECT_EQ(str(w->parentWidget()->objectName()), row.parent);

    // Labels size themselves, so only the top-left corner and a minimum height are fixed; their
    // width is covered by expectLabelFits.
    if (row.kind == Kind::Label) {
        EXPECT_EQ(str(w->pos()), str(QPoint(row.left, row.top)));
        EXPECT_GE(w->height(), row.height) << "labels are at least 13 high";
        if (auto *label = qobject_cast<QLabel *>(w))
            expectLabelFits(label);
    } else {
        EXPECT_EQ(str(w->geometry()), str(QRect(row.left, row.top, row.width, row.height)));
    }
    // Rows tabled with nullptr, such as edits and pictures, get no caption check.
    if (row.english) {
        EXPECT_EQ(str(caption(w)), row.english);
    }
    if (auto *button = qobject_cast<QRadioButton *>(w))
        expectRadioCaptionFits(button);

    // Every control keeps the window's font; none brings its own size or face.
    const QFontInfo font(w->font());
    // 11 pixels whatever the screen; the Tahoma family is checked only where the font file is
    // present.
    EXPECT_EQ(font.pixelSize(), 11);
    if (tahomaInstalled()) {
        EXPECT_EQ(str(font.family()), "Tahoma");
    }
}

// One test per row, named after the control, e.g.
// LayoutTables/LayoutPlacement.ClassParentGeometryAndFontAsTabled/Image1.
INSTANTIATE_TEST_SUITE_P(LayoutTables, LayoutPlacement, ::testing::ValuesIn(kPlaced),
                         [](const ::testing::TestParamInfo<Placed> &info) {
                             return std::string(info.param.name);
                         });

// True when ancestor is o itself or any object up o's parent chain; stops at the root's null
// parent.
bool descendsFrom(const QObject *o, const QObject *ancestor)
{
    for (; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

using LayoutComponents = WindowTest;

// Every widget under the central widget must have a row in kPlaced and every row a widget,
// reported as two sorted lists of names.
TEST_F(LayoutComponents, ClientAreaHoldsExactlyTheTabledControls)
{
    QWidget *client = form->centralWidget();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(str(client->objectName()), kClient);

    // The list's own text field and drop-down belong to the list, not to the window's design.
    const QComboBox *list = find<QComboBox>("ComboBox1");
    std::vector<std::string> found;
    // findChildren searches all depths, so nested controls count; the list itself is kept while
    // everything it owns is dropped.
    for (const QWidget *w : client->findChildren<QWidget *>())
        if (w == list || !descendsFrom(w, list))
            found.push_back(str(w->objectName()));
    std::vector<std::string> expected;
    for (const Placed &row : kPlaced)
        expected.emplace_back(row.name);
    // set_difference needs both ranges sorted; a name found twice but tabled once, or an unnamed
    // widget with an empty name, ends up in extra.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> extra, missing;
    std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                        std::back_inserter(missing));
    EXPECT_TRUE(extra.empty()) << "controls not in the table: " << ::testing::PrintToString(extra);
    EXPECT_TRUE(missing.empty()) << "tabled controls not found: " << ::testing::PrintToString(missing);
}

// Runs over every captioned row; german nullptr means the English text is expected in German too,
// and labels keep their tabled position while growing.
TEST_F(LayoutComponents, CaptionsStillFitAfterSwitchingToGerman)
{
    find<QAction>("German1")->trigger();
    for (const Placed &row : kPlaced) {
        if (!row.english)
            continue;
        SCOPED_TRACE(row.name);
        QWidget *w = find(row.name);
        EXPECT_EQ(str(caption(w)), row.german ? row.german : row.english);
        if (row.kind == Kind::Label) {
            EXPECT_EQ(str(w->pos()), str(QPoint(row.left, row.top)));
            if (auto *label = qobject_cast<QLabel *>(w))
                expectLabelFits(label);
        }
        if (auto *button = qobject_cast<QRadioButton *>(w))
            expectRadioCaptionFits(button);
    }
}

// ---- the window itself, shown as the user sees it ----

class LayoutWindow : public WindowTest {
protected:
    // Showing and waiting for expose gives the window its real frame, menu bar and sizes before
    // any geometry is read.
    void SetUp() override
    {
        WindowTest::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
};

TEST_F(LayoutWindow, TitlePlaceAndClientAreaBelowTheMenuBar)
{
    EXPECT_EQ(str(form->windowTitle()), "Kurvex v1.2.5");
    EXPECT_EQ(str(form->pos()), "0,0");

    QWidget *client = form->centralWidget();
    ASSERT_NE(client, nullptr);
    // The client area has a fixed 754 × 320, independent of the menu bar's height.
    EXPECT_EQ(str(client->size()), "754x320");
    const QRect bar = form->menuBar()->geometry();
    EXPECT_TRUE(form->menuBar()->isVisible());
    // QRect::bottom() is inclusive, so a bar at y 0 with height 20 has bottom 19 and the client
    // area must start at 20, with no gap or overlap.
    EXPECT_EQ(client->geometry().top(), bar.bottom() + 1) << "menu bar " << str(bar);
    // Height is the bar plus the client's 320, with nothing else between them.
    EXPECT_EQ(str(form->size()), str(QSize(754, bar.height() + 320)));

    // The window's background, sampled where no control stands: right of the results,
    // below the shape picture's frame, left of the load-case list.
    const QImage window = rendered(form.get());
    // mapTo converts the client point (580,316) into window coordinates, where the grabbed image
    // is indexed.
    EXPECT_EQ(str(window.pixel(client->mapTo(form.get(), QPoint(580, 316)))), str(colors::clBtnFace));
}

TEST_F(LayoutWindow, CannotBeResizedOrMaximized)
{
    const QSize size = form->size();
    // Minimum and maximum both equal the size, so resize() is clamped back to it.
    EXPECT_EQ(str(form->minimumSize()), str(size));
    EXPECT_EQ(str(form->maximumSize()), str(size));
    form->resize(size + QSize(100, 80));
    EXPECT_EQ(str(form->size()), str(size));

    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
}

// The window's own font; the placement test checks every control for the same.
TEST_F(LayoutWindow, FontIsTahomaElevenPixels)
{
    const QFontInfo font(form->font());
    EXPECT_EQ(font.pixelSize(), 11);
    if (tahomaInstalled()) {
        EXPECT_EQ(str(font.family()), "Tahoma");
    } else {
        std::cout << "Tahoma is not installed; the family is " << str(font.family()) << '\n';
    }
}

TEST_F(LayoutWindow, MenuBarHasTwoPlainLanguageItems)
{
    QMenuBar *bar = form->menuBar();
    EXPECT_EQ(str(bar->objectName()), "MainMenu1");
    const QList<QAction *> items = bar->actions();
    // Exactly two top-level actions, each a plain command with no submenu and no check mark.
    ASSERT_EQ(items.size(), 2);
    const std::pair<const char *, const char *> expected[] = {{"German1", "Deutsch"},
                                                              {"English1", "English"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(str(items[i]->objectName()), expected[i].first);
        EXPECT_EQ(str(items[i]->text()), expected[i].second);
        EXPECT_EQ(items[i]->menu(), nullptr);
        EXPECT_FALSE(items[i]->isCheckable());
        EXPECT_TRUE(items[i]->isEnabled());
        EXPECT_TRUE(items[i]->isVisible());
    }
}

// ---- the state after start-up (English) ----

using LayoutStartState = WindowTest;

TEST_F(LayoutStartState, NoShapeIsChecked)
{
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "RadioButton" + std::to_string(i);
        auto *button = find<QRadioButton>(name.c_str());
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isChecked()) << name;
        // autoExclusive makes radio buttons sharing a parent act as one group, so checking one
        // clears the others.
        EXPECT_TRUE(button->autoExclusive()) << name;
    }
}

TEST_F(LayoutStartState, OnlyThePrecisionInputIsEnabledAndWhite)
{
    // The thirteen dimension and condition inputs; each starts disabled and drawn in
    // clInactiveBorder.
    const char *greyed[] = {"EditHoehe1",       "EditHoehe2",    "EditBreite1",      "EditBreite2",
                            "EditStaerke1",     "EditStaerke2",  "EditDurchmesser1", "EditDurchmesser2",
                            "EditStreckenlast", "EditPunktlast", "EditDichte",       "EditEmodul",
                            "EditLaenge"};
    for (const char *name : greyed) {
        SCOPED_TRACE(name);
        QLineEdit *e = edit(name);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->isEnabled());
        EXPECT_EQ(str(editColor(e)), str(colors::clInactiveBorder));
    }
    QLineEdit *precision = edit("EditPraezision");
    ASSERT_NE(precision, nullptr);
    EXPECT_TRUE(precision->isEnabled());
    EXPECT_FALSE(precision->isReadOnly());
    EXPECT_EQ(str(editColor(precision)), str(colors::clWindow));
}

struct ResultField {
    const char *name;
    QColor textColor;
};
// Text colour per result field: EditDurchbiegung black, the other three upper-row fields
// clWindowText, the four lower-row fields red; the rendered-colour test below reads the same
// table.
const ResultField kResults[] = {
    {"EditDurchbiegung", colors::clBlack},
    {"EditBiegemoment", colors::clWindowText},
    {"EditSpannung", colors::clWindowText},
    {"EditDehnung", colors::clWindowText},
    {"EditWiderstandsmoment", colors::clRed},
    {"EditTraegheitsmoment", colors::clRed},
    {"EditMasse", colors::clRed},
    {"EditFlaeche", colors::clRed},
};

TEST_F(LayoutStartState, ResultFieldsAreEmptyReadOnlyGreyWithTheirTextColour)
{
    for (const ResultField &row : kResults) {
        SCOPED_TRACE(row.name);
        QLineEdit *e = edit(row.name);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isEnabled());
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_TRUE(e->text().isEmpty()) << str(e->text());
        EXPECT_EQ(str(editColor(e)), str(colors::clInactiveBorder));
        // Both Active and Inactive groups are checked, so the colour holds whether or not the
        // window has focus.
        for (auto group : {QPalette::Active, QPalette::Inactive})
            EXPECT_EQ(str(e->palette().color(group, QPalette::Text)), str(row.textColor))
                << "group " << group;
    }
}

TEST_F(LayoutStartState, LoadCaseListIsDisabledAndShowsThePrompt)
{
    auto *list = find<QComboBox>("ComboBox1");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEnabled());
    // The list is editable, and its line edit shows the prompt "Loading Cases" while currentIndex
    // is -1; the items run "Loading Case 1" to "Loading Case 4".
    EXPECT_TRUE(list->isEditable());
    ASSERT_EQ(list->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(str(list->itemText(i)), "Loading Case " + std::to_string(i + 1));
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(str(list->currentText()), "Loading Cases");
    ASSERT_NE(list->lineEdit(), nullptr);
    EXPECT_EQ(str(list->lineEdit()->text()), "Loading Cases");
}

// Image1 starts with list picture 0, centred, while Image2 is empty and Bevel2 hidden.
TEST_F(LayoutStartState, LogoShownLoadCasePictureEmptyItsFrameHidden)
{
    const QImage logo = picture("Image1");
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(imageDifference(logo, listPicture(0)), "");
    auto *logoImage = find<QLabel>("Image1");
    EXPECT_TRUE(logoImage->alignment() == Qt::AlignCenter);
    // Either a disabled label or one that lets mouse events through satisfies the rule.
    EXPECT_TRUE(!logoImage->isEnabled() || logoImage->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "the shape picture must take no mouse input";
    EXPECT_TRUE(find<QLabel>("Image2")->pixmap().isNull());
    EXPECT_TRUE(find("Bevel2")->isHidden());
    EXPECT_FALSE(find("Bevel1")->isHidden());
    // Frame shape and width are checked on the hidden Bevel2 too, not just the visible Bevel1.
    for (const char *bevel : {"Bevel1", "Bevel2"}) {
        auto *frame = find<QFrame>(bevel);
        EXPECT_NE(frame->frameShape(), QFrame::NoFrame) << bevel;
        EXPECT_GE(frame->frameWidth(), 1) << bevel;
    }
}

// ---- tab order ----

// The order Tab follows: the window's focus chain, keeping the widgets that take focus
// by Tab themselves (a focus proxy's target is met on its own); enabled state is left out,
// as a later shape enables the inputs without changing the order.
std::vector<std::string> tabChain(QWidget *first)
{
    // Walks the focus chain from first until it comes back to first or ends; the 200-name cap
    // bounds the result.
    std::vector<std::string> names;
    QWidget *w = first;
    do {
        // Kept are widgets whose policy includes Tab focus, that forward no focus to a proxy, and
        // that belong to the same top-level window.
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->window() == first->window())
            names.push_back(str(w->objectName()));
        w = w->nextInFocusChain();
    } while (w && w != first && names.size() < 200);
    return names;
}

using LayoutTabOrder = WindowTest;

TEST_F(LayoutTabOrder, GroupsInTurnEachInItsOwnOrder)
{
    // Radio buttons first, then the dimensions, the results, the conditions and finally the list.
    const std::vector<std::string> expected = {
        "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5", "RadioButton6",
        "RadioButton7", "RadioButton8", "RadioButton9", "RadioButton10", "RadioButton11", "RadioButton12",
        // GroupBox2
        "EditHoehe1", "EditHoehe2", "EditBreite1", "EditBreite2", "EditStaerke1", "EditStaerke2",
        "EditDurchmesser1", "EditDurchmesser2",
        // GroupBox3: the lower row runs W, I, area, mass
        "EditDurchbiegung", "EditBiegemoment", "EditSpannung", "EditDehnung", "EditWiderstandsmoment",
        "EditTraegheitsmoment", "EditFlaeche", "EditMasse",
        // GroupBox4
        "EditStreckenlast", "EditPunktlast", "EditDichte", "EditEmodul", "EditLaenge", "EditPraezision",
        "ComboBox1"};
    EXPECT_EQ(tabChain(find("RadioButton1")), expected);
}

// ---- accessibility ----

struct Labelled {
    const char *label;
    const char *edit;
};
// Each edit paired with the label that names it, in the layout table's order within each group
// box.
const Labelled kLabelled[] = {
    {"Label1", "EditHoehe1"},
    {"Label2", "EditHoehe2"},
    {"Label3", "EditBreite1"},
    {"Label4", "EditBreite2"},
    {"Label5", "EditStaerke1"},
    {"Label6", "EditStaerke2"},
    {"Label7", "EditDurchmesser1"},
    {"Label8", "EditDurchmesser2"},
    {"Label9", "EditStreckenlast"},
    {"Label10", "EditPunktlast"},
    {"Label11", "EditDichte"},
    {"Label12", "EditEmodul"},
    {"Label13", "EditLaenge"},
    {"Label14", "EditPraezision"},
    {"Label15", "EditDurchbiegung"},
    {"Label17", "EditBiegemoment"},
    {"Label19", "EditSpannung"},
    {"Label21", "EditDehnung"},
    {"Label16", "EditWiderstandsmoment"},
    {"Label18", "EditTraegheitsmoment"},
    {"Label20", "EditMasse"},
    {"Label22", "EditFlaeche"},
};

using LayoutAccessibility = WindowTest;

TEST_F(LayoutAccessibility, EveryEditIsNamedByItsLabel)
{
    for (const Labelled &row : kLabelled) {
        SCOPED_TRACE(std::string(row.label) + " / " + row.edit);
        QLabel *label = find<QLabel>(row.label);
        QLineEdit *e = edit(row.edit);
        ASSERT_TRUE(label && e);
        EXPECT_EQ(label->buddy(), e) << row.label << " has no buddy " << row.edit;

        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(e);
        ASSERT_NE(access, nullptr);
        // The expected name is the label's text with '&' mnemonic markers removed, so a caption
        // "&Length" would be expected as "Length".
        const QString expected = QString(label->text()).remove(QLatin1Char('&'));
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(str(access->text(QAccessible::Name)), str(expected));
    }
}

// ---- the picture list ----

using LayoutPictures = WindowTest;

// Counts pixels unequal to opaque white from row fromRow to the bottom; callers convert to RGB32
// first so pixel() returns values comparable with kWhite.
int nonWhitePixels(const QImage &image, int fromRow = 0)
{
    int count = 0;
    for (int y = fromRow; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != kWhite;
    return count;
}

// Each of the 17 pictures is 160 × 160 with white corners, and more than 160 × 160 / 100 = 256
// pixels are not white.
TEST_F(LayoutPictures, SeventeenDrawingsOnWhite)
{
    // TImageList::Count bounds the loop; the count itself is checked against 17 after it.
    for (int i = 0; i < TImageList::Count; ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        const QImage image = listPicture(i).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(160, 160));
        for (const QPoint corner : {QPoint(0, 0), QPoint(159, 0), QPoint(0, 159), QPoint(159, 159)})
            EXPECT_EQ(str(image.pixel(corner)), str(kWhite)) << "corner " << corner.x() << "," << corner.y();
        // A line drawing with a thick outline covers far more than 1 % of the picture.
        EXPECT_GT(nonWhitePixels(image), 160 * 160 / 100);
    }
    EXPECT_EQ(TImageList::Count, 17);
}

// Pictures 13 to 16 draw nothing from row 80 down, rows 80 to 159, and are not blank above.
TEST_F(LayoutPictures, LoadCaseDrawingsStayInTheTopEightyRows)
{
    for (int i = 13; i <= 16; ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        const QImage image = listPicture(i).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(nonWhitePixels(image, 80), 0);
        EXPECT_GT(nonWhitePixels(image), 0);
    }
}

// Every pair is compared once: 17 pictures give 17 × 16 / 2 = 136 comparisons.
TEST_F(LayoutPictures, AllDrawingsDiffer)
{
    std::vector<QImage> images;
    for (int i = 0; i < TImageList::Count; ++i)
        images.push_back(rgb(listPicture(i)));
    for (std::size_t i = 0; i < images.size(); ++i)
        for (std::size_t j = i + 1; j < images.size(); ++j)
            EXPECT_FALSE(images[i] == images[j]) << "pictures " << i << " and " << j << " are the same";
}

TEST_F(LayoutPictures, LoadCaseImageShowsTheTopOfThePictureUnscaled)
{
    clickShape(1);
    // With shape 1 and load case 2 the load-case image is expected to hold list picture 15.
    chooseLoadCase(2);
    auto *image = find<QLabel>("Image2");
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->hasScaledContents());
    // Only the alignment bits are compared, so other flags in the value do not matter.
    EXPECT_EQ(image->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask),
              Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(str(image->geometry()), str(QRect(584, 177, 161, 105)));
    ASSERT_FALSE(image->pixmap().isNull());

    // What is drawn on the screen: the picture's first 105 rows from the top-left corner.
    const QImage shown = rendered(image);
    // Image2 is 161 wide but the picture 160, so only the 160 × 105 area both have is compared;
    // the rest of the picture lies below the label.
    EXPECT_EQ(imageDifference(shown.copy(0, 0, 160, 105), listPicture(15).copy(0, 0, 160, 105)), "");
}

// ---- how the edits are drawn ----

using LayoutLook = WindowTest;

// Three edits stand for the three states an edit can be in: a disabled input, an enabled input and
// a read-only result.
TEST_F(LayoutLook, EditBackgroundIsDrawnInItsColourInsideAThinFrame)
{
    const std::pair<const char *, QColor> rows[] = {
        {"EditHoehe1", colors::clInactiveBorder},       // disabled input
        {"EditPraezision", colors::clWindow},           // enabled input
        {"EditDurchbiegung", colors::clInactiveBorder}, // read-only result
    };
    for (const auto &[name, color] : rows) {
        SCOPED_TRACE(name);
        QLineEdit *e = edit(name);
        ASSERT_NE(e, nullptr);
        e->clear(); // only the background where the sample is taken
        const QImage image = rendered(e);
        // Background is sampled five pixels in from the right at mid height; the frame must differ
        // at column 0, the last column and the top row.
        const int mid = image.height() / 2;
        EXPECT_EQ(str(image.pixel(image.width() - 5, mid)), str(color));
        EXPECT_NE(str(image.pixel(0, mid)), str(color)) << "no frame at the left edge";
        EXPECT_NE(str(image.pixel(image.width() - 1, mid)), str(color)) << "no frame at the right edge";
        EXPECT_NE(str(image.pixel(image.width() - 5, 0)), str(color)) << "no frame at the top edge";
        // The frame is one pixel: the next pixel in is background again.
        EXPECT_EQ(str(image.pixel(image.width() - 5, 1)), str(color)) << "frame thicker than one pixel";
    }
}

// Red at 200 or more with green and blue at 60 or less counts as red; all three at 60 or less
// counts as dark.
bool reddish(QRgb p)
{
    return qRed(p) >= 200 && qGreen(p) <= 60 && qBlue(p) <= 60;
}
bool dark(QRgb p)
{
    return qRed(p) <= 60 && qGreen(p) <= 60 && qBlue(p) <= 60;
}

// Each result field gets "8888" and its rendered pixels are counted, skipping the first and last
// columns where the frame lies; red fields must show red and no dark pixels, the others dark and
// no red.
TEST_F(LayoutLook, SectionPropertiesAreWrittenInRed)
{
    for (const ResultField &row : kResults) {
        SCOPED_TRACE(row.name);
        QLineEdit *e = edit(row.name);
        ASSERT_NE(e, nullptr);
        e->setText(QStringLiteral("8888"));
        const QImage image = rendered(e);
        // red and black are counted separately over the same pixels; a pixel can count for
        // neither.
        int red = 0, black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 1; x < image.width() - 1; ++x) {
                red += reddish(image.pixel(x, y));
                black += dark(image.pixel(x, y));
            }
        // clBlack and clWindowText rows both expect dark text, so clWindowText is taken to render
        // dark here.
        if (row.textColor == colors::clRed) {
            EXPECT_GT(red, 0);
            EXPECT_EQ(black, 0);
        } else {
            EXPECT_EQ(red, 0);
            EXPECT_GT(black, 0);
        }
    }
}

} // namespace
} // namespace kurvex::test
