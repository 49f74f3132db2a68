// SPDX-License-Identifier: MIT
// Load combinations and their envelope: hand results of continuous beams, the choice of the
// leading action and of 6.10a/b, and the exact extreme against every pattern solved in full.
#include "design/Combinations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kurvex::design {
namespace {

using beam::Load;
using beam::LoadType;
using beam::Support;
using beam::SupportType;

const Action kG{ActionKind::Permanent, 0};
const Action kQ{ActionKind::Imposed, 'A'};
const Action kS{ActionKind::Snow, 0};
const Action kW{ActionKind::Wind, 0};

// A beam with the action of each load beside it.
struct Loaded {
    beam::Beam beam;
    std::vector<Action> actions;

    void add(Action a, Load load)
    {
        beam.loads.push_back(load);
        actions.push_back(a);
    }
    void udl(Action a, double x1, double x2, double q) { add(a, {LoadType::Udl, x1, x2, q, 0}); }
};

// Pins at the given x; E and I are of no account for M and V.
Loaded pinned(double L, std::vector<double> pins)
{
    Loaded b;
    b.beam.L = L;
    b.beam.E = 210000;
    b.beam.I = 1e8;
    for (double x : pins)
        b.beam.supports.push_back({x, SupportType::Pin});
    return b;
}

// --- Actions ---------------------------------------------------------------------------

TEST(CombinationActions, ReadsEveryActionAndNamesItBack)
{
    EXPECT_EQ(parseAction("G"), kG);
    EXPECT_EQ(parseAction("Q"), kQ);
    EXPECT_EQ(parseAction("S"), kS);
    EXPECT_EQ(parseAction("W"), kW);
    for (char c = 'A'; c <= 'H'; ++c) {
        const std::string text = std::string("Q:") + c;
        EXPECT_EQ(parseAction(text), (Action{ActionKind::Imposed, c}));
        EXPECT_EQ(name(parseAction(text)), text);
    }
}

TEST(CombinationActions, UnknownTextIsNamedInTheError)
{
    for (const char *text : {"X", "", "q", "Q:", "Q:I", "Q:a", "GQ", "Q:AB"}) {
        try {
            parseAction(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const CombinationError &e) {
            EXPECT_EQ(std::string(e.what()),
                      "unknown action '" + std::string(text) + "' (G, Q, Q:A-H, S or W)");
        }
    }
}

TEST(CombinationActions, LoadsAndActionsMustMatch)
{
    Loaded b = pinned(6000, {0, 6000});
    b.udl(kG, 0, 6000, 1000);
    b.udl(kQ, 0, 6000, 1000);
    b.actions.pop_back();
    EXPECT_THROW(Combinations(b.beam, b.actions), CombinationError);
    b.actions.push_back({ActionKind::Imposed, 'Z'});
    EXPECT_THROW(Combinations(b.beam, b.actions), CombinationError);
}

// --- Hand results ------------------------------------------------------------------------

struct HandCase {
    std::string name;
    std::function<Loaded()> make;
    Effect effect;
    Target target;
    Rule rule;
    double value; // Nm or N
    double x;     // mm; NaN where a tie or a plateau leaves it open
    std::string combination;
};

std::ostream &operator<<(std::ostream &os, const HandCase &c)
{
    return os << c.name;
}

class CombinationHand : public ::testing::TestWithParam<HandCase> {};

TEST_P(CombinationHand, ExtremeAndItsCombination)
{
    const HandCase &c = GetParam();
    const Loaded b = c.make();
    const EnvelopeExtreme e = Combinations(b.beam, b.actions).extreme(c.effect, c.target, c.rule);
    EXPECT_NEAR(e.value, c.value, 1e-9 * std::abs(c.value) + 1e-9);
    if (!std::isnan(c.x)) {
        EXPECT_NEAR(e.x, c.x, 1e-6);
    }
    EXPECT_EQ(e.combination, c.combination);
}

// Simply supported, L = 6 m: M = w L^2 / 8 = 4.5 w (w in N/m).
Loaded simple(double g, std::vector<std::pair<Action, double>> variable)
{
    Loaded b = pinned(6000, {0, 6000});
    b.udl(kG, 0, 6000, g);
    for (auto [a, q] : variable)
        b.udl(a, 0, 6000, q);
    return b;
}

// Continuous over equal spans L with g and q on every span.
Loaded continuous(int spans, double L, double g, double q)
{
    std::vector<double> pins;
    for (int i = 0; i <= spans; ++i)
        pins.push_back(i * L);
    Loaded b = pinned(spans * L, pins);
    b.udl(kG, 0, spans * L, g);
    for (int i = 0; i < spans; ++i)
        b.udl(kQ, i * L, (i + 1) * L, q);
    return b;
}

// Two spans: w1 on span 1 and w2 on span 2 give M_B = -(w1 + w2) L^2 / 16 (three-moment
// equation); span 1 then peaks at x = R_A / w1 with M = R_A^2 / (2 w1). With q on span 1
// alone this is the textbook 49/512 q L^2 = 0.0957 q L^2 at x = 7L/16; with q on both
// spans the support takes -0.125 q L^2.
double twoSpanRA(double w1, double w2, double L)
{
    return w1 * L / 2 - (w1 + w2) * L / 16;
}
// Three symmetric spans w1, w2, w1: M_B = M_C = -(w1 + w2) L^2 / 20 (0.1013 q L^2 in an end
// span with q on spans 1 and 3). With w1, w2, w3: M_B = -L^2 (4 (w1 + w2) - (w2 + w3)) / 60
// (-0.1167 q L^2 with q on spans 1 and 2).
double threeSpanRA(double w1, double w2, double L)
{
    return w1 * L / 2 - (w1 + w2) * L / 20;
}

std::vector<HandCase> handCases()
{
    const double g2 = 4000, q2 = 6000, L2 = 5; // two spans, m
    const double w2on = 1.35 * g2 + 1.5 * q2, w2off = 1.35 * g2;
    const double ra2 = twoSpanRA(w2on, w2off, L2);

    const double g3 = 3000, q3 = 5000, L3 = 4; // three spans, m
    const double w3on = 1.35 * g3 + 1.5 * q3, w3off = 1.35 * g3;
    const double ra3 = threeSpanRA(w3on, w3off, L3);

    // A span of 6 m with a 2 m overhang: R_A = w_s L / 2 - w_o a^2 / (2 L).
    auto overhang = [] {
        Loaded b = pinned(8000, {0, 6000});
        b.udl(kG, 0, 8000, 4000);
        b.udl(kQ, 0, 8000, 5000); // crosses the support: split into span and overhang
        return b;
    };
    const double ws = 1.35 * 4000 + 1.5 * 5000, wo = 1.35 * 4000;
    const double raO = ws * 6 / 2 - wo * 4 / (2 * 6);
    // G only at the tip (20 kN): it lifts the span, so gamma_G,inf = 1.0 suits the sagging.
    auto tipWeight = [] {
        Loaded b = pinned(8000, {0, 6000});
        b.add(kG, {LoadType::Point, 8000, 0, 20000, 0});
        b.udl(kQ, 0, 6000, 5000);
        return b;
    };
    const double raT = 1.5 * 5000 * 6 / 2 - 1.0 * 20000 * 2 / 6;

    const double nan = std::nan("");
    return {
        {"SimplySupported",
         [] {
             return simple(5000, {{kQ, 3000}});
         },
         Effect::M, Target::Max, Rule::Uls610, 4.5 * (1.35 * 5000 + 1.5 * 3000), 3000,
         "ULS 6.10, Q:A leading, Q:A on span 1"},
        {"SimplySupportedShear",
         [] {
             return simple(5000, {{kQ, 3000}});
         },
         Effect::V, Target::Max, Rule::Uls610, 3 * (1.35 * 5000 + 1.5 * 3000), 0,
         "ULS 6.10, Q:A leading, Q:A on span 1"},
        {"TwoSpanSagging", [=] { return continuous(2, 5000, g2, q2); }, Effect::M, Target::Max, Rule::Uls610,
         ra2 * ra2 / (2 * w2on), 1000 * ra2 / w2on, "ULS 6.10, Q:A leading, Q:A on span 1"},
        {"TwoSpanSupport", [=] { return continuous(2, 5000, g2, q2); }, Effect::M, Target::Min, Rule::Uls610,
         -w2on * L2 * L2 / 8, 5000, "ULS 6.10, Q:A leading, Q:A on spans 1 and 2"},
        {"ThreeSpanSagging", [=] { return continuous(3, 4000, g3, q3); }, Effect::M, Target::Max,
         Rule::Uls610, ra3 * ra3 / (2 * w3on), 1000 * ra3 / w3on,
         "ULS 6.10, Q:A leading, Q:A on spans 1 and 3"},
        {"ThreeSpanSupport", [=] { return continuous(3, 4000, g3, q3); }, Effect::M, Target::Min,
         Rule::Uls610, -L3 * L3 * (4 * (w3on + w3on) - (w3on + w3off)) / 60, 4000,
         "ULS 6.10, Q:A leading, Q:A on spans 1 and 2"},
        {"OverhangSagging", overhang, Effect::M, Target::Max, Rule::Uls610, raO * raO / (2 * ws),
         1000 * raO / ws, "ULS 6.10, Q:A leading, Q:A on span 1"},
        {"OverhangSupport", overhang, Effect::M, Target::Min, Rule::Uls610,
         -(1.35 * 4000 + 1.5 * 5000) * 2 * 2 / 2, 6000, "ULS 6.10, Q:A leading, Q:A on overhang right"},
        {"GravityFavourable", tipWeight, Effect::M, Target::Max, Rule::Uls610, raT * raT / (2 * 1.5 * 5000),
         1000 * raT / (1.5 * 5000), "ULS 6.10, Q:A leading, Q:A on span 1, G favourable"},
        // The other variable actions take gamma_Q psi0: Q:B 0.7, S 0.5, W 0.6, Q:C 0.7.
        {"SnowLeads",
         [] {
             return simple(4000, {{{ActionKind::Imposed, 'B'}, 3000}, {kS, 2500}});
         },
         Effect::M, Target::Max, Rule::Uls610, 4.5 * (1.35 * 4000 + 1.5 * 0.7 * 3000 + 1.5 * 2500), 3000,
         "ULS 6.10, S leading, Q:B on span 1; S on span 1"},
        {"ImposedLeadsWind",
         [] {
             return simple(4000, {{kQ, 3000}, {kW, 1000}});
         },
         Effect::M, Target::Max, Rule::Uls610, 4.5 * (1.35 * 4000 + 1.5 * 3000 + 1.5 * 0.6 * 1000), 3000,
         "ULS 6.10, Q:A leading, Q:A on span 1; W on span 1"},
        {"TwoCategories",
         [] {
             return simple(4000, {{kQ, 3000}, {{ActionKind::Imposed, 'C'}, 2000}});
         },
         Effect::M, Target::Max, Rule::Uls610, 4.5 * (1.35 * 4000 + 1.5 * 3000 + 1.5 * 0.7 * 2000), 3000,
         "ULS 6.10, Q:A leading, Q:A on span 1; Q:C on span 1"},
        // Wind uplift relieves the sagging: left off.
        {"UpliftLeftOff",
         [] {
             return simple(4000, {{kQ, 3000}, {kW, -2000}});
         },
         Effect::M, Target::Max, Rule::Uls610, 4.5 * (1.35 * 4000 + 1.5 * 3000), 3000,
         "ULS 6.10, Q:A leading, Q:A on span 1"},
        // ... and governs the least moment with G favourable: 1.0 G - 1.5 W.
        {"UpliftLeads",
         [] {
             return simple(1000, {{kQ, 3000}, {kW, -2000}});
         },
         Effect::M, Target::Min, Rule::Uls610, 4.5 * (1.0 * 1000 - 1.5 * 2000), 3000,
         "ULS 6.10, W leading, W on span 1, G favourable"},
        {"CharacteristicSnowLeads",
         [] {
             return simple(4000, {{kQ, 3000}, {kS, 2500}});
         },
         Effect::M, Target::Max, Rule::SlsCharacteristic, 4.5 * (4000 + 0.7 * 3000 + 2500), 3000,
         "SLS characteristic, S leading, Q:A on span 1; S on span 1"},
        // 6.10a: 1.35 G + 1.5 psi0 Q; 6.10b: 0.85 * 1.35 G + 1.5 Q.
        {"SixTenA",
         [] {
             return simple(20000, {{kQ, 2000}});
         },
         Effect::M, Target::Max, Rule::Uls610ab, 4.5 * (1.35 * 20000 + 1.5 * 0.7 * 2000), 3000,
         "ULS 6.10a, Q:A on span 1"},
        {"SixTenB",
         [] {
             return simple(2000, {{kQ, 10000}});
         },
         Effect::M, Target::Max, Rule::Uls610ab, 4.5 * (0.85 * 1.35 * 2000 + 1.5 * 10000), 3000,
         "ULS 6.10b, Q:A leading, Q:A on span 1"},
        // Category E keeps psi0 = 1.0, so 6.10a governs where it would not for A.
        {"SixTenAStorage",
         [] {
             return simple(2000, {{{ActionKind::Imposed, 'E'}, 10000}});
         },
         Effect::M, Target::Max, Rule::Uls610ab, 4.5 * (1.35 * 2000 + 1.5 * 10000), 3000,
         "ULS 6.10a, Q:E on span 1"},
        // Category H has psi0 = 0: 6.10a holds G alone.
        {"SixTenARoof",
         [] {
             return simple(20000, {{{ActionKind::Imposed, 'H'}, 1000}});
         },
         Effect::M, Target::Max, Rule::Uls610ab, 4.5 * 1.35 * 20000, 3000,
         "ULS 6.10a, no variable action placed"},
        // Nothing permanent: the permanent unit is zero.
        {"OnlyImposed",
         [] {
             Loaded b = pinned(10000, {0, 5000, 10000});
             b.udl(kQ, 0, 10000, 6000);
             return b;
         },
         Effect::M, Target::Min, Rule::Uls610, -1.5 * 6000 * 25 / 8, 5000,
         "ULS 6.10, Q:A leading, Q:A on spans 1 and 2"},
        {"NoVariable", [] { return simple(5000, {}); }, Effect::M, Target::Max, Rule::Uls610,
         4.5 * 1.35 * 5000, 3000, "ULS 6.10"},
        // The least M is at the supports: nothing placed there.
        {"SimplySupportedLeast",
         [] {
             return simple(5000, {{kQ, 3000}});
         },
         Effect::M, Target::Min, Rule::Uls610, 0, nan, "ULS 6.10, Q:A leading, no variable action placed"},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, CombinationHand, ::testing::ValuesIn(handCases()),
                         [](const auto &info) { return info.param.name; });

TEST(CombinationEnvelope, CurveOfSimplySupportedBeam)
{
    const Loaded b = simple(5000, {{kQ, 3000}});
    const EnvelopeCurve c = Combinations(b.beam, b.actions).curve(Effect::M, Rule::Uls610, 5);
    ASSERT_EQ(c.x.size(), 5u);
    EXPECT_EQ(c.x.front(), 0);
    EXPECT_EQ(c.x.back(), 6000);
    // Midspan: the most 1.35 G + 1.5 Q, the least 1.0 G.
    EXPECT_NEAR(c.max[2], 4.5 * (1.35 * 5000 + 1.5 * 3000), 1e-6);
    EXPECT_NEAR(c.min[2], 4.5 * 5000, 1e-6);
    // Quarter point: M = w x (L - x) / 2 = w * 1.5 * 4.5 / 2.
    EXPECT_NEAR(c.max[1], (1.35 * 5000 + 1.5 * 3000) * 1.5 * 4.5 / 2, 1e-6);
    EXPECT_NEAR(c.max[4], 0, 1e-6);
    EXPECT_THROW((void)Combinations(b.beam, b.actions).curve(Effect::M, Rule::Uls610, 1), CombinationError);
}

// A settlement acts once, with the permanent actions, not again with every variable unit:
// with all factors 1 and Q adding to w everywhere, the envelope's largest w is that of the
// beam solved as given.
TEST(CombinationEnvelope, SettlementCountsOnce)
{
    Loaded b = pinned(6000, {0, 6000});
    b.beam.supports[1].settle = 12;
    b.udl(kG, 0, 6000, 2000);
    b.udl(kQ, 0, 6000, 3000);
    b.add(kS, {LoadType::Point, 2000, 0, 4000, 0});
    Loaded sls = b;
    sls.beam.loads[2].v1 *= 0.5; // Q leads, S with psi0 = 0.5
    const beam::Extremum direct = beam::solve(sls.beam).wMax();
    const EnvelopeExtreme e =
        Combinations(b.beam, b.actions).extreme(Effect::w, Target::Max, Rule::SlsCharacteristic);
    EXPECT_NEAR(e.value, direct.value, 1e-9 * direct.value);
    EXPECT_NEAR(e.x, direct.x, 1e-6);
    EXPECT_EQ(e.combination, "SLS characteristic, Q:A leading, Q:A on span 1; S on span 1");
}

// A load across a support is split there: the same as given in parts.
TEST(CombinationEnvelope, LoadAcrossSupportsIsSplit)
{
    Loaded whole = pinned(11000, {0, 5000, 9000});
    whole.udl(kG, 0, 11000, 2000);
    whole.add(kQ, {LoadType::Linear, 1000, 10000, 1000, 7000});
    Loaded parts = pinned(11000, {0, 5000, 9000});
    parts.udl(kG, 0, 11000, 2000);
    auto q = [](double x) { return 1000 + 6000 * (x - 1000) / 9000; };
    parts.add(kQ, {LoadType::Linear, 1000, 5000, q(1000), q(5000)});
    parts.add(kQ, {LoadType::Linear, 5000, 9000, q(5000), q(9000)});
    parts.add(kQ, {LoadType::Linear, 9000, 10000, q(9000), q(10000)});
    const Combinations a(whole.beam, whole.actions), b(parts.beam, parts.actions);
    ASSERT_EQ(a.regions().size(), 3u);
    EXPECT_EQ(a.regions()[2].name, "overhang right");
    for (Effect effect : {Effect::M, Effect::V, Effect::w})
        for (Target target : {Target::Max, Target::Min}) {
            const EnvelopeExtreme ea = a.extreme(effect, target), eb = b.extreme(effect, target);
            EXPECT_NEAR(ea.value, eb.value, 1e-9 * std::abs(eb.value));
            EXPECT_NEAR(ea.x, eb.x, 1e-6);
            EXPECT_EQ(ea.combination, eb.combination);
        }
}

// --- The exact extreme against every pattern solved in full -------------------------------

// Two spans with an overhang each side, G across everything, Q:A on each region, snow on
// span 1 and the right overhang, wind uplift on span 2.
Loaded mixed()
{
    Loaded b = pinned(14000, {1500, 6500, 12000});
    b.udl(kG, 0, 14000, 3000);
    b.add(kG, {LoadType::Point, 0, 0, 4000, 0});
    b.udl(kQ, 0, 1500, 6000);
    b.udl(kQ, 1500, 6500, 4000);
    b.add(kQ, {LoadType::Point, 9000, 0, 15000, 0});
    b.udl(kQ, 12000, 14000, 5000);
    b.add(kS, {LoadType::Linear, 2000, 6000, 1000, 3000});
    b.add(kS, {LoadType::Linear, 12500, 14000, 2000, 500});
    b.add(kW, {LoadType::Point, 8000, 0, -9000, 0});
    b.add(kW, {LoadType::Moment, 10000, 0, 5000, 0});
    return b;
}

struct Extremes {
    double mMax = -INFINITY, mMin = INFINITY, vMax = -INFINITY, vMin = INFINITY, wMax = -INFINITY,
           wMin = INFINITY;
};

// Each combination of `rule` written out by hand, each G factor and each pattern of the loads
// of the variable actions over the regions (only pairs that hold a load), solved as one beam.
// M and w from the solver's own exact extrema, V from both sides of every breakpoint.
Extremes bruteForce(const Loaded &b, const std::vector<std::pair<double, double>> &regions, Rule rule)
{
    const std::vector<Action> variable = {kQ, kS, kW};
    const double psi0[] = {0.7, 0.5, 0.6};
    struct Scheme {
        std::vector<double> g, f;
    };
    std::vector<Scheme> schemes;
    for (int lead = 0; lead < 3; ++lead) {
        Scheme s;
        for (int a = 0; a < 3; ++a) {
            const double q = rule == Rule::SlsCharacteristic ? 1 : 1.5;
            s.f.push_back(a == lead ? q : q * psi0[a]);
        }
        s.g = rule == Rule::SlsCharacteristic ? std::vector<double>{1}
              : rule == Rule::Uls610          ? std::vector<double>{1.35, 1.0}
                                              : std::vector<double>{0.85 * 1.35, 1.0};
        schemes.push_back(s);
    }
    if (rule == Rule::Uls610ab)
        schemes.push_back({{1.35, 1.0}, {1.5 * 0.7, 1.5 * 0.5, 1.5 * 0.6}});

    // The (action, region) of each variable load; every load of `b` lies in one region.
    std::vector<int> pair(b.actions.size(), -1);
    std::vector<int> pairs;
    for (std::size_t i = 0; i < b.actions.size(); ++i) {
        if (b.actions[i] == kG)
            continue;
        const int a =
            static_cast<int>(std::find(variable.begin(), variable.end(), b.actions[i]) - variable.begin());
        const double x = b.beam.loads[i].x1;
        int r = 0;
        while (!(x >= regions[r].first && x < regions[r].second))
            ++r;
        pair[i] = a * 10 + r;
        if (std::find(pairs.begin(), pairs.end(), pair[i]) == pairs.end())
            pairs.push_back(pair[i]);
    }

    Extremes e;
    beam::Solution sol;
    beam::Beam one = b.beam;
    for (const Scheme &s : schemes)
        for (double g : s.g)
            for (unsigned pattern = 0; pattern < (1u << pairs.size()); ++pattern) {
                one.loads.clear();
                for (std::size_t i = 0; i < b.actions.size(); ++i) {
                    double f = g;
                    if (pair[i] >= 0) {
                        const auto bit = std::find(pairs.begin(), pairs.end(), pair[i]) - pairs.begin();
                        f = (pattern >> bit) & 1u ? s.f[pair[i] / 10] : 0;
                    }
                    Load load = b.beam.loads[i];
                    load.v1 *= f;
                    load.v2 *= f;
                    one.loads.push_back(load);
                }
                beam::solve(one, sol);
                e.mMax = std::max(e.mMax, sol.mMax().value);
                e.mMin = std::min(e.mMin, sol.mMin().value);
                e.wMax = std::max(e.wMax, sol.wMax().value);
                e.wMin = std::min(e.wMin, sol.wMin().value);
                for (double x : sol.breakpoints())
                    for (double v : {sol.left(x).V, sol.right(x).V}) {
                        e.vMax = std::max(e.vMax, v);
                        e.vMin = std::min(e.vMin, v);
                    }
            }
    return e;
}

class CombinationBruteForce : public ::testing::TestWithParam<Rule> {};

TEST_P(CombinationBruteForce, ExactExtremeIsTheWorstOfAllPatterns)
{
    const Loaded b = mixed();
    const Combinations c(b.beam, b.actions);
    ASSERT_EQ(c.regions().size(), 4u);
    std::vector<std::pair<double, double>> regions;
    for (const Region &r : c.regions())
        regions.push_back({r.x1, r.x2 + (r.x2 == b.beam.L ? 1 : 0)});
    const Extremes brute = bruteForce(b, regions, GetParam());

    const struct {
        Effect effect;
        Target target;
        double expected;
    } checks[] = {
        {Effect::M, Target::Max, brute.mMax}, {Effect::M, Target::Min, brute.mMin},
        {Effect::V, Target::Max, brute.vMax}, {Effect::V, Target::Min, brute.vMin},
        {Effect::w, Target::Max, brute.wMax}, {Effect::w, Target::Min, brute.wMin},
    };
    for (const auto &k : checks) {
        const EnvelopeExtreme e = c.extreme(k.effect, k.target, GetParam());
        SCOPED_TRACE(e.combination);
        EXPECT_NEAR(e.value, k.expected, 1e-9 * std::abs(k.expected));
        // The drawn curves never pass beyond it.
        const EnvelopeCurve curve = c.curve(k.effect, GetParam(), 1001);
        for (std::size_t i = 0; i < curve.x.size(); ++i) {
            if (k.target == Target::Max)
                EXPECT_LE(curve.max[i], e.value + 1e-9 * std::abs(e.value)) << curve.x[i];
            else
                EXPECT_GE(curve.min[i], e.value - 1e-9 * std::abs(e.value)) << curve.x[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, CombinationBruteForce,
                         ::testing::Values(Rule::Uls610, Rule::Uls610ab, Rule::SlsCharacteristic));

// The pattern an extreme names, put on the beam and solved, gives that very value at its x,
// within the range asked for; the envelope at that x holds it.
TEST(CombinationEnvelope, PatternOfAnExtremeGivesItsValue)
{
    const Loaded b = mixed();
    const Combinations c(b.beam, b.actions);
    for (Rule rule : {Rule::Uls610, Rule::Uls610ab, Rule::SlsCharacteristic})
        for (const auto &[x1, x2] :
             {std::pair{0.0, 14000.0}, std::pair{6500.0, 12000.0}, std::pair{7000.0, 9500.0}})
            for (Effect effect : {Effect::M, Effect::V, Effect::w})
                for (Target target : {Target::Max, Target::Min}) {
                    const EnvelopeExtreme e = c.extreme(effect, target, rule, {x1, x2});
                    SCOPED_TRACE(e.combination);
                    EXPECT_GE(e.x, x1);
                    EXPECT_LE(e.x, x2);
                    const beam::Solution s = beam::solve(c.combined(b.beam, rule, e.pattern));
                    auto of = [&](const beam::Values &v) {
                        return effect == Effect::M ? v.M : effect == Effect::V ? v.V : v.w;
                    };
                    const double left = of(s.left(e.x)), right = of(s.right(e.x));
                    const double tol = 1e-9 * std::max(1.0, std::abs(e.value));
                    EXPECT_TRUE(std::abs(left - e.value) <= tol || std::abs(right - e.value) <= tol)
                        << e.value << " vs " << left << " / " << right;
                    for (bool fromLeft : {true, false}) {
                        const auto [hi, lo] = c.at(effect, rule, e.x, fromLeft);
                        EXPECT_GE(hi, of(fromLeft ? s.left(e.x) : s.right(e.x)) - tol);
                        EXPECT_LE(lo, of(fromLeft ? s.left(e.x) : s.right(e.x)) + tol);
                    }
                }
}

// A span's deflection is measured from the line through its supports, an overhang's from
// its support: on a spring that sinks, against every pattern sampled finely.
TEST(CombinationEnvelope, DeflectionFromItsSupports)
{
    Loaded b = pinned(12000, {0, 10000});
    b.beam.supports.push_back({5000, SupportType::Spring, 2000});
    b.udl(kG, 0, 12000, 3000);
    b.udl(kQ, 0, 12000, 5000);
    const Combinations c(b.beam, b.actions);
    ASSERT_EQ(c.regions().size(), 3u);
    for (const Region &r : c.regions()) {
        const Range range{r.x1, r.x2, r.overhang ? Range::Datum::Level : Range::Datum::Chord,
                          r.x1 == 0 ? r.x2 : r.x1};
        const EnvelopeExtreme e = c.extreme(Effect::w, Target::Max, Rule::SlsCharacteristic, range);
        double brute = -INFINITY;
        for (unsigned pattern = 0; pattern < 8; ++pattern) {
            Pattern p{0, false, {char(pattern & 1), char(pattern >> 1 & 1), char(pattern >> 2 & 1)}};
            const beam::Solution s = beam::solve(c.combined(b.beam, Rule::SlsCharacteristic, p));
            for (int k = 0; k <= 2000; ++k) {
                const double x = r.x1 + (r.x2 - r.x1) * k / 2000;
                const double datum = r.overhang ? s.right(range.level).w
                                                : s.right(r.x1).w + (s.right(r.x2).w - s.right(r.x1).w) *
                                                                        (x - r.x1) / (r.x2 - r.x1);
                brute = std::max(brute, s.right(x).w - datum);
            }
        }
        SCOPED_TRACE(r.name);
        EXPECT_GE(e.value, brute - 1e-9);
        EXPECT_LE(e.value, brute + 1e-6 * std::abs(brute)); // the samples come close to the exact top
    }
}

} // namespace
} // namespace kurvex::design
