// SPDX-License-Identifier: MIT
// What the sheet of a beam on supports says, before anything is drawn: the loads' and
// the supports' tables, the labels and directions of the loads as drawn, the extremes
// labelled on the lines and the wording, in German and English.
#include "engine/Beams.h"
#include "engine/Calculation.h"
#include "engine/SheetBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kurvex::test {
namespace {

using Sense = SheetScheme::Sense;

struct Built {
    engine::BeamInput input;
    engine::BeamResult result;
    SheetContent sheet;
};

// The beam of one JSON line, solved, and its sheet.
void build(Built &b, const std::string &json, bool german)
{
    engine::beamFromJson(json, b.input);
    engine::solveBeam(b.input, b.result);
    b.sheet = engine::buildBeamSheet(b.input, b.result, german, "2026-12-15", "1.0");
}

// An IPE 240 in S235 over two spans, with `loads` and what else is given.
std::string beamJson(const std::string &loads, const std::string &more = {})
{
    return R"({"profile":"IPE 240","material":"S235","L":8000,"fy":235,"limit":300,)"
           R"("supports":[{"x":0},{"x":4000,"type":"spring","k":5000,"settle":3},{"x":8000,"kr":2e6}],)"
           R"("loads":[)" +
           loads + "]" + more + "}";
}

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

std::string allText(const SheetContent &s)
{
    std::string t = s.title + "\n" + s.caseName + "\n" + s.warning + "\n" + s.diagramNote + "\n";
    for (const auto *lines : {&s.inputs, &s.results, &s.extras, &s.checks})
        for (const SheetLine &l : *lines)
            t += l.label + " " + l.text + "\n";
    for (const std::string &n : s.notes)
        t += n + "\n";
    for (const SheetTable *table : {&s.loadTable, &s.supportTable, &s.spanTable}) {
        for (const std::string &c : table->header)
            t += c + " | ";
        for (const auto &row : table->rows)
            for (const std::string &c : row)
                t += c + " | ";
        t += "\n";
    }
    return t;
}

// The cell of a table row under the heading `column`.
std::string cellOf(const SheetTable &t, std::size_t row, const std::string &column)
{
    const auto at = std::find(t.header.begin(), t.header.end(), column);
    if (at == t.header.end() || row >= t.rows.size()) {
        ADD_FAILURE() << "no column '" << column << "' or row " << row;
        return {};
    }
    return t.rows[row][static_cast<std::size_t>(at - t.header.begin())];
}

// One load, its labels on the drawing and its row in the table.
struct LoadCase {
    const char *name;
    const char *json;
    SheetScheme::Load type;
    const char *label, *label2; // as drawn: the size, never a sign
    Sense sense1, sense2;
    const char *value, *position;
    const char *directionEn, *directionDe;
};

class SheetLoads : public testing::TestWithParam<LoadCase> {};

TEST_P(SheetLoads, AreDrawnTheWayTheyActAndLabelledWithTheirSize)
{
    const LoadCase &c = GetParam();
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "de" : "en");
        Built b;
        build(b, beamJson(c.json), german);
        ASSERT_EQ(b.result.error, "");
        ASSERT_TRUE(b.sheet.scheme);
        ASSERT_EQ(b.sheet.scheme->loads.size(), 1u);
        const SheetScheme::Action &a = b.sheet.scheme->loads[0];
        EXPECT_EQ(a.type, c.type);
        auto local = [&](std::string t) {
            if (german)
                std::replace(t.begin(), t.end(), '.', ',');
            return t;
        };
        EXPECT_EQ(a.label, local(c.label));
        EXPECT_EQ(a.label2, local(c.label2));
        EXPECT_EQ(a.sense1, c.sense1);
        EXPECT_EQ(a.sense2, c.sense2);

        const SheetTable &t = b.sheet.loadTable;
        ASSERT_EQ(t.rows.size(), 1u);
        EXPECT_EQ(cellOf(t, 0, german ? "Wert" : "Value"), local(c.value));
        EXPECT_EQ(cellOf(t, 0, german ? "Lage [mm]" : "Position [mm]"), c.position);
        EXPECT_EQ(cellOf(t, 0, german ? "Richtung" : "Direction"), german ? c.directionDe : c.directionEn);
        // The loads name no action: no column for one.
        EXPECT_EQ(t.header.size(), 5u);
        for (const std::string &cell : t.rows[0])
            EXPECT_FALSE(contains(cell, "−") || contains(cell, "-")) << cell;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Beam, SheetLoads,
    testing::Values(
        LoadCase{"UpwardPoint", R"({"type":"point","x":2500,"F":-4000})", SheetScheme::Load::Point, "4000 N",
                 "", Sense::Up, Sense::Up, "4000 N", "x = 2500", "upwards", "nach oben"},
        LoadCase{"DownwardPoint", R"({"type":"point","x":6000,"F":12000.5})", SheetScheme::Load::Point,
                 "12000.5 N", "", Sense::Down, Sense::Down, "12000.5 N", "x = 6000", "downwards",
                 "nach unten"},
        LoadCase{"Uniform", R"({"type":"udl","x1":0,"x2":4000,"q":6000})", SheetScheme::Load::Udl, "6000 N/m",
                 "", Sense::Down, Sense::Down, "6000 N/m", "0 – 4000", "downwards", "nach unten"},
        LoadCase{"Trapezoid", R"({"type":"linear","x1":4000,"x2":8000,"q1":2000,"q2":5000})",
                 SheetScheme::Load::Linear, "2000 N/m", "5000 N/m", Sense::Down, Sense::Down,
                 "2000 … 5000 N/m", "4000 – 8000", "downwards", "nach unten"},
        LoadCase{"TrapezoidChangingSides", R"({"type":"linear","x1":1000,"x2":3000,"q1":-1000,"q2":2000})",
                 SheetScheme::Load::Linear, "1000 N/m", "2000 N/m", Sense::Up, Sense::Down, "1000 … 2000 N/m",
                 "1000 – 3000", "upwards … downwards", "nach oben … nach unten"},
        LoadCase{"ClockwiseMoment", R"({"type":"moment","x":6000,"M":3500})", SheetScheme::Load::Moment,
                 "3500 Nm", "", Sense::Clockwise, Sense::Clockwise, "3500 Nm", "x = 6000", "clockwise",
                 "rechtsdrehend"},
        LoadCase{"AnticlockwiseMoment", R"({"type":"moment","x":2000,"M":-1500})", SheetScheme::Load::Moment,
                 "1500 Nm", "", Sense::Anticlockwise, Sense::Anticlockwise, "1500 Nm", "x = 2000",
                 "anticlockwise", "linksdrehend"}),
    [](const testing::TestParamInfo<LoadCase> &info) { return info.param.name; });

// Every support with its type, springs and settlement, beside what it takes.
TEST(SheetSupports, ListTheirSpringsSettlementsAndReactions)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "de" : "en");
        Built b;
        build(b, beamJson(R"({"type":"udl","x1":0,"x2":8000,"q":6000})"), german);
        ASSERT_EQ(b.result.error, "");
        const SheetTable &t = b.sheet.supportTable;
        ASSERT_EQ(t.rows.size(), 3u);
        const std::string type = german ? "Lager" : "Support",
                          settle = german ? "Setzung [mm]" : "Settlement [mm]";
        EXPECT_EQ(cellOf(t, 0, type), german ? "gelenkig" : "pin");
        EXPECT_EQ(cellOf(t, 1, type), german ? "Feder" : "spring");
        EXPECT_EQ(cellOf(t, 1, "k [N/mm]"), "5000");
        EXPECT_EQ(cellOf(t, 1, settle), "3");
        EXPECT_EQ(cellOf(t, 2, "k_r [Nm/rad]"), "2000000");
        EXPECT_EQ(cellOf(t, 0, "k [N/mm]"), "–");
        EXPECT_EQ(cellOf(t, 0, settle), "–");
        for (std::size_t i = 0; i < 3; ++i) {
            std::string R = b.result.reactions[i].R.str();
            if (german)
                std::replace(R.begin(), R.end(), '.', ',');
            EXPECT_EQ(cellOf(t, i, "R [N]"), R);
        }
        EXPECT_NE(cellOf(t, 2, "M [Nm]"), "–") << "the partly fixed pin takes a moment";
        EXPECT_EQ(cellOf(t, 0, "M [Nm]"), "–");
    }
    // A beam that cannot be solved: its supports as given, no reactions.
    Built b;
    build(b,
          R"({"profile":"IPE 240","material":"S235","L":8000,"supports":[{"x":4000}],)"
          R"("loads":[{"type":"point","x":1000,"F":10}]})",
          false);
    ASSERT_NE(b.result.error, "");
    ASSERT_EQ(b.sheet.supportTable.rows.size(), 1u);
    const std::vector<std::string> header{"No.", "x [mm]", "Support", "Settlement [mm]"};
    EXPECT_EQ(b.sheet.supportTable.header, header) << "no springs, no reactions";
    EXPECT_EQ(b.sheet.supportsHeading, "Supports");
}

// In a design each load's action is listed, the self-weight's as permanent; without one
// the actions are ignored, and so is their column.
TEST(SheetLoads, ListTheirActionsInADesign)
{
    const std::string loads = R"({"type":"udl","x1":0,"x2":8000,"q":3000,"action":"G"},)"
                              R"({"type":"point","x":2000,"F":9000,"action":"Q","category":"B"},)"
                              R"({"type":"point","x":6000,"F":4000,"action":"W"})";
    const std::string supports = R"({"profile":"IPE 240","material":"S235","L":8000,"self_weight":true,)"
                                 R"("supports":[{"x":0},{"x":4000},{"x":8000}],"loads":[)" +
                                 loads + "]";
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "de" : "en");
        Built designed;
        build(designed, supports + R"(,"design":true})", german);
        ASSERT_EQ(designed.result.error, "");
        const SheetTable &t = designed.sheet.loadTable;
        ASSERT_EQ(t.rows.size(), 4u);
        const std::string action = german ? "Einwirkung" : "Action";
        EXPECT_EQ(cellOf(t, 0, action), "G");
        EXPECT_EQ(cellOf(t, 1, action), "Q:B");
        EXPECT_EQ(cellOf(t, 2, action), "W");
        EXPECT_EQ(cellOf(t, 3, action), "G") << "the self-weight";

        Built plain;
        build(plain, supports + "}", german);
        ASSERT_EQ(plain.result.error, "");
        EXPECT_EQ(std::find(plain.sheet.loadTable.header.begin(), plain.sheet.loadTable.header.end(), action),
                  plain.sheet.loadTable.header.end());
    }
}

// Self-weight is a load of its own, drawn and listed; with it the check's note no longer
// says it is only in q. Shear deformation shows the G it was solved with.
TEST(SheetWording, SaysWhatIsIncluded)
{
    struct Case {
        const char *more;
        bool german;
        std::vector<std::string> says, never;
    };
    const Case cases[] = {
        {R"(,"self_weight":true,"shear_deformation":true,"nu":0.3)",
         false,
         {"self-weight included as g", "self-weight g | 0 – 8000 | 301.2281 N/m | downwards",
          "Poisson's ratio ν 0.3", "Shear modulus G 80769.2308 MPa", "Approximate values"},
         {"only as q", "round about", "Loading Case"}},
        {R"(,"self_weight":true,"shear_deformation":true,"G":81000)",
         true,
         {"Eigengewicht als g enthalten", "Eigengewicht g | 0 – 8000 | 301,2281 N/m | nach unten",
          "Schubmodul G 81000 MPa", "Näherungswerte"},
         {"nur als q", "ungefähren Wert", "Querdehnzahl"}},
        {"", false, {"without self-weight"}, {"only as q", "self-weight g", "Shear modulus"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.more);
        Built b;
        build(b, beamJson(R"({"type":"point","x":2500,"F":-4000})", c.more), c.german);
        ASSERT_EQ(b.result.error, "");
        const std::string text = allText(b.sheet);
        for (const std::string &s : c.says)
            EXPECT_TRUE(contains(text, s)) << s << "\n" << text;
        for (const std::string &s : c.never)
            EXPECT_FALSE(contains(text, s)) << s << "\n" << text;
    }
}

// The load case's sheet speaks of a load case, not a "Loading Case".
TEST(SheetWording, TheLoadCaseSheet)
{
    engine::RowInput row;
    row.shape = &engine::parseShape("i");
    row.loadCase = 2;
    engine::Result r;
    engine::calculate(row, r);
    ASSERT_EQ(r.error, "");
    const SheetContent en = engine::buildSheet(row, r, r.record, false, "2026-12-15", "1.0");
    const SheetContent de = engine::buildSheet(row, r, r.record, true, "2026-12-15", "1.0");
    EXPECT_TRUE(contains(en.caseName, "Load case 2: two supports")) << en.caseName;
    EXPECT_TRUE(contains(de.caseName, "Lastfall 2")) << de.caseName;
    EXPECT_FALSE(contains(allText(en), "round about"));
    EXPECT_FALSE(contains(allText(de), "ungefähren Wert"));
    // Its lines keep the window's picture: M upwards, no value scale.
    ASSERT_TRUE(en.lines);
    EXPECT_FALSE(en.lines->sagBelow);
    EXPECT_FALSE(en.lines->valueScale);
}

// Each line's largest and smallest are labelled where the line reaches that side: V's
// exactly, also inside a linear load where V turns.
TEST(SheetLines, LabelEveryExtreme)
{
    Built b;
    // q from -1000 to 2000 over a simple span: V turns at L/3, between the samples.
    build(
        b,
        R"({"profile":"IPE 240","material":"S235","L":7001,"supports":[{"x":0},{"x":7001}],)"
        R"("loads":[{"type":"linear","x1":0,"x2":7001,"q1":-1000,"q2":2000},{"type":"point","x":2000,"F":500}]})",
        false);
    ASSERT_EQ(b.result.error, "");
    ASSERT_TRUE(b.sheet.lines);
    const SheetLines &l = *b.sheet.lines;
    EXPECT_TRUE(l.sagBelow);
    EXPECT_TRUE(l.valueScale);
    auto extremes = [](const std::vector<SheetMark> &marks) {
        std::vector<double> v;
        for (const SheetMark &m : marks)
            v.push_back(m.value);
        return v;
    };
    // Dense sampling as the reference: no sample beyond the marks, and the marks reached.
    const beam::Solution &sol = *b.result.solution;
    double vHi = -INFINITY, vLo = INFINITY;
    for (int i = 0; i <= 70010; ++i) {
        const double x = 7001.0 * i / 70010;
        // Both sides of each x, but not left of x = 0, where nothing acts.
        for (const beam::Values &v : {i > 0 ? sol.left(x) : sol.right(x), sol.right(x)})
            vHi = std::max(vHi, v.V), vLo = std::min(vLo, v.V);
    }
    const auto v = extremes(l.shear);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_GE(v[0], vHi - 1e-9 * std::fabs(vHi));
    EXPECT_LE(v[0], vHi + 1e-6 * std::fabs(vHi));
    EXPECT_LE(v[1], vLo + 1e-9 * std::fabs(vLo));
    EXPECT_GE(v[1], vLo - 1e-6 * std::fabs(vLo));
    // One mark for each side of the axis the line reaches beyond rounding.
    auto sides = [&](double BeamPoint::*member) {
        double hi = 0, lo = 0;
        for (const BeamPoint &p : l.points)
            hi = std::max(hi, p.*member), lo = std::min(lo, p.*member);
        const double rounding = 1e-9 * std::max(hi, -lo);
        return std::size_t(hi > rounding) + std::size_t(lo < -rounding);
    };
    EXPECT_EQ(l.moment.size(), sides(&BeamPoint::M));
    EXPECT_EQ(l.deflection.size(), sides(&BeamPoint::w));
    EXPECT_EQ(sides(&BeamPoint::V), 2u);
    for (const auto *marks : {&l.moment, &l.shear, &l.deflection})
        for (const SheetMark &m : *marks) {
            EXPECT_TRUE(contains(m.text, " at x = ")) << m.text;
            const bool largest =
                m.value == std::max_element(marks->begin(), marks->end(), [](auto &a, auto &b) {
                               return a.value < b.value;
                           })->value;
            EXPECT_TRUE(contains(m.text, largest ? " max = " : " min = ")) << m.text;
        }
    // A beam that only sags: M has no minimum below zero to label.
    Built sag;
    build(sag,
          R"({"profile":"IPE 240","material":"S235","L":6000,"supports":[{"x":0},{"x":6000}],)"
          R"("loads":[{"type":"udl","x1":0,"x2":6000,"q":1000}]})",
          true);
    ASSERT_TRUE(sag.sheet.lines);
    ASSERT_EQ(sag.sheet.lines->moment.size(), 1u);
    EXPECT_EQ(sag.sheet.lines->moment[0].text, "M max = 4500 Nm bei x = 3000 mm");
}

// A line on one side of the axis throughout still has its smallest labelled, as the
// smallest; a line of one value, once.
TEST(SheetLines, NameEachExtremeByWhatItIs)
{
    struct Case {
        const char *loads;
        std::vector<std::string> shear, moment;
    };
    const Case cases[] = {
        {R"({"type":"point","x":2500,"F":1500},{"type":"udl","x1":0,"x2":2500,"q":200})",
         {"V max = 2000 N at x = 0 mm", "V min = 1500 N at x = 2500 mm"},
         {"M min = −4375 Nm at x = 0 mm"}},
        {R"({"type":"point","x":2500,"F":1500})", {"V = 1500 N"}, {"M min = −3750 Nm at x = 0 mm"}},
        {R"({"type":"moment","x":2500,"M":-100})", {"V = 0 N"}, {"M = 100 Nm"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.loads);
        Built b;
        build(
            b,
            std::string(
                R"({"shape":"flat","B":40,"H":80,"E":11000,"L":2500,"supports":[{"x":0,"type":"fixed"}],)") +
                R"("loads":[)" + c.loads + "]}",
            false);
        ASSERT_EQ(b.result.error, "");
        ASSERT_TRUE(b.sheet.lines);
        std::vector<std::string> shear, moment;
        for (const SheetMark &m : b.sheet.lines->shear)
            shear.push_back(m.text);
        for (const SheetMark &m : b.sheet.lines->moment)
            moment.push_back(m.text);
        EXPECT_EQ(shear, c.shear);
        EXPECT_EQ(moment, c.moment);
    }
}

} // namespace
} // namespace kurvex::test
