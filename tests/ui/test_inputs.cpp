// SPDX-License-Identifier: MIT
// Reading the inputs: which texts are taken, what they store, what they report.
#include "WindowFixture.h"

#include <QSignalSpy>
#include <cmath>
#include <limits>
#include <optional>

namespace kurvex::test {
namespace {

// Pasted into EditLaenge before each table case; it differs from the start value 1000, so a case
// that stores nothing leaves exactly 777 in Profil1.laenge.
constexpr double kSentinel = 777;

// One table row: name becomes the test's suffix, typed is the whole text pasted, stored is what
// Profil1.laenge holds afterwards.
struct TextCase {
    const char *name;
    const char *typed;
    std::optional<double> stored; // nullopt: the member keeps its value
    bool error;                   // a conversion error box with the text
};

// One change of the whole text, as a paste makes it; starts from a known value.
class InputText : public WindowTest, public ::testing::WithParamInterface<TextCase> {
protected:
    // Selecting everything and inserting replaces the whole text in one change, so the edit's
    // handler runs once on the complete text rather than once per character as with key clicks.
    void paste(QLineEdit *e, const QString &t)
    {
        e->selectAll();
        e->insert(t);
    }
};

// Each case first stores the sentinel, then pastes its text and checks the edit, the member, the
// boxes raised and whether EditMasse changed.
TEST_P(InputText, IsIgnoredStoredOrReported)
{
    const TextCase &c = GetParam();
    QLineEdit *laenge = edit("EditLaenge");
    paste(laenge, "777");
    ASSERT_EQ(form->Profil1.laenge, kSentinel);
    // A shape is chosen so that EditMasse holds a computed text, which a recalculation after the
    // paste could change.
    clickShape(3);
    const QString massBefore = text("EditMasse");

    paste(laenge, QString::fromUtf8(c.typed));

    EXPECT_EQ(laenge->text(), QString::fromUtf8(c.typed)); // the handler never rewrites its edit
    EXPECT_EQ(form->Profil1.laenge, c.stored.value_or(kSentinel));
    std::vector<BoxRequest> expected;
    if (c.error)
        expected.push_back(errorBox(std::string("'") + c.typed + "' is not a valid floating point value."));
    // The whole list is compared, so a box where none is expected, or a second one, fails as well.
    EXPECT_EQ(boxes.take(), expected);
    // recalculated exactly when something was stored
    EXPECT_EQ(text("EditMasse") == massBefore, !c.stored || *c.stored == kSentinel);
}

// The table's expectations: a lone "0", a leading point, comma, sign or blank are ignored without
// a box, while "00", "0." and a trailing blank or point are stored; an exponent without digits
// stores the mantissa ("1e" gives 1); junk, hex and "inf" raise the conversion box; "1e-400"
// quietly stores 0.
INSTANTIATE_TEST_SUITE_P(
    Table, InputText,
    ::testing::Values(
        TextCase{"Empty", "", std::nullopt, false}, TextCase{"Zero", "0", std::nullopt, false},
        TextCase{"DoubleZero", "00", 0.0, false}, TextCase{"ZeroPointZero", "0.0", 0.0, false},
        TextCase{"ZeroPoint", "0.", 0.0, false}, TextCase{"Half", "0.5", 0.5, false},
        TextCase{"LeadingPoint", ".5", std::nullopt, false},
        TextCase{"LeadingComma", ",5", std::nullopt, false}, TextCase{"Minus", "-5", std::nullopt, false},
        TextCase{"Plus", "+5", std::nullopt, false}, TextCase{"LeadingBlank", " 5", std::nullopt, false},
        TextCase{"TrailingBlank", "5 ", 5.0, false}, TextCase{"TrailingPoint", "5.", 5.0, false},
        TextCase{"Exponent", "1e3", 1000.0, false}, TextCase{"ExponentWithPoint", "1.5e2", 150.0, false},
        TextCase{"NegativeExponent", "2.5e-1", 0.25, false},
        TextCase{"ExponentWithoutDigits", "1e", 1.0, false},
        TextCase{"ExponentSignWithoutDigits", "1e-", 1.0, false},
        TextCase{"CommaWithPointSeparator", "1,5", std::nullopt, true},
        TextCase{"TrailingLetters", "12abc", std::nullopt, true},
        TextCase{"Hexadecimal", "0x10", std::nullopt, true},
        TextCase{"ExponentOnly", "e5", std::nullopt, true}, TextCase{"Letters", "abc", std::nullopt, true},
        TextCase{"Infinity", "inf", std::nullopt, true}, TextCase{"NonAscii", "ä", std::nullopt, true},
        TextCase{"TinyUnderflowsSilently", "1e-400", 0.0, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Both texts lie outside the double range yet are reported differently: "1e400" raises the
// overflow box, "1e5000" the general conversion box; in both Profil1.laenge keeps the start value
// 1000 and never becomes infinite.
TEST_F(WindowTest, AValueBeyondTheDoubleRangeIsReportedAndNotStored)
{
    clickShape(3);
    for (const auto &[typed, message] :
         {std::pair{"1e400", "Floating point overflow."},
          std::pair{"1e5000", "'1e5000' is not a valid floating point value."}}) {
        SCOPED_TRACE(typed);
        edit("EditLaenge")->selectAll();
        edit("EditLaenge")->insert(typed);
        EXPECT_EQ(boxes.take(), std::vector<BoxRequest>{errorBox(message)});
        EXPECT_EQ(form->Profil1.laenge, 1000.0);
        EXPECT_TRUE(std::isfinite(form->Profil1.laenge));
    }
}

// Typing "25" over a selection runs the handler twice, on "2" and on "25"; the area these tests
// expect is hoehe1 × breite1 with breite1 at 80, so 2 × 80 = 160 and then 25 × 80 = 2000.
TEST_F(WindowTest, EveryKeystrokeIsTakenOnItsOwn)
{
    clickShape(3);
    QSignalSpy shown(edit("EditFlaeche"), &QLineEdit::textChanged);
    QLineEdit *hoehe = edit("EditHoehe1");
    hoehe->setFocus();
    hoehe->selectAll();
    QTest::keyClicks(hoehe, "25");
    // "2" replaces the selection and is computed, then "25"
    ASSERT_EQ(shown.count(), 2);
    EXPECT_EQ(shown.at(0).at(0).toString(), "160");
    EXPECT_EQ(shown.at(1).at(0).toString(), "2000");
    EXPECT_EQ(form->Profil1.hoehe1, 25.0);
}

// An empty text is ignored like the Empty table case: breite1 keeps 80, the area stays 80 × 80 =
// 6400 and no box appears.
TEST_F(WindowTest, EmptyingAFieldKeepsTheLastNumberTaken)
{
    clickShape(3);
    retype("EditBreite1", "");
    EXPECT_EQ(text("EditBreite1"), "");
    EXPECT_EQ(form->Profil1.breite1, 80.0);
    EXPECT_EQ(text("EditFlaeche"), "6400");
    EXPECT_TRUE(boxes.boxes.empty());
}

// While the guard is alive the decimal separator is a comma, so "1,5" stores 1.5 and the area
// becomes 80 × 1.5 = 120.
TEST_F(WindowTest, CommaSeparatorAcceptsCommaAndRejectsPoint)
{
    ScopedDecimalSeparator comma(',');
    clickShape(3);
    retype("EditBreite1", "1,5");
    EXPECT_EQ(form->Profil1.breite1, 1.5);
    EXPECT_TRUE(boxes.take().empty());
    EXPECT_EQ(text("EditFlaeche"), "120");

    // typed key by key: "1" is stored, then "1." and "1.5" are each reported
    retype("EditBreite1", "1.5");
    EXPECT_EQ(form->Profil1.breite1, 1.0);
    EXPECT_EQ(boxes.take(),
              (std::vector<BoxRequest>{errorBox("'1.' is not a valid floating point value."),
                                       errorBox("'1.5' is not a valid floating point value.")}));
}

// The separator in force at each conversion decides: "2,9" is read under the comma guard and
// truncates to 2, then with the guard gone "3.9" is read with a point and truncates to 3.
TEST_F(WindowTest, TheSeparatorIsReadAtEveryConversion)
{
    edit("EditPraezision")->selectAll();
    {
        ScopedDecimalSeparator comma(',');
        edit("EditPraezision")->insert("2,9");
    }
    EXPECT_EQ(form->Profil1.praezision, 2);
    edit("EditPraezision")->selectAll();
    edit("EditPraezision")->insert("3.9");
    EXPECT_EQ(form->Profil1.praezision, 3);
    EXPECT_TRUE(boxes.boxes.empty());
}

struct PrecisionCase {
    const char *name;
    const char *typed;
    std::int32_t stored;
    const char *box; // nullptr: none
};

class PrecisionText : public WindowTest, public ::testing::WithParamInterface<PrecisionCase> {};

// Fractions are cut toward zero (2.9 gives 2, 0.5 gives 0); "0" is ignored and keeps the start
// value 4; 2147483648 and 1e300 lie beyond the 32-bit range, raise the invalid operation box and
// keep 4.
TEST_P(PrecisionText, IsTruncatedTowardZero)
{
    const PrecisionCase &c = GetParam();
    QLineEdit *e = edit("EditPraezision");
    e->selectAll();
    e->insert(QString::fromLatin1(c.typed));
    EXPECT_EQ(form->Profil1.praezision, c.stored);
    std::vector<BoxRequest> expected;
    if (c.box)
        expected.push_back(errorBox(c.box));
    EXPECT_EQ(boxes.take(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrecisionText,
    ::testing::Values(PrecisionCase{"Fraction", "2.9", 2, nullptr}, PrecisionCase{"Half", "0.5", 0, nullptr},
                      PrecisionCase{"DoubleZero", "00", 0, nullptr},
                      PrecisionCase{"ZeroIsIgnored", "0", 4, nullptr},
                      PrecisionCase{"Largest", "2147483647", 2147483647, nullptr},
                      PrecisionCase{"TwoToThe31", "2147483648", 4, "Invalid floating point operation."},
                      PrecisionCase{"Huge", "1e300", 4, "Invalid floating point operation."},
                      PrecisionCase{"Junk", "x", 4, "'x' is not a valid floating point value."}),
    [](const auto &info) { return std::string(info.param.name); });

// Each input gets its own value, 11 for the first row up to 23 for the thirteenth, and every other
// member must still equal its copy from before, so a write into a neighbour's member is caught.
TEST_F(WindowTest, EveryInputWritesOnlyItsOwnMember)
{
    const std::array<std::pair<const char *, double profil::*>, 13> inputs{{
        {"EditHoehe1", &profil::hoehe1},
        {"EditHoehe2", &profil::hoehe2},
        {"EditBreite1", &profil::breite1},
        {"EditBreite2", &profil::breite2},
        {"EditStaerke1", &profil::staerke1},
        {"EditStaerke2", &profil::staerke2},
        {"EditDurchmesser1", &profil::durchmesser1},
        {"EditDurchmesser2", &profil::durchmesser2},
        {"EditStreckenlast", &profil::streckenlast},
        {"EditPunktlast", &profil::punktlast},
        {"EditDichte", &profil::dichte},
        {"EditEmodul", &profil::emodul},
        {"EditLaenge", &profil::laenge},
    }};
    double value = 11;
    for (const auto &[name, member] : inputs) {
        SCOPED_TRACE(name);
        const profil before = form->Profil1;
        edit(name)->selectAll();
        edit(name)->insert(QString::number(value)); // also while the input is disabled
        EXPECT_EQ(form->Profil1.*member, value);
        for (const auto &[other, otherMember] : inputs) {
            if (otherMember != member) {
                EXPECT_EQ(form->Profil1.*otherMember, before.*otherMember) << other;
            }
        }
        value += 1;
    }
}

} // namespace
} // namespace kurvex::test
