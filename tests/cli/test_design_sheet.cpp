// SPDX-License-Identifier: MIT
// The design page of the calculation sheet as content: which checks it shows, with which
// numbers and words, for beams designed in-process from command-line arguments. Every
// number put in is compared with the record's JSON, the way a checker reads both.
#include "CommandLineBeam.h"
#include "TwoSpanDesign.h"
#include "cli/Options.h"
#include "engine/Beams.h"
#include "engine/SheetBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace kurvex::test {
namespace {

struct DesignedSheet : CommandLineBeam {
    SheetContent sheet;
    std::string json; // the design's keys as --format json writes them

    DesignedSheet(std::vector<std::string> a, bool german) : CommandLineBeam(std::move(a))
    {
        sheet = engine::buildBeamSheet(in, result, german, "2026-01-01", "test");
        json = engine::designJson(result.designRecord, in.row.precision);
    }

    const SheetDesign &design() const { return *sheet.design; }
    // A key's value in the JSON as the sheet writes it: the minus sign, German comma.
    std::string value(const std::string &key, std::size_t nth = 0) const
    {
        // The nth "key": whose value is a number (found without std::regex, whose internals
        // GCC 12 warns of under the sanitizers).
        const std::string name = "\"" + key + "\":";
        std::size_t found = 0;
        for (std::size_t at = json.find(name); at != std::string::npos; at = json.find(name, at + 1)) {
            const std::size_t start = at + name.size();
            std::size_t end = start + (start < json.size() && json[start] == '-');
            while (end < json.size() &&
                   (std::isdigit(static_cast<unsigned char>(json[end])) || json[end] == '.'))
                ++end;
            if (end > start + (json[start] == '-') && found++ == nth)
                return typeset(json.substr(start, end - start));
        }
        ADD_FAILURE() << key << " #" << nth << " in " << json;
        return "?";
    }
    std::string typeset(std::string t) const
    {
        if (sheet.german)
            std::replace(t.begin(), t.end(), '.', ',');
        if (!t.empty() && t[0] == '-')
            t.replace(0, 1, "−");
        return t;
    }
    // The check whose title names the clause.
    const SheetCheck *check(const std::string &clause) const
    {
        for (const SheetCheck &c : design().checks)
            if (c.title.find(clause) != std::string::npos)
                return &c;
        return nullptr;
    }
    static std::string all(const SheetCheck &c)
    {
        std::string t = c.title + "\n" + c.statusText;
        for (const std::string &f : c.formulas)
            t += "\n" + f;
        return t;
    }
};

bool has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

class TwoSpans : public testing::TestWithParam<bool> {};

TEST_P(TwoSpans, EveryCheckWithTheRecordsNumbers)
{
    const bool german = GetParam();
    const DesignedSheet r(twoSpanDesign(), german);
    ASSERT_EQ(r.result.error, "");
    ASSERT_TRUE(r.sheet.design);
    const SheetDesign &d = r.design();
    EXPECT_TRUE(has(d.title, "IPE 300") && has(d.title, "S355")) << d.title;

    // Every check, in the record's order, each with its clause.
    std::vector<std::string> clauses;
    for (const SheetCheck &c : d.checks)
        for (const char *clause : {"5.5", "6.2.5", "6.2.6", "6.2.8", "6.3.2", "7.2"})
            if (has(c.title, clause))
                clauses.push_back(clause);
    EXPECT_EQ(clauses, (std::vector<std::string>{"5.5", "6.2.5", "6.2.6", "6.2.8", "6.3.2", "7.2"}));

    const SheetCheck *bending = r.check("6.2.5");
    ASSERT_NE(bending, nullptr);
    const std::string b = DesignedSheet::all(*bending);
    EXPECT_TRUE(has(b, "W_pl·fy/γM0")) << b; // class 1
    EXPECT_TRUE(has(b, "= " + r.value("M_c_Rd") + " Nm")) << b;
    EXPECT_TRUE(has(b, "u = M_Ed/M_c,Rd = " + r.value("M_Ed_min").substr(3) + " / " + r.value("M_c_Rd") +
                           " = " + r.value("u_bending")))
        << b; // |M_Ed,min| governs: the hogging moment over the middle support
    EXPECT_EQ(bending->status, "ok");

    const std::string shear = DesignedSheet::all(*r.check("6.2.6"));
    EXPECT_TRUE(has(shear, "= " + r.value("V_c_Rd") + " N")) << shear;
    EXPECT_TRUE(has(shear, r.value("V_Ed") + " / " + r.value("V_c_Rd") + " = " + r.value("u_shear")))
        << shear;
    // u_bending_shear is null: 6.2.8 says why it is not needed, and judges nothing.
    const SheetCheck *interaction = r.check("6.2.8");
    EXPECT_EQ(interaction->status, "");
    EXPECT_TRUE(has(DesignedSheet::all(*interaction), german ? "nicht nötig" : "not needed"));

    // The segments, one row each, the numbers of the JSON's segments.
    const SheetCheck *ltb = r.check("6.3.2");
    ASSERT_NE(ltb, nullptr);
    ASSERT_EQ(ltb->table.rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::vector<std::string> &row = ltb->table.rows[i];
        EXPECT_EQ(row[2], r.value("M_Ed", i));
        EXPECT_EQ(row[3], r.value("M_cr", i));
        EXPECT_EQ(row[4], r.value("C1", i));
        EXPECT_EQ(row[5], r.value("lambda_LT", i));
        EXPECT_EQ(row[7], r.value("kc", i));
        EXPECT_EQ(row[9], r.value("chi_LT", i));
        EXPECT_EQ(row[10], r.value("chi_LT_mod", i));
        EXPECT_EQ(row[11], r.value("M_b_Rd", i));
        EXPECT_EQ(row[12], r.value("u_ltb", i + 1)); // the first u_ltb is the largest
    }
    EXPECT_EQ(ltb->table.rows[1][1], "3000–6000");
    // The middle segment may ignore LTB (M_Ed/M_cr ≤ λ̄LT,0²): its note says so.
    EXPECT_TRUE(has(ltb->table.notes[1], "6.3.2.2(4)")) << ltb->table.notes[1];
    EXPECT_TRUE(has(ltb->statusText, r.value("u_ltb"))) << ltb->statusText;

    const SheetCheck *deflection = r.check("7.2");
    EXPECT_EQ(deflection->formulas.size(), 2u); // each span
    EXPECT_TRUE(has(deflection->formulas[0], "6000/300")) << deflection->formulas[0];
    EXPECT_TRUE(has(deflection->formulas[1], "5000/300")) << deflection->formulas[1];
    EXPECT_TRUE(has(deflection->statusText, r.value("u_deflection")));

    // The deflection governs here; its u is u_max.
    EXPECT_TRUE(has(d.governing, german ? "Durchbiegung" : "Deflection")) << d.governing;
    EXPECT_TRUE(has(d.governing, "u_max = " + r.value("u_max"))) << d.governing;
    EXPECT_EQ(d.verdict, "ok");

    // Actions with their loads and ψ0, and each combination with its factors.
    std::string actions;
    for (const SheetLine &l : d.actions)
        actions += l.label + ": " + l.text + "\n";
    EXPECT_TRUE(has(actions, r.typeset("ψ0 = 0.7"))) << actions; // Q:B, EN 1990 Table A1.1
    EXPECT_TRUE(has(actions, r.typeset("ψ0 = 0.6"))) << actions; // wind
    EXPECT_TRUE(has(actions, german ? "Eigengewicht" : "self-weight")) << actions;
    const std::string leading = german ? "GZT 6.10, Q:B führend" : "ULS 6.10, Q:B leading";
    const auto uls = std::find_if(d.combinations.begin(), d.combinations.end(),
                                  [&](const SheetLine &l) { return l.label == leading; });
    ASSERT_NE(uls, d.combinations.end());
    EXPECT_EQ(uls->text, r.typeset("1.35·G + 1.5·Q:B + 1.5·0.6·W"));
    ASSERT_EQ(d.serviceability.size(), 2u);
    EXPECT_EQ(d.serviceability[0].text, r.typeset("G + Q:B + 0.6·W"));

    // The envelopes: the M band reaches the record's extremes, which are marked.
    ASSERT_EQ(d.envelopes.size(), 3u);
    const SheetEnvelope &m = d.envelopes[0];
    EXPECT_TRUE(m.downwards) << "sagging drawn below the axis, as on the first page";
    const double top = *std::max_element(m.max.begin(), m.max.end());
    const double bottom = *std::min_element(m.min.begin(), m.min.end());
    const auto &rec = r.result.designRecord;
    EXPECT_LE(top, rec.mEdMax * (1 + 1e-9));
    EXPECT_GE(top, rec.mEdMax * 0.98);
    EXPECT_GE(bottom, rec.mEdMin * (1 + 1e-9));
    EXPECT_LE(bottom, rec.mEdMin * 0.98);
    ASSERT_EQ(m.marks.size(), 2u);
    EXPECT_TRUE(has(m.marks[1].caption, r.value("M_Ed_min") + " Nm")) << m.marks[1].caption;
    EXPECT_TRUE(has(m.marks[1].caption, german ? "maßgebend" : "governing"));
    // Clause numbers keep their point in German; only numbers take the comma.
    if (german) {
        EXPECT_TRUE(has(DesignedSheet::all(*r.check("6.2.5")), "Biegewiderstand (EN 1993-1-1 6.2.5)"));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TwoSpans, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &i) { return i.param ? "de" : "en"; });

// What is not covered reads so, in its check and in the verdict, never ok.
struct Uncovered {
    const char *name;
    std::vector<std::string> args;
    const char *clause; // the check that is not covered
};

const Uncovered kUncovered[] = {
    {"class4_flange",
     {"--shape", "i", "H=300", "B=300", "s=6", "t=8", "L=6000", "--material", "S355", "--support", "0:pin",
      "--support", "6000:pin", "--load", "udl:0:6000:5000@G", "--design"},
     "6.2.5"},
    {"ltb_of_a_channel",
     {"--profile", "UPE 200", "--material", "S235", "L=4000", "--support", "0:pin", "--support", "4000:pin",
      "--load", "udl:0:4000:2000@G", "--design"},
     "6.3.2"},
};

class NotCovered : public testing::TestWithParam<std::tuple<Uncovered, bool>> {};

TEST_P(NotCovered, NeverReadsOk)
{
    const auto &[c, german] = GetParam();
    const DesignedSheet r(c.args, german);
    ASSERT_EQ(r.result.error, "");
    ASSERT_TRUE(r.sheet.design);
    const SheetDesign &d = r.design();
    const SheetCheck *k = r.check(c.clause);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->status, "not covered");
    for (const SheetCheck &check : d.checks)
        if (check.status == "not covered") {
            EXPECT_FALSE(has(check.statusText, "ok") || has(check.statusText, "erfüllt")) << check.statusText;
            EXPECT_TRUE(has(check.statusText, german ? "nicht abgedeckt" : "not covered"));
        }
    EXPECT_EQ(d.verdict, "not covered");
    EXPECT_FALSE(has(d.verdictText, " ok") || has(d.verdictText, "erfüllt")) << d.verdictText;
    EXPECT_TRUE(has(d.verdictText, german ? "nicht abgedeckt" : "not covered")) << d.verdictText;
    // Nor does the first page: its verdict is the design's, and it describes no stress check
    // that was not made.
    EXPECT_EQ(r.sheet.verdict, "not covered");
    EXPECT_TRUE(has(r.sheet.verdictText, d.verdictText)) << r.sheet.verdictText;
    for (const std::string &note : r.sheet.notes)
        EXPECT_FALSE(has(note, german ? "charakteristische Spannung" : "characteristic stress")) << note;
}

INSTANTIATE_TEST_SUITE_P(Cases, NotCovered, testing::Combine(testing::ValuesIn(kUncovered), testing::Bool()),
                         [](const testing::TestParamInfo<NotCovered::ParamType> &i) {
                             return std::string(std::get<0>(i.param).name) +
                                    (std::get<1>(i.param) ? "_de" : "_en");
                         });

// A short beam with a heavy load near a support: V_Ed > 0.5 V_pl,Rd, so 6.2.8 reduces the
// bending resistance, with ρ and M_V,Rd at the x the record names.
TEST(DesignSheetChecks, BendingAndShearWhereTheShearIsLarge)
{
    const DesignedSheet r({"--profile", "IPE 200", "--material", "S235", "L=600", "--support", "0:pin",
                           "--support", "600:pin", "--load", "point:100:150000@G", "--restraint",
                           "continuous", "--design"},
                          false);
    ASSERT_EQ(r.result.error, "");
    const SheetCheck *k = r.check("6.2.8");
    ASSERT_NE(k, nullptr);
    const std::string t = DesignedSheet::all(*k);
    EXPECT_TRUE(has(t, "ρ = (2·V_Ed/V_pl,Rd − 1)²")) << t;
    EXPECT_TRUE(has(t, "M_V,Rd = (W_pl − ρ·A_w²/(4·tw))·fy/γM0")) << t;
    EXPECT_TRUE(has(t, "= " + r.value("u_bending_shear"))) << t;
    EXPECT_TRUE(has(k->statusText, "u = " + r.value("u_bending_shear"))) << k->statusText;
    // ρ as 6.2.8(3) gives it from the numbers shown.
    const auto &d = r.result.designRecord;
    EXPECT_NEAR(d.rho, std::pow(2 * d.vEdBendingShear / *d.vcRd - 1, 2), 1e-12);
    const SheetCheck *ltb = r.check("6.3.2");
    EXPECT_TRUE(has(DesignedSheet::all(*ltb), "--restraint continuous"));
    EXPECT_EQ(ltb->status, "");
}

// 6.10a and 6.10b: the permanent factor ξ·γG,sup of 6.10b as it is made up.
TEST(DesignSheetChecks, CombinationsOf610ab)
{
    const DesignedSheet r(twoSpanDesign({"--combination", "6.10ab"}), false);
    ASSERT_EQ(r.result.error, "");
    std::string combos;
    for (const SheetLine &l : r.design().combinations)
        combos += l.label + ": " + l.text + "\n";
    EXPECT_TRUE(has(combos, "ULS 6.10a: 1.35·G + 1.5·0.7·Q:B + 1.5·0.6·W\n")) << combos;
    EXPECT_TRUE(has(combos, "ULS 6.10b, Q:B leading: 0.85·1.35·G + 1.5·Q:B + 1.5·0.6·W\n")) << combos;
    EXPECT_TRUE(has(r.design().envelopes[0].title, "6.10a/6.10b"));
}

TEST(DesignSheetChecks, NoDesignPageWithoutDesign)
{
    std::vector<std::string> args = twoSpanDesign();
    args.resize(args.size() - 3); // without --design --restraint 3000
    for (std::string &a : args)
        if (a.find('@') != std::string::npos)
            a.erase(a.find('@'));
    const DesignedSheet r(args, false);
    ASSERT_EQ(r.result.error, "");
    EXPECT_FALSE(r.sheet.design);
}

} // namespace
} // namespace kurvex::test
