// SPDX-License-Identifier: MIT
// The window's recalculation chain, shapes, load cases and error reporting, driven
// through the real widgets.
#include "WindowFixture.h"

#include "platform/FloatErrors.h"
#include "platform/NumberText.h"

#include <QSignalSpy>
#include <array>
#include <cmath>

namespace kurvex::test {
namespace {

// Same order as kInputs in the window, so the first eight line up with the H h B b s t D d flags
// of ShapeCase and the last six are in use for every shape.
const std::array<const char *, 14> kInputNames{
    "EditHoehe1",   "EditHoehe2",       "EditBreite1",      "EditBreite2",      "EditStaerke1",
    "EditStaerke2", "EditDurchmesser1", "EditDurchmesser2", "EditStreckenlast", "EditPunktlast",
    "EditDichte",   "EditEmodul",       "EditLaenge",       "EditPraezision"};
// In the order of the window's section field array, which computeSection fills one at a time; a
// fault leaves the fields after the failing one as they were.
const std::array<const char *, 4> kSectionFields{"EditFlaeche", "EditMasse", "EditTraegheitsmoment",
                                                 "EditWiderstandsmoment"};
// Written only by ErgebnisAnzeigen after a load case runs, so they stay empty until one is chosen.
const std::array<const char *, 4> kBeamFields{"EditDurchbiegung", "EditBiegemoment", "EditSpannung",
                                              "EditDehnung"};

// ---- the typical event, end to end ----

TEST_F(WindowTest, DeletingADigitOfTheLengthRecalculatesEverything)
{
    // Shape 4 is the rectangular tube, and list index 1 is a distributed-load case, so
    // EditStreckenlast ends up in use.
    clickShape(4);
    chooseLoadCase(1);
    QLineEdit *laenge = edit("EditLaenge");
    laenge->setFocus();
    // Puts the cursor after the last character without selecting, so Backspace removes one digit:
    // the default "1000" becomes "100", and the one textChanged recalculates both sides.
    laenge->end(false);
    QTest::keyClick(laenge, Qt::Key_Backspace);

    EXPECT_EQ(laenge->text(), "100");
    EXPECT_EQ(form->Profil1.laenge, 100.0);
    // rect. tube 80x80 outside, 40x40 inside, 100 mm long, density 2
    EXPECT_EQ(text("EditFlaeche"), "4800");
    // 4800 mm² x 100 mm = 480 cm³, at 2 g/cm³ = 960 g.
    EXPECT_EQ(text("EditMasse"), "0.96");
    EXPECT_EQ(text("EditTraegheitsmoment"), "3200000");
    EXPECT_EQ(text("EditWiderstandsmoment"), "80000");
    // q = 50 N/m over 0.1 m: M = qL^2/8 = 0.0625 Nm, stress 62.5 Nmm / 80000 mm^3
    EXPECT_EQ(text("EditDurchbiegung"), "0");
    EXPECT_EQ(text("EditBiegemoment"), "0.0625");
    EXPECT_EQ(text("EditSpannung"), "0.0008");
    // 0.00078 MPa / 25000 MPa x 100 is about 3e-6 %, which rounds to 0 at four places.
    EXPECT_EQ(text("EditDehnung"), "0");
    // The load-case picture is 13 plus the list index.
    EXPECT_EQ(picture("Image2"), listPicture(14));
    EXPECT_TRUE(edit("EditStreckenlast")->isEnabled());
    EXPECT_FALSE(edit("EditPunktlast")->isEnabled());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(WindowTest, ZeroModulusStopsAfterTheSectionAndKeepsTheBeamResults)
{
    clickShape(4);
    chooseLoadCase(1);
    const std::array<QString, 4> beamBefore{text("EditDurchbiegung"), text("EditBiegemoment"),
                                            text("EditSpannung"), text("EditDehnung")};
    const profil before = form->Profil1;

    // The first retype already runs the chain with E = 0 and may show a box of its own.
    retype("EditEmodul", "00"); // "0" alone is ignored, "00" stores 0
    retype("EditLaenge", "100");

    // back() checks the box from the latest change, the one made to the length.
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back(), errorBox("Floating point division by zero."));
    EXPECT_EQ(text("EditMasse"), "0.96"); // the section shows the new length
    for (std::size_t i = 0; i < kBeamFields.size(); ++i)
        EXPECT_EQ(text(kBeamFields[i]), beamBefore[i]) << kBeamFields[i];
    // The division fault comes before the record's deflection is replaced.
    EXPECT_EQ(form->Profil1.durchbiegung, before.durchbiegung);
    EXPECT_EQ(form->Profil1.laenge, 100.0);
}

// ---- shape choice ----

struct ShapeCase {
    // 1 to 12, both the radio button and the picture index.
    int shape;
    std::array<bool, 8> dimensions; // H h B b s t D d
};

class ShapeChoice : public WindowTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeChoice, EnablesExactlyItsInputsShowsItsPictureAndComputes)
{
    const ShapeCase &c = GetParam();
    clickShape(c.shape);

    // Any shape choice enables the load-case list.
    EXPECT_TRUE(find<QComboBox>("ComboBox1")->isEnabled());
    EXPECT_EQ(picture("Image1"), listPicture(c.shape));
    for (std::size_t i = 0; i < kInputNames.size(); ++i) {
        const bool expected = i < 8 ? c.dimensions[i] : true;
        QLineEdit *e = edit(kInputNames[i]);
        EXPECT_EQ(e->isEnabled(), expected) << kInputNames[i];
        // setInUse ties the colour to the state: window white when enabled, grey when not.
        EXPECT_EQ(editColor(e), expected ? colors::clWindow : colors::clInactiveBorder) << kInputNames[i];
    }
    for (const char *field : kSectionFields)
        EXPECT_FALSE(text(field).isEmpty()) << field;
    for (const char *field : kBeamFields)
        EXPECT_TRUE(text(field).isEmpty()) << field; // no load case chosen yet
}

// One-letter names keep the table below readable as a grid.
constexpr bool X = true, o = false;
INSTANTIATE_TEST_SUITE_P(
    AllShapes, ShapeChoice,
    ::testing::Values(ShapeCase{1, {o, o, o, o, o, o, X, o}}, ShapeCase{2, {o, o, o, o, o, o, X, X}},
                      ShapeCase{3, {X, o, X, o, o, o, o, o}}, ShapeCase{4, {X, X, X, X, o, o, o, o}},
                      ShapeCase{5, {X, o, X, o, X, X, o, o}}, ShapeCase{6, {X, o, X, o, X, X, o, o}},
                      ShapeCase{7, {X, X, X, o, X, o, o, o}}, ShapeCase{8, {X, X, X, o, X, o, o, o}},
                      ShapeCase{9, {X, X, X, o, X, o, o, o}}, ShapeCase{10, {X, o, X, o, X, o, o, o}},
                      ShapeCase{11, {X, o, X, o, X, X, o, o}}, ShapeCase{12, {X, o, X, o, X, X, o, o}}),
    [](const auto &info) { return "Shape" + std::to_string(info.param.shape); });

TEST_F(WindowTest, SectionResultsAreRoundedToThePrecision)
{
    // At the default length 1000 mm and density 2, the area 1216 mm² gives 1216 cm³ and 2432 g.
    clickShape(10); // angle at the defaults: I 737297.9649..., W 12923.1193...
    EXPECT_EQ(text("EditFlaeche"), "1216");
    EXPECT_EQ(text("EditMasse"), "2.432");
    EXPECT_EQ(text("EditTraegheitsmoment"), "737297.9649");
    EXPECT_EQ(text("EditWiderstandsmoment"), "12923.1193");
    // At one place I 737297.9649 becomes 737298.0, printed without the trailing zero, and 2.432 kg
    // becomes 2.4.
    retype("EditPraezision", "1");
    EXPECT_EQ(text("EditTraegheitsmoment"), "737298");
    EXPECT_EQ(text("EditMasse"), "2.4");
}

// Clicking an already checked radio button emits no toggled, so no handler runs; the planted text
// and -1 would be overwritten by any recalculation.
TEST_F(WindowTest, ClickingTheCheckedShapeAgainRunsNothing)
{
    clickShape(3);
    edit("EditFlaeche")->setText("stale");
    form->Profil1.flaeche = -1;
    clickShape(3);
    EXPECT_EQ(text("EditFlaeche"), "stale");
    EXPECT_EQ(form->Profil1.flaeche, -1);
}

TEST_F(WindowTest, ADisabledInputKeepsItsValueForTheNextShape)
{
    clickShape(1);
    retype("EditDurchmesser1", "20");
    clickShape(2);
    // Shape 1 disabled the inner diameter, but it kept the 5 written at start-up, and shape 2 uses
    // it at once.
    EXPECT_EQ(text("EditDurchmesser2"), "5");
    EXPECT_TRUE(edit("EditDurchmesser2")->isEnabled());
    // (20^2 - 5^2) * 3.14159265 / 4
    EXPECT_EQ(text("EditFlaeche"), "294.5243");
}

TEST_F(WindowTest, ShapeWithALoadCaseUpdatesAllEightFieldsWithTheNewSection)
{
    clickShape(3);
    chooseLoadCase(0);
    // The shape change runs AllesBerechnen, so with a load case already chosen the beam fields
    // follow the channel's new section.
    clickShape(7);
    // F L^3 / (48 E I) with the channel's I 1365333.33...: 100e9 / (48 * 25000 * 1365333.33)
    EXPECT_EQ(text("EditDurchbiegung"), "0.061");
    EXPECT_EQ(text("EditSpannung"), "0.9766"); // 25000 Nmm / 25600 mm^3
    EXPECT_FALSE(edit("EditStreckenlast")->isEnabled());
    EXPECT_TRUE(edit("EditPunktlast")->isEnabled());
}

// ---- load cases ----

struct LoadCase {
    int index;
    // Whether the distributed-load input is in use; the point-load input always takes the opposite
    // state.
    bool streckenlast; // enabled?
    const char *durchbiegung, *biegemoment, *spannung, *dehnung;
};

class LoadCaseChoice : public WindowTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadCaseChoice, ShowsItsPictureSwitchesTheLoadsAndShowsItsResults)
{
    const LoadCase &c = GetParam();
    clickShape(3); // flat bar 80 x 80: I 3413333.33, W 85333.33
    // Six places, to match the table's expected texts.
    retype("EditPraezision", "6");
    chooseLoadCase(c.index);

    // Choosing through the list goes through ComboBox1Change, which shows the frame.
    EXPECT_FALSE(find<QWidget>("Bevel2")->isHidden());
    EXPECT_EQ(picture("Image2"), listPicture(13 + c.index));
    EXPECT_EQ(edit("EditStreckenlast")->isEnabled(), c.streckenlast);
    EXPECT_EQ(edit("EditPunktlast")->isEnabled(), !c.streckenlast);
    EXPECT_EQ(editColor(edit("EditStreckenlast")),
              c.streckenlast ? colors::clWindow : colors::clInactiveBorder);
    EXPECT_EQ(editColor(edit("EditPunktlast")), c.streckenlast ? colors::clInactiveBorder : colors::clWindow);
    // Case 0 is a centre point load: 100e9 / (48 x 25000 x 3413333.33) = 0.024414 mm, M = F L / 4
    // = 25 Nm, stress 25000 Nmm / 85333.33 mm³ = 0.292969, strain 0.292969 / 25000 x 100 =
    // 0.001172 %.
    EXPECT_EQ(text("EditDurchbiegung"), c.durchbiegung);
    EXPECT_EQ(text("EditBiegemoment"), c.biegemoment);
    EXPECT_EQ(text("EditSpannung"), c.spannung);
    EXPECT_EQ(text("EditDehnung"), c.dehnung);
}

// F = 100 N, q = 50 N/m, L = 1000 mm, E = 25000 MPa, I = 3413333.33 mm^4, W = 85333.33 mm^3,
// worked out by hand from the textbook formulas and rounded to 6 places.
INSTANTIATE_TEST_SUITE_P(AllFour, LoadCaseChoice,
                         ::testing::Values(LoadCase{0, false, "0.024414", "25", "0.292969", "0.001172"},
                                           LoadCase{1, true, "0.007629", "6.25", "0.073242", "0.000293"},
                                           LoadCase{2, false, "0.390625", "100", "1.171875", "0.004688"},
                                           LoadCase{3, true, "0.073242", "25", "0.292969", "0.001172"}),
                         [](const auto &info) { return "Case" + std::to_string(info.param.index + 1); });

// The list starts at index -1, so LastfallBerechnen returns before touching pictures, load inputs,
// record or fields.
TEST_F(WindowTest, NoLoadCaseSelectedLeavesTheBeamSideAlone)
{
    clickShape(5);
    retype("EditLaenge", "2000");
    EXPECT_TRUE(find<QWidget>("Bevel2")->isHidden());
    EXPECT_TRUE(picture("Image2").isNull());
    // The shape enables all six non-dimension inputs, and no load case narrows that down.
    EXPECT_TRUE(edit("EditStreckenlast")->isEnabled());
    EXPECT_TRUE(edit("EditPunktlast")->isEnabled());
    EXPECT_EQ(form->Profil1.durchbiegung, 0.0);
    for (const char *field : kBeamFields)
        EXPECT_TRUE(text(field).isEmpty()) << field;
}

TEST_F(WindowTest, TypingIntoTheListShowsTheFrameButComputesNothingWithoutASelection)
{
    clickShape(1);
    // Typing emits textEdited, which reaches ComboBox1Change, but the list index stays out of
    // range, so only the frame appears.
    QTest::keyClicks(find<QComboBox>("ComboBox1")->lineEdit(), "x");
    EXPECT_FALSE(find<QWidget>("Bevel2")->isHidden());
    EXPECT_TRUE(picture("Image2").isNull());
    EXPECT_TRUE(text("EditDurchbiegung").isEmpty());
}

TEST_F(WindowTest, ChoosingAnotherLoadCaseReplacesThePictureCompletely)
{
    clickShape(1);
    chooseLoadCase(0);
    const QString first = text("EditDurchbiegung");
    chooseLoadCase(1);
    // bildZeigen clears the label before setting the new pixmap, so nothing of the earlier picture
    // remains.
    EXPECT_EQ(picture("Image2"), listPicture(14));
    chooseLoadCase(0);
    EXPECT_EQ(picture("Image2"), listPicture(13));
    EXPECT_EQ(text("EditDurchbiegung"), first);
}

// ---- faults in the chain ----

TEST_F(WindowTest, AFaultInTheSectionStopsAtThatField)
{
    clickShape(2);
    const QString oldW = text("EditWiderstandsmoment");
    retype("EditDurchmesser1", "00"); // D = 0: area, mass and I are computed, W divides by 0
    // D = 0 with d = 5: (0 - 25) x 3.14159265 / 4 = -19.635.
    EXPECT_EQ(text("EditFlaeche"), "-19.635");
    EXPECT_EQ(text("EditWiderstandsmoment"), oldW);
    // Exactly one box: W's fault ends the chain before the beam side runs.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], errorBox("Floating point division by zero."));
}

TEST_F(WindowTest, PrecisionBeyondTheDoubleRangeShowsBothBoxesAndChangesNoField)
{
    clickShape(3);
    chooseLoadCase(0);
    std::array<QString, 8> before;
    for (std::size_t i = 0; i < 4; ++i) {
        before[i] = text(kSectionFields[i]);
        before[4 + i] = text(kBeamFields[i]);
    }
    // Drops the boxes shown so far, so the counts below cover only the precision change.
    boxes.take();
    edit("EditPraezision")->selectAll();
    // Replacing the selection in one step gives a single textChanged with "309", not intermediate
    // values such as "3" or "30".
    edit("EditPraezision")->insert("309");

    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0],
              (BoxRequest{programFileName(), "pow: OVERFLOW error", BoxIcon::Error, BoxOwner::ActiveWindow}));
    EXPECT_EQ(boxes.boxes[1], errorBox("Invalid floating point operation."));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(text(kSectionFields[i]), before[i]);
        EXPECT_EQ(text(kBeamFields[i]), before[4 + i]);
    }

    boxes.take();
    edit("EditPraezision")->selectAll();
    edit("EditPraezision")->insert("308"); // 10^308 exists, but 6400 * 10^308 does not
    // With 80 x 80 the area is 6400, so the scaled value overflows and only one box appears.
    EXPECT_EQ(boxes.take(), std::vector<BoxRequest>{errorBox("Floating point overflow.")});
}

TEST_F(WindowTest, TheWindowStaysUsableAfterAnErrorBox)
{
    clickShape(3);
    edit("EditLaenge")->selectAll();
    edit("EditLaenge")->insert("abc");
    // The conversion error comes from StrToFloat; the record keeps its previous length.
    ASSERT_EQ(boxes.take(), std::vector<BoxRequest>{errorBox("'abc' is not a valid floating point value.")});
    edit("EditLaenge")->selectAll();
    edit("EditLaenge")->insert("500");
    EXPECT_TRUE(boxes.boxes.empty());
    // 6400 mm² x 500 mm = 3200 cm³, at 2 g/cm³ = 6.4 kg.
    EXPECT_EQ(text("EditMasse"), "6.4");
}

// ---- rounding ----

struct RoundCase {
    const char *name;
    double x;
    // Places after the decimal point; negative values round to the left of it, as in Hundreds.
    std::int32_t n;
    double expected;
};

class Rounding : public WindowTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(Rounding, RoundsHalvesUpwardAtTheGivenPlace)
{
    // Calls Runden directly, bypassing the fields; no rounding case here may raise a box.
    EXPECT_EQ(form->Runden(GetParam().x, GetParam().n), GetParam().expected);
    EXPECT_TRUE(boxes.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rounding,
    ::testing::Values(RoundCase{"HalfUp", 2.5, 0, 3},
                      RoundCase{"NegativeHalfTowardsPlusInfinity", -2.5, 0, -2},
                      RoundCase{"NegativeBelowHalf", -2.6, 0, -3}, RoundCase{"Hundreds", 1234.5678, -2, 1200},
                      RoundCase{"HundredsHalf", 1250, -2, 1300}, RoundCase{"FourPlaces", 0.00005, 4, 0.0001},
                      RoundCase{"FourPlacesDown", 0.00004999, 4, 0}, RoundCase{"Zero", 0, 7, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowTest, TwentyPlacesChangeNothingVisible)
{
    clickShape(1);
    chooseLoadCase(0);
    retype("EditPraezision", "20");
    // the unrounded deflection of the rod is 0.113...; rounding at 20 places must not show
    EXPECT_EQ(text("EditDurchbiegung"), QString::fromStdString(FloatToStr(form->Profil1.durchbiegung, '.')));
}

TEST_F(WindowTest, RoundingFaults)
{
    // An overflowing product throws without a box; a power of ten beyond the double range, as
    // below, throws EInvalidOp and shows the pow box, whether x is 0 or 1.
    EXPECT_THROW(form->Runden(1e10, 300), EOverflow);
    EXPECT_TRUE(boxes.take().empty());
    for (std::int32_t n : {309, -309}) {
        SCOPED_TRACE(n);
        for (double x : {0.0, 1.0}) {
            EXPECT_THROW(form->Runden(x, n), EInvalidOp);
            const auto shown = boxes.take();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, "pow: OVERFLOW error");
        }
    }
}

TEST_F(WindowTest, ResultsAreWrittenWithTheUsersSeparator)
{
    // Results are printed with userDecimalSeparator; the rod's default diameter 10 gives pi x 100
    // / 4 = 78.5398.
    ScopedDecimalSeparator comma(',');
    clickShape(1);
    EXPECT_EQ(text("EditFlaeche"), "78,5398");
}

} // namespace
} // namespace kurvex::test
