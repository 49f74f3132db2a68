// SPDX-License-Identifier: MIT
// The design of a steel beam (--design) through the engine: the loads' actions from the
// command line and JSON, the checks against hand results, the segments between restraints,
// the lightest section, and every bad input as that beam's error or "not covered".
#include "CommandLineBeam.h"
#include "RunCalc.h"
#include "TwoSpanDesign.h"
#include "cli/Options.h"
#include "engine/Beams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kurvex::test {
namespace {

using engine::DesignRecord;

// A beam as the command line gives it, designed in-process.
struct Designed : CommandLineBeam {
    using CommandLineBeam::CommandLineBeam;
    const DesignRecord &d() const { return result.designRecord; }
};

std::vector<std::string> simple(std::vector<std::string> more)
{
    std::vector<std::string> a = {"--support", "0:pin", "--support", "6000:pin", "L=6000", "--design"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// IPE 300 in S235 (EN 10365: W_pl = 628.4 cm³, A_v,z = 25.68 cm², I_y = 8356 cm⁴), simply
// supported over 6 m, g = 8 kN/m and q = 10 kN/m, the flange held: by hand
// q_Ed = 1.35·8 + 1.5·10 = 25.8 N/mm, M_Ed = q L²/8 = 116100 Nm, V_Ed = q L/2 = 77400 N,
// w = 5 (8 + 10) L⁴ / (384 E I) under the characteristic combination.
TEST(DesignChecks, SimplySupportedAgainstHandResults)
{
    const Designed r(simple({"--profile", "IPE 300", "--load", "udl:0:6000:8000@G", "--load",
                             "udl:0:6000:10000@Q", "--restraint", "continuous", "limit=250"}));
    ASSERT_EQ(r.result.error, "");
    const DesignRecord &d = r.d();
    EXPECT_EQ(d.sectionClass, 1);
    EXPECT_EQ(d.fy, 235);
    EXPECT_NEAR(d.mEdMax, 116100, 1e-6);
    EXPECT_NEAR(d.xMEdMax, 3000, 1e-6);
    EXPECT_NEAR(d.vEd, 77400, 1e-6);
    EXPECT_NEAR(*d.mcRd, 628.4e3 * 235 / 1000, 0.001 * 628.4e3 * 235 / 1000);
    EXPECT_NEAR(*d.uBending, 116100 / (628.4e3 * 0.235), 0.001);
    EXPECT_NEAR(*d.uShear, 77400 / (2568 * 235 / std::sqrt(3.0)), 0.001);
    EXPECT_FALSE(d.uBendingShear); // V_Ed is far below half of V_pl,Rd
    EXPECT_FALSE(d.uLtb);
    EXPECT_TRUE(d.ltbContinuous);
    const double w = 5 * 18.0 * std::pow(6000.0, 4) / (384 * 210000 * 8356e4);
    EXPECT_NEAR(*d.uDeflection, w / (6000.0 / 250), 0.002);
    EXPECT_EQ(d.verdict, "ok");
    EXPECT_NEAR(*d.uMax, std::max({*d.uBending, *d.uShear, *d.uDeflection}), 1e-12);
    EXPECT_EQ(d.governing.substr(0, 7), "bending");
}

// Two equal spans, g on both and q patterned: the largest sagging moment has q on span 1
// alone (R0 = 3 g L/8 + 7 q L/16, M = R0²/(2 (g + q))), the hogging one q on both (qL²/8).
// Self-weight is permanent and adds to g.
TEST(DesignChecks, TwoSpanPatternWithSelfWeight)
{
    const Designed r({"--profile", "HEB 300", "--support", "0:pin", "--support", "6000:pin", "--support",
                      "12000:pin", "L=12000", "--design", "--load", "udl:0:12000:10000@G", "--load",
                      "udl:0:12000:20000@Q:B", "--self-weight", "--restraint", "continuous"});
    ASSERT_EQ(r.result.error, "");
    const double sw = 7.85 * 14910 * 9.81e-3; // HEB 300: A = 149.1 cm², N/m
    const double g = 1.35 * (10000 + sw) / 1000, q = 1.5 * 20000 / 1000, L = 6000;
    const double r0 = 3 * g * L / 8 + 7 * q * L / 16;
    EXPECT_NEAR(r.d().mEdMax, r0 * r0 / (2 * (g + q)) / 1000, 0.002 * r.d().mEdMax);
    EXPECT_NEAR(r.d().mEdMin, -(g + q) * L * L / 8 / 1000, 0.002 * std::abs(r.d().mEdMin));
    EXPECT_EQ(r.d().mMaxCombination, "ULS 6.10, Q:B leading, Q:B on span 1");
    EXPECT_EQ(r.d().mMinCombination, "ULS 6.10, Q:B leading, Q:B on spans 1 and 2");
}

// The published example: IPE 450 in S355, a segment of 1.7 m under a uniform moment gives
// M_cr = 2733 kNm, λ̄LT = 0.470, curve c, χ_LT = 0.961 (kc = 1, so f = 1).
TEST(DesignLtb, PublishedIpe450UnderUniformMoment)
{
    const Designed r({"--profile", "IPE 450", "--material", "S355", "--support", "0:pin", "--support",
                      "1700:pin", "L=1700", "--design", "--load", "moment:0:400000@G", "--load",
                      "moment:1700:-400000@G"});
    ASSERT_EQ(r.result.error, "");
    ASSERT_EQ(r.d().segments.size(), 1u);
    const engine::DesignSegment &s = r.d().segments[0];
    EXPECT_NEAR(s.mEd, 1.35 * 400000, 1e-6);
    EXPECT_NEAR(s.mcr / 1e3, 2733, 0.5);
    EXPECT_NEAR(s.lambda, 0.470, 0.0005);
    EXPECT_EQ(s.curve, 'c');
    EXPECT_NEAR(s.chi, 0.961, 0.0005);
    EXPECT_NEAR(s.c1, 1.0, 1e-5); // over the closed form: the mesh is 2e-6 stiffer
    EXPECT_EQ(s.kcFrom, "uniform moment");
    EXPECT_NEAR(s.chiMod, s.chi, 1e-12);
    EXPECT_NEAR(s.u, s.mEd / s.mbRd, 1e-12);
}

// A mid-span restraint halves the segments; a point load at mid-span and the centroid gives
// C1 ≈ 1.35–1.37, and the load on the top flange a lower M_cr than at the centroid.
TEST(DesignLtb, SegmentsLoadLevelAndC1)
{
    auto run = [](std::vector<std::string> more) {
        std::vector<std::string> a = {"--profile", "IPE 300", "--load", "point:3000:40000@Q"};
        a.insert(a.end(), more.begin(), more.end());
        return Designed(simple(a));
    };
    const Designed top = run({}), centroid = run({"--load-level", "centroid"}),
                   bottom = run({"--load-level", "bottom"}), held = run({"--restraint", "3000"});
    for (const Designed *d : {&top, &centroid, &bottom, &held})
        ASSERT_EQ(d->result.error, "");
    ASSERT_EQ(top.d().segments.size(), 1u);
    EXPECT_NEAR(centroid.d().segments[0].c1, 1.36, 0.015);
    EXPECT_NEAR(top.d().segments[0].c1, centroid.d().segments[0].c1, 1e-9); // C1 is at the centroid
    EXPECT_LT(top.d().segments[0].mcr, centroid.d().segments[0].mcr);
    EXPECT_GT(bottom.d().segments[0].mcr, centroid.d().segments[0].mcr);
    EXPECT_LT(top.d().segments[0].chiMod, 1);
    ASSERT_EQ(held.d().segments.size(), 2u);
    EXPECT_EQ(held.d().segments[0].x2, 3000);
    EXPECT_EQ(held.d().segments[1].x1, 3000);
    EXPECT_GT(held.d().segments[0].mcr, top.d().segments[0].mcr);
    EXPECT_EQ(*top.d().uLtb, top.d().segments[0].u);
}

// A short, heavily loaded HEA 200 (V_pl,Rd about 245 kN): V_Ed > 0.5 V_pl,Rd left of the
// load, so 6.2.8 applies there with M and V of the same x, largest under the load.
TEST(DesignChecks, BendingAndShearWhereTheShearIsHigh)
{
    const Designed r({"--profile", "HEA 200", "--support", "0:pin", "--support", "1200:pin", "L=1200",
                      "--design", "--load", "point:300:200000@G", "--restraint", "continuous"});
    ASSERT_EQ(r.result.error, "");
    const DesignRecord &d = r.d();
    ASSERT_TRUE(d.uBendingShear);
    EXPECT_GT(d.vEd, 0.5 * *d.vcRd);
    // At x = 300 from the left the reaction's shear 0.75·1.35·330 kN meets the largest M.
    EXPECT_NEAR(d.xBendingShear, 300, 1e-6);
    const double v = 0.75 * 1.35 * 200000, m = v * 0.3;
    const double rho = std::pow(2 * v / *d.vcRd - 1, 2);
    EXPECT_GT(*d.uBendingShear, m / *d.mcRd); // the reduction counts
    EXPECT_LT(*d.uBendingShear, m / (*d.mcRd * (1 - rho)));
}

// --select: IPE in S235 over 5 m with g = q = 5 kN/m, the flange held: M_Ed = (6.75 + 7.5)·25/8
// kNm = 44.53 kNm needs W_pl ≥ 189.5 cm³: IPE 180 (166.4 cm³) fails, IPE 200 (220.6 cm³) passes.
TEST(DesignSelect, LightestIpeOfAHandCheckedBeam)
{
    const Designed r({"--select", "IPE", "--support", "0:pin", "--support", "5000:pin", "L=5000", "--design",
                      "--load", "udl:0:5000:5000@G", "--load", "udl:0:5000:5000@Q", "--restraint",
                      "continuous"});
    ASSERT_EQ(r.result.error, "");
    EXPECT_EQ(r.d().selected, "IPE 200");
    EXPECT_EQ(r.d().section, "IPE 200");
    EXPECT_EQ(r.d().nextLighter, "IPE 180");
    ASSERT_TRUE(r.d().nextLighterUMax);
    EXPECT_NEAR(*r.d().nextLighterUMax, 44531.25 / (166.4 * 235), 0.003);
    EXPECT_EQ(r.d().nextLighterGoverning.substr(0, 7), "bending");
    EXPECT_EQ(r.d().candidates, 7); // IPE 80 to IPE 200
    EXPECT_EQ(r.result.verdict, "ok");

    const Designed none({"--select", "IPE", "--support", "0:pin", "--support", "5000:pin", "L=5000",
                         "--design", "--load", "udl:0:5000:900000@G", "--restraint", "continuous"});
    EXPECT_EQ(none.result.error.substr(0, 43), "no section of IPE passes (18 designed); the");
    EXPECT_NE(none.result.error.find("IPE 600"), std::string::npos);
}

// Every bad input of the design: the beam's error in plain words (exit 1), or a usage
// error for an option given without --design (exit 2).
struct BadInput {
    std::vector<std::string> args;
    int status;
    std::string message;
};

class DesignBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(DesignBadInput, IsNamedAndFails)
{
    std::vector<std::string> args = {"--support", "0:pin",    "--support", "6000:pin",
                                     "L=6000",    "--format", "json"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const CalcRun run = runCalc(args);
    EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
    EXPECT_NE((run.out + run.err).find(GetParam().message), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.out.find("\"verdict\":\"ok\""), std::string::npos);
}

const std::vector<std::string> kIpe = {"--profile", "IPE 300", "--load", "udl:0:6000:8000@G"};
std::vector<std::string> ipe(std::vector<std::string> more)
{
    std::vector<std::string> a = kIpe;
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, DesignBadInput,
    ::testing::Values(
        BadInput{
            {"--profile", "IPE 300", "--load", "udl:0:6000:8000@X", "--design"}, 1, "unknown action 'X'"},
        BadInput{{"--profile", "IPE 300", "--load", "udl:0:6000:8000@Q:Z", "--design"}, 1, "'Q:Z'"},
        BadInput{
            {"--profile", "IPE 300", "--load", "udl:0:6000:8000", "--design"}, 1, "load 1 has no action"},
        BadInput{ipe({"--design", "--material", "C24"}), 1, "softwood C24 is not covered yet"},
        BadInput{ipe({"--design", "--material", "EN-AW-6082-T6"}), 1, "is not covered yet"},
        BadInput{ipe({"--design", "--material", "1.4301"}), 1, "is not covered yet"},
        BadInput{ipe({"--design", "--restraint", "7000"}), 1, "outside the beam"},
        BadInput{ipe({"--design", "--restraint", "-1"}), 1, "outside the beam"},
        BadInput{ipe({"--design", "--load-level", "middle"}), 1, "unknown load level 'middle'"},
        BadInput{ipe({"--design", "--annex", "FR"}), 1, "unknown annex 'FR' (EN, DE or UK)"},
        BadInput{ipe({"--design", "--combination", "6.11"}), 1, "unknown combination '6.11'"},
        BadInput{{"--load", "udl:0:6000:8000@G", "--design", "--select", "IPX"}, 1, "did you mean IPE?"},
        BadInput{ipe({"--design", "fy=300"}), 1, "fy does not apply with --design"},
        BadInput{ipe({"--design", "H=400"}), 1, "with H given over its catalogue dimensions is not covered"},
        BadInput{{"--profile", "L100x10", "--load", "udl:0:6000:8000@G", "--design"}, 1, "is not covered"},
        // A welded I with a web of c/t = 248: class 4, not covered, never ok.
        BadInput{{"--shape", "i", "B=300", "H=1000", "s=20", "t=4", "--material", "S235", "--load",
                  "udl:0:6000:8000@G", "--design", "--restraint", "continuous"},
                 1,
                 "\"verdict\":\"not covered\""},
        BadInput{ipe({"--annex", "DE"}), 2, "--annex applies only with --design"},
        BadInput{ipe({"--restraint", "3000"}), 2, "--restraint applies only with --design"},
        BadInput{{"--load", "udl:0:6000:8000@G", "--profile", "IPE 300", "--design", "--select", "IPE"},
                 2,
                 "--select picks the section"}));

TEST(DesignInputs, ActionsAreIgnoredWithoutDesign)
{
    const std::vector<std::string> beam = {"--profile", "IPE 300", "--support", "0:pin", "--support",
                                           "6000:pin",  "L=6000",  "--format",  "json"};
    std::vector<std::string> with = beam, without = beam;
    for (const char *l : {"udl:0:6000:8000", "point:2000:5000"}) {
        without.insert(without.end(), {"--load", l});
        with.insert(with.end(), {"--load", std::string(l) + "@Q:C"});
    }
    const CalcRun a = runCalc(with), b = runCalc(without);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
}

// A JSON line names the action and category of a load and the design's options as keys.
TEST(DesignInputs, JsonLinesLikeTheCommandLine)
{
    const std::string line =
        R"({"id":"a","profile":"IPE 300","material":"S355","L":11000,"self_weight":true,"limit":300,)"
        R"("supports":[{"x":0},{"x":6000},{"x":11000}],"restraints":[3000],)"
        R"("loads":[{"type":"udl","x1":0,"x2":11000,"q":8000,"action":"G"},)"
        R"({"type":"udl","x1":0,"x2":11000,"q":6000,"action":"Q","category":"B"},)"
        R"({"type":"point","x":3000,"F":12000,"action":"S"}]})";
    const CalcRun json = runCalc({"--beams", "-", "--design"}, line + "\n");
    const CalcRun cli = runCalc({"--profile",
                                 "IPE 300",
                                 "--material",
                                 "S355",
                                 "L=11000",
                                 "--self-weight",
                                 "limit=300",
                                 "--support",
                                 "0:pin",
                                 "--support",
                                 "6000:pin",
                                 "--support",
                                 "11000:pin",
                                 "--restraint",
                                 "3000",
                                 "--load",
                                 "udl:0:11000:8000@G",
                                 "--load",
                                 "udl:0:11000:6000@Q:B",
                                 "--load",
                                 "point:3000:12000@S",
                                 "--design",
                                 "--format",
                                 "json"});
    EXPECT_EQ(json.status, 0) << json.out;
    EXPECT_EQ(json.out.substr(json.out.find(",\"shape\"")), cli.out.substr(cli.out.find(",\"shape\"")));
    EXPECT_NE(json.out.find("\"segments\":[{\"x1\":0,\"x2\":3000,"), std::string::npos);

    for (const auto &[bad, message] :
         {std::pair{R"("action":"G","category":"B")", "a category applies to an imposed load"},
          std::pair{R"("action":"Q","category":"K")", "unknown category 'K'"},
          std::pair{R"("action":"X","category":"B")", "unknown action 'X'"},
          std::pair{R"("actoin":"G")", R"(did you mean \"action\")"}}) {
        const std::string l = R"({"profile":"IPE 300","L":6000,"supports":[{"x":0},{"x":6000}],)"
                              R"("loads":[{"type":"udl","x1":0,"x2":6000,"q":8000,)" +
                              std::string(bad) + "}]}";
        const CalcRun run = runCalc({"--beams", "-", "--design"}, l + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
    }
    const CalcRun options = runCalc({"--beams", "-"}, R"({"profile":"IPE 300","L":6000,"annex":"UK",)"
                                                      R"("supports":[{"x":0},{"x":6000}],"loads":[]})"
                                                      "\n");
    EXPECT_NE(options.out.find("annex applies only with design"), std::string::npos) << options.out;

    // A JSON line's errors name its keys, not the command line's options.
    for (const auto &[more, message] :
         {std::pair{R"("design":true,"restraints":"everywhere")", "restraints: 'everywhere' is not a number"},
          std::pair{R"("design":true,"fy":300)", "fy does not apply with design:"},
          std::pair{R"("design":true,"material":"C24")", "design covers structural steel"}}) {
        const CalcRun run =
            runCalc({"--beams", "-"}, R"({"profile":"IPE 300","L":6000,)" + std::string(more) +
                                          R"(,"supports":[{"x":0},{"x":6000}],)"
                                          R"("loads":[{"type":"udl","x1":0,"x2":6000,"q":8000,)"
                                          R"("action":"G"}]})"
                                          "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("--"), std::string::npos) << run.out;
    }
}

} // namespace
} // namespace kurvex::test
