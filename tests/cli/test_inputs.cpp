// SPDX-License-Identifier: MIT
// The one validator as each front end of kurvex-calc meets it: an unknown name anywhere,
// an input the chosen model does not use, two sources for one thing and what a beam on
// supports lacks are errors that name the input; what is right passes.
#include <gtest/gtest.h>

#include "RunCalc.h"
#include "engine/Inputs.h"

#include <string>
#include <vector>

namespace kurvex::test {
namespace {

// One row of the table: the arguments and standard input given to kurvex-calc, the exit status
// expected, and a text that must appear on standard error or standard output; an empty message
// means the run must show no error at all.
struct InputCase {
    const char *name;
    std::vector<std::string> args;
    std::string input; // standard input: a CSV batch or JSON lines
    // Compared exactly with the run's exit status; the cases expect 0 where everything passes, and
    // 1 or 2 where an input is refused.
    int status;
    std::string message; // on standard error (usage) or in the output (the row's error)
};

// GoogleTest calls this to print a parameter in a failure report, so a failing case shows its name
// field rather than raw bytes; the instantiations give no name generator, so the test names
// themselves are only indices.
void PrintTo(const InputCase &c, std::ostream *os)
{
    *os << c.name;
}

// Holds no state; every case comes from the three instantiations below, CommandLine, Csv and
// JsonLines, which share this one test body.
class Inputs : public ::testing::TestWithParam<InputCase> {};

TEST_P(Inputs, AreCheckedOnce)
{
    const InputCase &c = GetParam();
    // Runs the program once per case with the case's arguments, and its text on standard input,
    // which may be empty.
    const CalcRun run = runCalc(c.args, c.input);
    // Both streams are printed on a mismatch, since a usage error lands in err and a row's error
    // in out.
    EXPECT_EQ(run.status, c.status) << run.err << run.out;
    if (c.message.empty()) {
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.find("error\":\"l"), std::string::npos) << run.out;
    } else {
        // The two streams are joined so that one search covers both the usage errors on standard
        // error and the row errors written into the output.
        EXPECT_NE((run.err + run.out).find(c.message), std::string::npos) << run.err << run.out;
    }
}

// A beam on supports that needs nothing more, as arguments and as a JSON line's start.
const std::vector<std::string> kBeam = {"--shape", "i",      "H=80",      "B=80",  "s=8",       "t=4",
                                        "E=25000", "L=3000", "--support", "0:pin", "--support", "3000:pin"};
// Returns a copy of kBeam with the extra arguments after it, leaving kBeam untouched;
// beam({"q=5"}) gives the twelve base arguments followed by q=5, so extra inputs always come after
// the two pin supports.
std::vector<std::string> beam(std::vector<std::string> more)
{
    std::vector<std::string> all = kBeam;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}
// The opening of a JSON object for the same beam as kBeam, ending on purpose in a comma; line()
// supplies the remaining members and the closing brace.
const std::string kJson = R"({"shape":"i","H":80,"B":80,"s":8,"t":4,"E":25000,"L":3000,)";
// Two supports with no type; the k_on_a_pin case shows that such a support is checked as a pin,
// with the keys x, kr and settle.
const std::string kSupports = R"("supports":[{"x":0},{"x":3000}])";
// Closes kJson into one JSON line with its newline: line(kSupports) is the whole beam with its two
// supports. members must not be empty, or the object would end in ",}".
std::string line(const std::string &members)
{
    return kJson + members + "}\n";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(CommandLine, Inputs, ::testing::Values(
    InputCase{"beam_as_given", beam({"--load", "udl:0:3000:100"}), "", 0, ""},
    InputCase{"typo_in_a_value_name", {"--shape", "rod", "Dx=3"}, "", 2, "unknown value name 'Dx' in 'Dx=3'; did you mean D?"},
    InputCase{"typo_names_the_option", {"--shape", "rod", "shaep=3"}, "", 2, "did you mean --shape?"},
    InputCase{"q_on_a_beam", beam({"q=5"}), "", 2, "q applies to the load cases; a beam on supports takes its loads from --load"},
    InputCase{"F_on_a_beam", beam({"F=5"}), "", 2, "F applies to the load cases"},
    InputCase{"beam_without_L", {"--shape", "i", "H=80", "B=80", "s=8", "t=4", "E=25000", "--support", "0:fixed"}, "", 2, "needs its length L"},
    InputCase{"beam_of_zero_length", {"--shape", "rod", "D=10", "E=25000", "L=0", "--support", "0:fixed"}, "", 1, "L (0 mm) must be greater than zero"},
    InputCase{"beam_without_E", {"--shape", "rod", "D=10", "L=1000", "--support", "0:fixed"}, "", 2, "needs its modulus E (MPa) or a material (--material)"},
    InputCase{"beam_without_dimensions", {"--shape", "i", "H=80", "E=25000", "L=1000", "--support", "0:fixed"}, "", 2, "the shape i needs its dimensions H, B, s, t (missing: B, s, t)"},
    InputCase{"self_weight_without_rho", beam({"--self-weight"}), "", 2, "--self-weight needs the density rho"},
    InputCase{"self_weight_of_a_material", beam({"--self-weight", "--material", "S235"}), "", 0, ""},
    InputCase{"shear_without_G", beam({"--shear-deformation"}), "", 2, "--shear-deformation needs the shear modulus G (MPa) or Poisson's ratio nu"},
    InputCase{"shear_with_zero_G", beam({"--shear-deformation", "G=0"}), "", 2, "G (0 MPa) must be greater than zero"},
    InputCase{"nu_too_large", beam({"--shear-deformation", "nu=0.6"}), "", 2, "nu (0.6) is outside -1 < nu <= 0.5"},
    InputCase{"nu_minus_one", beam({"--shear-deformation", "nu=-1"}), "", 2, "nu (-1) is outside"},
    InputCase{"G_and_nu", beam({"--shear-deformation", "G=80000", "nu=0.3"}), "", 2, "G and nu both give the shear modulus"},
    InputCase{"G_without_shear", beam({"G=80000"}), "", 2, "G applies only with --shear-deformation"},
    InputCase{"self_weight_on_a_case", {"--shape", "rod", "--case", "2", "--self-weight"}, "", 2, "--self-weight applies to a beam on supports"},
    InputCase{"shear_on_a_case", {"--shape", "rod", "--case", "2", "--shear-deformation"}, "", 2, "--shear-deformation applies to a beam on supports"},
    InputCase{"nu_on_a_case", {"--shape", "rod", "--case", "2", "nu=0.3"}, "", 2, "nu applies to a beam on supports"},
    InputCase{"beams_and_supports", {"--beams", "-", "--support", "0:pin"}, "", 2, "--beams reads each beam's supports, loads and hinges from its line"},
    InputCase{"beams_and_loads", {"--beams", "-", "--load", "point:5:5"}, "", 2, "--beams reads each beam's"},
    InputCase{"shape_and_profile", {"--shape", "rod", "--profile", "IPE 200"}, "", 2, "both name the section"},
    InputCase{"unused_dimension_of_a_profile", {"--profile", "UPN 200", "--case", "2", "t=10"}, "", 1, "t is not a dimension of UPN 200 (its dimensions: H, h, B, s)"},
    InputCase{"unused_dimension_of_a_shape", {"--shape", "rod", "B=10"}, "", 1, "B is not a dimension of the shape rod (its dimensions: D)"},
    InputCase{"q_on_a_point_load_case", {"--shape", "rod", "--case", "1", "q=5"}, "", 1, "q is not used by load case 1, which takes F"},
    InputCase{"F_on_an_even_load_case", {"--shape", "rod", "--case", "4", "F=5"}, "", 1, "F is not used by load case 4, which takes q"},
    InputCase{"load_without_a_case", {"--shape", "rod", "q=5"}, "", 1, "q applies to load cases 2 and 4"},
    InputCase{"check_without_a_case", {"--shape", "rod", "limit=300"}, "", 1, "limit applies to the check of a load case or a beam"},
    InputCase{"web_thicker_than_high", {"--shape", "h", "H=40", "B=265", "s=73", "t=355"}, "", 1, "t (355 mm) is larger than H (40 mm): the web is thicker than the section is high"},
    InputCase{"unknown_kr_field", beam({"--support", "1500:pin:k=5"}), "", 2, "'k=5' is not kr=KR (Nm/rad) or settle=MM"},
    InputCase{"side_of_a_moment", beam({"--hinge", "1000", "--support", "2000:pin", "--load", "moment:1000:50"}), "", 1, "say on which side of the hinge it acts (left or right)"},
    InputCase{"side_given", beam({"--hinge", "1000", "--support", "2000:pin", "--load", "moment:1000:50:left"}), "", 0, ""}));

// Each case reads a CSV batch from standard input: a header of column names, then one row per
// calculation. In unused_cell_is_the_rows_error the empty B cell of row a counts as not given, so
// only row b fails. In defaults_count_as_given, --case 1 and F=100 from the command line act for
// every row, and the row's own case 2, which takes q, makes that F an error.
INSTANTIATE_TEST_SUITE_P(Csv, Inputs, ::testing::Values(
    InputCase{"typo_in_a_column", {"--batch", "-"}, "shape,Dx\nrod,5\n", 2, "unknown column; did you mean D?"},
    InputCase{"shape_and_profile_cells", {"--batch", "-"}, "shape,profile\nrod,IPE 200\n", 1, "both name the section"},
    InputCase{"unused_cell_is_the_rows_error", {"--batch", "-"}, "id,shape,case,D,B,q\na,rod,2,10,,5\nb,rod,2,10,4,5\n", 1, "B is not a dimension of the shape rod"},
    InputCase{"defaults_count_as_given", {"--batch", "-", "--case", "1", "F=100"}, "shape,case,q\nrod,2,5\n", 1, "F is not used by load case 2, which takes q"}));

// Each case feeds JSON lines to --beams, one beam object per line. The expected messages carry \"
// because they are searched for in the output, where the error text sits inside a JSON string with
// its quotes escaped. A wrong key near a known one gets a suggestion; "kind" is near none, so it
// gets the list of known keys instead.
INSTANTIATE_TEST_SUITE_P(JsonLines, Inputs, ::testing::Values(
    InputCase{"beam_as_given", {"--beams", "-"}, line(kSupports), 0, ""},
    InputCase{"typo_in_a_support", {"--beams", "-"}, line(R"("supports":[{"x":0,"typ":"fixed"}])"), 1, R"(line 1: unknown key \"typ\" in support 1; did you mean \"type\"?)"},
    InputCase{"typo_at_the_top", {"--beams", "-"}, line(R"("suports":[{"x":0}])"), 1, R"(unknown key \"suports\"; did you mean \"supports\"?)"},
    InputCase{"far_from_any_key", {"--beams", "-"}, line(kSupports + R"(,"loads":[{"kind":"udl"}])"), 1, R"(unknown key \"kind\" in load 1 (known: type, x, x1, x2, F, q, q1, q2, M, side, action, category))"},
    InputCase{"q2_on_a_udl", {"--beams", "-"}, line(kSupports + R"(,"loads":[{"type":"udl","x1":0,"x2":5,"q":1,"q2":3}])"), 1, "q2 does not apply to load 1 (udl: x1, x2, q)"},
    InputCase{"k_on_a_pin", {"--beams", "-"}, line(R"("supports":[{"x":0,"k":5},{"x":3000}])"), 1, "k does not apply to support 1 (pin: x, kr, settle)"},
    InputCase{"q_at_the_top", {"--beams", "-"}, line(kSupports + R"(,"q":5)"), 1, "q applies to the load cases; a beam on supports takes its loads from loads"},
    InputCase{"case_at_the_top", {"--beams", "-"}, line(kSupports + R"(,"case":2)"), 1, "case applies to the load cases; a beam on supports has none"},
    InputCase{"number_beyond_a_double", {"--beams", "-"}, line(kSupports + R"(,"E":1e400)"), 1, "E: 1e400 is beyond the range of a double"},
    InputCase{"settle_on_a_clamp", {"--beams", "-"}, line(R"("supports":[{"x":0,"type":"fixed","settle":5}])"), 0, ""},
    InputCase{"kr_on_a_clamp", {"--beams", "-"}, line(R"("supports":[{"x":0,"type":"fixed","kr":5}])"), 1, "kr does not apply to support 1 (fixed: x, settle)"},
    InputCase{"side_not_a_side", {"--beams", "-"}, line(kSupports + R"(,"hinges":[1000],"loads":[{"type":"moment","x":1000,"M":5,"side":"up"}])"), 1, "side is not left or right"},
    InputCase{"no_window_defaults", {"--beams", "-"}, R"({"shape":"rod","D":10,"supports":[{"x":0,"type":"fixed"}]})" "\n", 1, "needs its length L"}));
// clang-format on

// The suggestion is for a slip of the hand, not a guess across the table.
TEST(ClosestName, SlipsAndCaseButNotStrangers)
{
    using engine::closestInput;
    // Two swapped letters are a slip that gets corrected.
    EXPECT_EQ(closestInput("shaep"), "shape");
    // Only the case differs; the suggestion is the input's own spelling.
    EXPECT_EQ(closestInput("Shape"), "shape");
    // A hyphen where the input name has an underscore still finds that input.
    EXPECT_EQ(closestInput("self-weight"), "self_weight");
    // A single letter in the wrong case maps to the one-letter input.
    EXPECT_EQ(closestInput("l"), "L");
    // Words for the one-letter inputs, before an option that is as near by letters.
    EXPECT_EQ(closestInput("Lengt"), "L");
    // By letters, "length" is several edits from "L", so this match does not come from nearness of
    // spelling; "densty" reaches rho in the same way.
    EXPECT_EQ(closestInput("length"), "L");
    EXPECT_EQ(closestInput("densty"), "rho");
    // Words with no near input give an empty string rather than a distant guess; "kind" is the
    // same unknown key that far_from_any_key answers with the list of known keys.
    EXPECT_EQ(closestInput("lang"), "");
    EXPECT_EQ(closestInput("colour"), "");
    EXPECT_EQ(closestInput("kind"), "");
}

} // namespace
} // namespace kurvex::test
