// SPDX-License-Identifier: MIT
// The verdict through the real program: a section that cannot exist is an error, a
// standard section is steel and is checked on its real geometry, the warning, the
// digits of a utilisation, and the columns every row carries.
#include "RunCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kurvex::test {
namespace {

// One CSV record, with quoted cells (the warning has commas).
std::vector<std::string> csvCells(const std::string &line)
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            cells.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

struct Row {
    int status = -1;
    std::string err;
    std::map<std::string, std::string> cell; // column -> text of the first row
};

// One calculation as CSV, its first row by column name.
Row csvRow(std::vector<std::string> args, const std::string &input = {})
{
    if (input.empty())
        args.insert(args.end(), {"--format", "csv"});
    const CalcRun run = runCalc(args, input);
    Row row{run.status, run.err, {}};
    const auto headerEnd = run.out.find('\n');
    if (headerEnd == std::string::npos)
        return row;
    const auto rowEnd = run.out.find('\n', headerEnd + 1);
    const auto names = csvCells(run.out.substr(0, headerEnd));
    const auto cells = csvCells(run.out.substr(headerEnd + 1, rowEnd - headerEnd - 1));
    EXPECT_EQ(names.size(), cells.size()) << run.out;
    for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i)
        row.cell[names[i]] = cells[i];
    return row;
}

double number(const Row &r, const std::string &column)
{
    const auto it = r.cell.find(column);
    EXPECT_TRUE(it != r.cell.end() && !it->second.empty()) << column;
    return it == r.cell.end() || it->second.empty() ? NAN : std::stod(it->second);
}

// ------------------------------------------------------------------ one table of cases

struct VerdictCase {
    const char *name;
    std::vector<std::string> args;
    int status;
    const char *column; // nullptr: only the status and standard error
    const char *cell;   // the column's exact text
    const char *err = "";
};

class Verdict : public testing::TestWithParam<VerdictCase> {};

std::string caseName(const testing::TestParamInfo<VerdictCase> &info)
{
    return info.param.name;
}

TEST_P(Verdict, StatusAndCell)
{
    const VerdictCase &c = GetParam();
    Row r = csvRow(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    if (c.column) {
        ASSERT_TRUE(r.cell.count(c.column)) << c.column;
        EXPECT_EQ(r.cell[c.column], c.cell);
    }
    // A row with an error has no results at all.
    if (c.status == 1 && c.column == std::string("error")) {
        for (const char *result : {"area", "I", "W", "verdict", "A_r"})
            EXPECT_EQ(r.cell[result], "") << result;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ImpossibleSections, Verdict, testing::Values(
    VerdictCase{"tube", {"--shape", "tube", "d=20"}, 1, "error", "d (20 mm) is larger than D (10 mm): no such tube"},
    VerdictCase{"rect_tube_width", {"--shape", "rect-tube", "b=90"}, 1, "error", "b (90 mm) is larger than B (80 mm): no such rectangular tube"},
    VerdictCase{"rect_tube_height", {"--shape", "rect-tube", "h=81", "--case", "1"}, 1, "error", "h (81 mm) is larger than H (80 mm): no such rectangular tube"},
    VerdictCase{"i_flanges", {"--shape", "i", "s=41"}, 1, "error", "2·s (82 mm) is larger than H (80 mm): the flanges together are thicker than the section is high"},
    VerdictCase{"i_web", {"--shape", "i", "t=81"}, 1, "error", "t (81 mm) is larger than B (80 mm): the web is thicker than the flanges are wide"},
    VerdictCase{"h_flanges", {"--shape", "h", "s=41"}, 1, "error", "2·s (82 mm) is larger than B (80 mm): the flanges together are thicker than the section is wide"},
    VerdictCase{"u_legs", {"--shape", "u", "s=41"}, 1, "error", "2·s (82 mm) is larger than B (80 mm): the legs together are wider than the section"},
    VerdictCase{"u_base", {"--shape", "u", "h=81"}, 1, "error", "h (81 mm) is larger than H (80 mm): the base is thicker than the section is high"},
    VerdictCase{"u_head_base", {"--shape", "u-head", "h=81"}, 1, "error", "h (81 mm) is larger than H (80 mm): the base is thicker than the section is high"},
    VerdictCase{"u_side_flanges", {"--shape", "u-side", "h=41"}, 1, "error", "2·h (82 mm) is larger than H (80 mm): the flanges together are thicker than the section is high"},
    VerdictCase{"u_side_web", {"--shape", "u-side", "s=81"}, 1, "error", "s (81 mm) is larger than B (80 mm): the web is thicker than the flanges are wide"},
    VerdictCase{"angle_wide", {"--shape", "angle", "B=50", "s=60"}, 1, "error", "s (60 mm) is larger than B (50 mm): the leg is thicker than the angle is wide"},
    VerdictCase{"angle_high", {"--shape", "angle", "H=50", "s=60"}, 1, "error", "s (60 mm) is larger than H (50 mm): the leg is thicker than the angle is high"},
    VerdictCase{"t_web", {"--shape", "t", "t=81"}, 1, "error", "t (81 mm) is larger than B (80 mm): the web is thicker than the flange is wide"},
    VerdictCase{"t_flange", {"--shape", "t", "s=81"}, 1, "error", "s (81 mm) is larger than H (80 mm): the flange is thicker than the section is high"},
    VerdictCase{"t_head_flange", {"--shape", "t-head", "t=81"}, 1, "error", "t (81 mm) is larger than H (80 mm): the flange is thicker than the section is high"},
    VerdictCase{"t_head_web", {"--shape", "t-head", "s=81"}, 1, "error", "s (81 mm) is larger than B (80 mm): the web is thicker than the flange is wide"},
    VerdictCase{"over_a_profile", {"--profile", "CHS 168.3x8", "d=170"}, 1, "error", "d (170 mm) is larger than D (168.3 mm): no such tube"},
    // equality draws a solid or degenerate section and stays allowed
    VerdictCase{"i_solid", {"--shape", "i", "s=40"}, 0, "area", "6400"},
    VerdictCase{"angle_solid", {"--shape", "angle", "s=80"}, 0, "area", "6400"},
    VerdictCase{"tube_empty", {"--shape", "tube", "d=10"}, 0, "area", "0"}
), caseName);

INSTANTIATE_TEST_SUITE_P(Material, Verdict, testing::Values(
    VerdictCase{"profile_is_steel", {"--profile", "IPE 200"}, 0, "material", "S235 (default for steel sections)"},
    VerdictCase{"steel_mass", {"--profile", "IPE 200", "L=1000"}, 0, "mass", "21.3897"}, // 2724.8 mm² · 1 m · 7.85
    VerdictCase{"no_strength_without_a_check", {"--profile", "IPE 200", "--case", "1"}, 0, "utilisation", ""},
    VerdictCase{"no_verdict_without_a_check", {"--profile", "IPE 200", "--case", "1"}, 0, "verdict", ""},
    VerdictCase{"a_check_takes_its_strength", {"--profile", "IPE 200", "--case", "1", "F=10000", "limit=300"}, 0, "utilisation", "0.05475"},
    VerdictCase{"named_material", {"--profile", "IPE 200", "--material", "S355"}, 0, "material", "S355"},
    VerdictCase{"own_modulus", {"--profile", "IPE 200", "E=70000"}, 0, "material", ""},
    VerdictCase{"no_profile_no_material", {"--shape", "i"}, 0, "material", ""}
), caseName);

INSTANTIATE_TEST_SUITE_P(ShapeAndProfile, Verdict, testing::Values(
    VerdictCase{"profile_then_shape", {"--profile", "IPE 200", "--shape", "i"}, 2, nullptr, "", "a shape and a profile (IPE 200) both name the section"},
    VerdictCase{"shape_then_profile", {"--shape", "5", "--profile", "IPE 200"}, 2, nullptr, "", "a profile and a shape (i) both name the section"},
    VerdictCase{"overridden", {"--profile", "IPE 200", "s=10"}, 0, "overridden", "s"},
    VerdictCase{"overridden_two", {"--profile", "IPE 200", "t=6", "H=210"}, 0, "overridden", "H t"},
    VerdictCase{"nothing_overridden", {"--profile", "IPE 200", "L=2000"}, 0, "overridden", ""},
    // IPE 200's flanges 1.5 mm thicker: + 2 · 1.5 · (100 - 5.6) mm² on the table's 2848.4107
    VerdictCase{"overridden_geometry", {"--profile", "IPE 200", "s=10"}, 0, "A_r", "3131.6107"},
    VerdictCase{"catalogue", {"--profile", "IPE 200"}, 0, "check_geometry", "catalogue"},
    VerdictCase{"formulas", {"--shape", "i"}, 0, "check_geometry", "formulas"}
), caseName);

INSTANTIATE_TEST_SUITE_P(Warning, Verdict, testing::Values(
    VerdictCase{"none", {"--shape", "rod", "D=50", "--case", "1"}, 0, "warning", ""},
    VerdictCase{"large_deflection", {"--shape", "rod", "--case", "3", "F=10000", "E=210000"}, 0, "warning",
                "outside small-deflection theory: deflection 32336.2424 mm is over L/10 (100 mm)"},
    VerdictCase{"yielding", {"--shape", "rod", "D=20", "--case", "1", "F=1000", "E=210000", "fy=235"}, 0, "warning",
                "outside linear elasticity: strain over fy/E (σmax 318.3099 MPa over fy 235 MPa), the material yields"}
), caseName);

INSTANTIATE_TEST_SUITE_P(Precision, Verdict, testing::Values(
    // u = 0.00254648: no longer "0" beside the verdict at precision 0
    VerdictCase{"four_digits", {"--shape", "rod", "--case", "1", "fy=1e5", "--precision", "0"}, 0, "utilisation", "0.002546"},
    VerdictCase{"deflection_four_digits", {"--shape", "rod", "--case", "1", "limit=1e-2", "--precision", "1"}, 0, "deflection_utilisation", "0.001698"},
    VerdictCase{"precision_keeps_more", {"--shape", "rod", "--case", "1", "fy=1e5", "--precision", "8"}, 0, "utilisation", "0.00254648"},
    // an extra far larger than the window's eight is rounded without overflow
    VerdictCase{"extra_at_305", {"--shape", "rod", "--case", "1", "limit=1e-6", "--precision", "305"}, 0, "deflection_limit", "1000000000"},
    VerdictCase{"small_rod_at_305", {"--shape", "rod", "D=1", "--precision", "305"}, 0, "error", ""},
    // the window's own rounding of its eight texts: x · 10^305 beyond the double range
    VerdictCase{"window_overflow_at_305", {"--shape", "flat", "--precision", "305"}, 1, "error", "Floating point overflow."}
), caseName);
// clang-format on

// ------------------------------------------------------------------ checked on the real section

// An angle is checked on its catalogue geometry: each edge its own W_r, the stresses
// from them, the deflection with I_r, and the window's eight untouched.
TEST(RealSection, AngleCheckedOnItsCatalogueGeometry)
{
    const std::vector<std::string> base{"--profile", "L 100x100x10", "--case",      "3", "L=1000",
                                        "F=2000",    "limit=100",    "--precision", "8"};
    const Row r = csvRow(base);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.cell.at("check_geometry"), "catalogue");
    const double I = number(r, "I_r"), e = number(r, "e"), H = 100;
    EXPECT_NEAR(number(r, "W_top"), I / (H - e), 1e-6 * I / (H - e));
    EXPECT_NEAR(number(r, "W_bottom"), I / e, 1e-6 * I / e);
    EXPECT_EQ(r.cell.at("W_top"), r.cell.at("W_r")); // the window's W of the angle is to the top edge
    const double M = number(r, "moment") * 1000;
    EXPECT_NEAR(number(r, "stress_top"), M / number(r, "W_top"), 1e-6);
    EXPECT_NEAR(number(r, "stress_bottom"), M / number(r, "W_bottom"), 1e-6);
    EXPECT_NEAR(number(r, "stress_max"), M / number(r, "W_top"), 1e-6);
    EXPECT_NEAR(number(r, "utilisation"), number(r, "stress_max") / 235, 1e-7);
    // deflection_r: F·L³/(3·E·I_r); the utilisation uses it
    EXPECT_NEAR(number(r, "deflection_r"), 2000.0 * 1e9 / (3 * 210000 * I), 1e-7);
    EXPECT_NEAR(number(r, "deflection_utilisation"), number(r, "deflection_r") / 10, 1e-7);

    // The window's eight are the formulas', as without a profile.
    const Row formulas = csvRow({"--shape", "angle", "B=100", "H=100", "s=10", "E=210000", "rho=7.85",
                                 "--case", "3", "L=1000", "F=2000", "--precision", "8"});
    for (const char *window : {"area", "mass", "I", "W", "deflection", "moment", "stress", "strain"})
        EXPECT_EQ(r.cell.at(window), formulas.cell.at(window)) << window;
    EXPECT_EQ(formulas.cell.at("check_geometry"), "formulas");
    EXPECT_EQ(formulas.cell.at("deflection_r"), "");
}

// A ratio just over 1 never reads as 1 or less, however few places are asked for.
TEST(RealSection, AUtilisationJustOverOneReadsOverOne)
{
    const Row exact = csvRow({"--shape", "rod", "--case", "1", "--precision", "15"});
    const double stress = number(exact, "stress_max");
    char fy[40];
    std::snprintf(fy, sizeof fy, "fy=%.17g", stress / 1.0000001);
    const Row r = csvRow({"--shape", "rod", "--case", "1", fy, "--precision", "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.cell.at("verdict"), "fails");
    EXPECT_GT(number(r, "utilisation"), 1) << r.cell.at("utilisation");
}

// In a batch a shape column over --profile is refused, never silently the profile's.
TEST(RealSection, ABatchShapeCellOverAProfileIsRefused)
{
    const CalcRun run = runCalc({"--batch", "-", "--profile", "IPE 200"}, "shape\ni\n");
    EXPECT_NE(run.status, 0);
    EXPECT_NE((run.out + run.err).find("both name the section"), std::string::npos) << run.out << run.err;
}

// Every row has every column and every JSON object every key, null where it does not apply.
TEST(Columns, EveryRowHasTheProfileColumns)
{
    const char *keys[] = {"profile", "material", "A_r",          "A_r_diff",       "I_r",        "I_r_diff",
                          "W_r",     "W_r_diff", "deflection_r", "check_geometry", "overridden", "warning"};
    const Row plain = csvRow({"--shape", "rod"});
    for (const char *k : keys)
        EXPECT_TRUE(plain.cell.count(k)) << k;
    const CalcRun json = runCalc({"--shape", "rod", "--format", "json"});
    for (const char *k : keys)
        EXPECT_NE(json.out.find("\"" + std::string(k) + "\":"), std::string::npos) << k;
    EXPECT_NE(json.out.find("\"A_r\":null"), std::string::npos) << json.out;
    const CalcRun text = runCalc({"--profile", "IPE 200", "s=10", "--case", "1"});
    for (const char *k : {"profile", "material", "A_r", "deflection_r", "check_geometry", "overridden"})
        EXPECT_NE(text.out.find("\n" + std::string(k) + " "), std::string::npos) << k << text.out;
    EXPECT_EQ(text.out.find("\nwarning"), std::string::npos) << text.out;
}

} // namespace
} // namespace kurvex::test
