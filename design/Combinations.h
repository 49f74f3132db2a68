// SPDX-License-Identifier: MIT
#pragma once
// Load combinations to EN 1990 and their exact envelope. The beam is solved once for the
// permanent loads and once for each variable action on each span or overhang; the solver is
// linear, so any combination and pattern is a weighted sum of these unit solutions, and the
// envelope is a maximum of sums of max(0, polynomial) whose extreme is found exactly.
#include "beam/Beam.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kurvex::design {

class CombinationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ActionKind { Permanent, Imposed, Snow, Wind };

// An imposed load's category 'A' to 'H' (EN 1990 Table A1.1) makes an action of its own;
// the other kinds leave it 0. Snow is that of sites up to 1000 m above sea level.
struct Action {
    ActionKind kind = ActionKind::Permanent;
    char category = 0;
    friend bool operator==(const Action &, const Action &) = default;
};

struct Psi {
    double psi0 = 0, psi1 = 0, psi2 = 0;
};
// The recommended values of EN 1990 Table A1.1; 0 for a permanent action.
Psi psi(const Action &action);

// "G", "Q:A" .. "Q:H", "S", "W".
std::string name(const Action &action);
// Reads the same, and "Q" as "Q:A"; throws CombinationError.
Action parseAction(std::string_view text);
inline constexpr const char *kActions = "G, Q, Q:A-H, S or W";

// Partial factors and the reduction factor xi: EN 1990 A1.3.1, Table A1.2(B), recommended.
struct Factors {
    double gammaGsup = 1.35, gammaGinf = 1.0, gammaQ = 1.5, xi = 0.85;
};

// Ultimate limit state by EN 1990 6.10, or the less favourable of 6.10a and 6.10b; the
// characteristic serviceability combination (EN 1990 6.14b).
enum class Rule { Uls610, Uls610ab, SlsCharacteristic };

enum class Effect { M, V, w };
enum class Target { Max, Min };

// Which scheme of a rule and which pattern of the variable actions gives an extreme.
struct Pattern {
    int scheme = 0;           // index into Combinations::schemes(rule)
    bool gFavourable = false; // the permanent actions with gammaGinf
    std::vector<char> on;     // variable action a on region r: on[a * regions + r]
};

struct EnvelopeExtreme {
    double value = 0;
    double x = 0;
    // Which combination and pattern gives it, in words.
    std::string combination;
    Pattern pattern;
};

// Where an extreme is looked for: [x1, x2] of the beam, and for a deflection check the line
// it is measured from: the chord through w(x1) and w(x2) (a span between its supports), or
// the level of w at `x1` alone (an overhang from its support).
struct Range {
    enum class Datum { None, Chord, Level };
    double x1 = 0, x2 = 0;
    Datum datum = Datum::None;
    double level = 0; // x of the support an overhang is measured from (Level)
};

// The envelope's two curves at n evenly spaced x (right-continuous; at x = L from the left).
struct EnvelopeCurve {
    std::vector<double> x, max, min;
};

// A span between neighbouring supports or an overhang: where a variable action is placed
// or left off as a whole.
struct Region {
    double x1 = 0, x2 = 0;
    bool overhang = false;
    std::string name; // "span 2", "overhang left", "overhang right"
};

class Combinations {
public:
    // actions[i] is the action of beam.loads[i] (self-weight among them, as permanent).
    // Settlements of supports go with the permanent actions. Throws CombinationError, and
    // beam::BeamError for a beam that cannot be solved.
    Combinations(const beam::Beam &beam, std::span<const Action> actions, Factors factors = {});

    const std::vector<Region> &regions() const { return regions_; }
    // The distinct variable actions in the order of first appearance.
    const std::vector<Action> &variables() const { return variables_; }

    // The exact extreme over x, every combination of the rule and every pattern.
    EnvelopeExtreme extreme(Effect effect, Target target, Rule rule = Rule::Uls610) const;
    // The same within a range of the beam, w measured from the range's datum.
    EnvelopeExtreme extreme(Effect effect, Target target, Rule rule, const Range &range) const;
    // The envelope's largest and smallest value at x, from the left or from the right of
    // a jump (at x = 0 from the right, at x = L from the left whatever is asked).
    std::pair<double, double> at(Effect effect, Rule rule, double x, bool fromLeft) const;
    // The loads of one combination and pattern, factored, on the beam given to the
    // constructor: the permanent ones (and the settlements) by their factor, each variable
    // load on the regions where the pattern puts its action.
    beam::Beam combined(const beam::Beam &beam, Rule rule, const Pattern &pattern) const;
    // The envelope at x for drawing; n >= 2.
    EnvelopeCurve curve(Effect effect, Rule rule = Rule::Uls610, int n = 201) const;

    // One combination of a rule before patterning: a factor on the permanent actions
    // (the less favourable of sup and inf) and one for each variable action.
    struct Scheme {
        std::string label; // "ULS 6.10", "ULS 6.10a", ...
        int leading = -1;  // index into variables(), -1 for none
        double gSup = 1, gInf = 1;
        std::vector<double> factor;
    };
    std::vector<Scheme> schemes(Rule rule) const;

private:
    // The unit solutions on the common intervals between all breakpoints, in the interval's
    // own t = x - x0. Unit 0 is the permanent one; unit 1 + a * regions + r is variable action
    // a on region r.
    struct Poly {
        double V[3] = {};
        double M[4] = {};
        double w[6] = {};
    };
    struct Interval {
        double x0 = 0, h = 0;
        std::vector<Poly> units;
    };

    int units() const { return 1 + static_cast<int>(variables_.size() * regions_.size()); }
    const Interval &intervalAt(double x, bool fromLeft) const;
    double unitAt(Effect effect, int unit, double x, bool fromLeft) const;
    std::pair<double, double> bounds(const std::vector<Scheme> &all, const std::vector<double> &at) const;
    std::string describe(const Scheme &scheme, bool gFavourable, const std::vector<char> &on) const;

    std::vector<Region> regions_;
    std::vector<Action> variables_;
    std::vector<Action> actions_; // of each load, categories checked
    std::vector<Interval> intervals_;
    Factors factors_;
};

} // namespace kurvex::design
