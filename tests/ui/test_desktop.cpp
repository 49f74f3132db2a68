// SPDX-License-Identifier: MIT
// The window as a user reads it: one font in every edit, texts the program writes shown
// from their first character, and the pictures above their frames whatever the style.
#include "WindowFixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kurvex::test {
namespace {

const std::array<const char *, 22> kEdits{"EditHoehe1",
                                          "EditHoehe2",
                                          "EditBreite1",
                                          "EditBreite2",
                                          "EditStaerke1",
                                          "EditStaerke2",
                                          "EditDurchmesser1",
                                          "EditDurchmesser2",
                                          "EditStreckenlast",
                                          "EditPunktlast",
                                          "EditDichte",
                                          "EditEmodul",
                                          "EditLaenge",
                                          "EditPraezision",
                                          "EditDurchbiegung",
                                          "EditBiegemoment",
                                          "EditSpannung",
                                          "EditDehnung",
                                          "EditWiderstandsmoment",
                                          "EditTraegheitsmoment",
                                          "EditMasse",
                                          "EditFlaeche"};

// Where a widget's rendering differs from its background colour: the drawn text.
QRect inkBounds(QWidget *w, QRect inside)
{
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = image.pixel(inside.right(), inside.center().y());
    QRect ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// ---- one font ----

using DesktopFont = WindowTest;

TEST_F(DesktopFont, EveryEditDrawsInTheLabelsFont)
{
    form->show(); // a style sheet's font reaches a control when it is polished for showing
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    clickShape(5); // the inputs of all but D and d enabled: both states among the inputs
    const QLabel *label = find<QLabel>("Label14");
    const QFontInfo labelFont(label->font());
    EXPECT_EQ(labelFont.pixelSize(), 11);

    // The same text in every edit, enabled or not, coloured or not, has the same extent.
    const QString sample = QStringLiteral("1000.25");
    QRect reference;
    for (const char *name : kEdits) {
        SCOPED_TRACE(name);
        QLineEdit *e = edit(name);
        const QFontInfo font(e->font());
        EXPECT_EQ(font.family(), labelFont.family());
        EXPECT_EQ(font.pixelSize(), labelFont.pixelSize());

        e->blockSignals(true); // only the drawing is looked at
        e->setText(sample);
        e->setCursorPosition(0);
        e->blockSignals(false);
        const QRect ink = inkBounds(e, e->rect().adjusted(2, 2, -2, -2));
        ASSERT_FALSE(ink.isEmpty()) << "no text drawn";
        if (reference.isNull())
            reference = ink;
        // One pixel for antialiased edges that fade into a background of another colour.
        EXPECT_NEAR(ink.width(), reference.width(), 1) << "drawn in another font";
        EXPECT_NEAR(ink.height(), reference.height(), 1) << "drawn in another font";
        EXPECT_NEAR(ink.width(), label->fontMetrics().horizontalAdvance(sample), 2);
    }
}

// ---- texts shown from their first character ----

struct LongResult {
    const char *name;
    int shape;
    std::vector<std::pair<const char *, const char *>> typed; // input, text
    const char *field;
    const char *shown;
};

const LongResult kLongResults[] = {
    {"IProfileSecondMoment",
     5,
     {{"EditHoehe1", "1500"}, {"EditBreite1", "500"}, {"EditStaerke1", "40"}, {"EditStaerke2", "25"}},
     "EditTraegheitsmoment",
     "27286516666.6667"},
    {"FlatProfileModulusAtTenPlaces",
     3,
     {{"EditPraezision", "10"}},
     "EditWiderstandsmoment",
     "85333.3333333333"},
    {"RodStressAtTwelvePlaces", 1, {{"EditPraezision", "12"}}, "EditSpannung", "1018.59163695204"},
};

class DesktopLongResult : public WindowTest, public ::testing::WithParamInterface<LongResult> {};

TEST_P(DesktopLongResult, IsShownFromItsFirstDigit)
{
    const LongResult &c = GetParam();
    clickShape(c.shape);
    chooseLoadCase(2);
    for (const auto &[input, typed] : c.typed)
        retype(input, QString::fromLatin1(typed));
    QLineEdit *field = edit(c.field);
    ASSERT_EQ(field->text(), QString::fromLatin1(c.shown));
    const QPoint leftEdge(4, field->height() / 2);

    EXPECT_EQ(field->cursorPosition(), 0);
    field->grab(); // a paint places the visible part
    EXPECT_EQ(field->cursorPositionAt(leftEdge), 0) << "the leading digits are scrolled out of sight";

    field->end(false);
    field->grab();
    ASSERT_GT(field->cursorPositionAt(leftEdge), 0) << "the text fits; the case shows nothing";
    // The user's own typing is edited as usual: the cursor follows what was typed.
    const auto &[lastInput, lastTyped] = c.typed.back();
    EXPECT_EQ(edit(lastInput)->cursorPosition(), static_cast<int>(std::strlen(lastTyped)));
}

INSTANTIATE_TEST_SUITE_P(Fields, DesktopLongResult, ::testing::ValuesIn(kLongResults),
                         [](const ::testing::TestParamInfo<LongResult> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(WindowTest, StartValuesAreShownFromTheirFirstCharacter)
{
    for (std::size_t i = 0; i < 14; ++i) {
        QLineEdit *e = edit(kEdits[i]);
        EXPECT_FALSE(e->text().isEmpty()) << kEdits[i];
        EXPECT_EQ(e->cursorPosition(), 0) << kEdits[i];
    }
}

// ---- the frames under the pictures ----

int stackIndex(const QWidget *w)
{
    return static_cast<int>(w->parentWidget()->children().indexOf(w));
}

// What the load-case picture shows on screen, against the picture itself.
void expectLoadCasePictureShows(QWidget *client, const QImage &picture)
{
    const QImage screen = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = screen.copy(584, 177, 160, 105);
    EXPECT_EQ(shown, picture.convertToFormat(QImage::Format_RGB32).copy(0, 0, 160, 105))
        << "the load-case picture is covered";
}

void PrintTo(const LongResult &c, std::ostream *os)
{
    *os << c.name;
}

struct UserStyle {
    const char *name;
    const char *sheet;
};

void PrintTo(const UserStyle &s, std::ostream *os)
{
    *os << s.name;
}

class DesktopStacking : public WindowTest, public ::testing::WithParamInterface<UserStyle> {
protected:
    void SetUp() override
    {
        qApp->setStyleSheet(QString::fromLatin1(GetParam().sheet));
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        form.reset();
        qApp->setStyleSheet(QString());
    }
};

TEST_P(DesktopStacking, FramesLieUnderThePictures)
{
    const std::pair<const char *, const char *> pairs[] = {{"Bevel1", "Image1"}, {"Bevel2", "Image2"}};
    for (const auto &[bevel, image] : pairs)
        EXPECT_LT(stackIndex(find(bevel)), stackIndex(find(image))) << bevel << " is stacked over " << image;

    clickShape(5);
    chooseLoadCase(2);
    EXPECT_FALSE(find("Bevel2")->isHidden());
    expectLoadCasePictureShows(form->centralWidget(), listPicture(15));
    // The controls keep the window's font under a user style sheet as well.
    for (QWidget *w : form->centralWidget()->findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QLabel *>(w) || qobject_cast<QRadioButton *>(w)) {
            EXPECT_EQ(QFontInfo(w->font()).pixelSize(), 11) << w->objectName().toStdString();
        }
    }
}

// The window's own look, and users' style sheets that fill every frame.
const UserStyle kUserStyles[] = {
    {"Own", ""},
    {"DarkWidgets", "QWidget { background-color: #202020; color: #e0e0e0; }"},
    {"FilledFrames", "QFrame { background: #3050a0; }"},
};
INSTANTIATE_TEST_SUITE_P(Styles, DesktopStacking, ::testing::ValuesIn(kUserStyles),
                         [](const ::testing::TestParamInfo<UserStyle> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace kurvex::test
