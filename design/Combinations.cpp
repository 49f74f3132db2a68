// SPDX-License-Identifier: MIT
#include "design/Combinations.h"

#include "beam/Roots.h"

#include <algorithm>
#include <cmath>

namespace kurvex::design {

Psi psi(const Action &action)
{
    // EN 1990 Table A1.1, recommended values (snow: sites up to 1000 m in the member states
    // other than Finland, Iceland, Norway and Sweden).
    switch (action.kind) {
    case ActionKind::Permanent:
        return {};
    case ActionKind::Snow:
        return {0.5, 0.2, 0};
    case ActionKind::Wind:
        return {0.6, 0.2, 0};
    case ActionKind::Imposed:
        switch (action.category) {
        case 'A':
        case 'B':
        case 'G':
            return {0.7, 0.5, 0.3};
        case 'C':
        case 'D':
        case 'F':
            return {0.7, 0.7, 0.6};
        case 'E':
            return {1.0, 0.9, 0.8};
        case 'H':
            return {0, 0, 0};
        default:
            break;
        }
    }
    throw CombinationError(std::string("imposed load category '") + action.category + "' is not A to H");
}

std::string name(const Action &action)
{
    switch (action.kind) {
    case ActionKind::Permanent:
        return "G";
    case ActionKind::Imposed:
        return std::string("Q:") + action.category;
    case ActionKind::Snow:
        return "S";
    case ActionKind::Wind:
        return "W";
    }
    return "?";
}

Action parseAction(std::string_view text)
{
    if (text == "G")
        return {ActionKind::Permanent, 0};
    if (text == "S")
        return {ActionKind::Snow, 0};
    if (text == "W")
        return {ActionKind::Wind, 0};
    if (text == "Q")
        return {ActionKind::Imposed, 'A'};
    if (text.size() == 3 && text.substr(0, 2) == "Q:" && text[2] >= 'A' && text[2] <= 'H')
        return {ActionKind::Imposed, text[2]};
    throw CombinationError("unknown action '" + std::string(text) + "' (" + kActions + ")");
}

namespace {

// p(t) -> p(t + d), in place.
void shift(double *c, int degree, double d)
{
    if (d == 0)
        return;
    for (int i = 0; i < degree; ++i)
        for (int j = degree - 1; j >= i; --j)
            c[j] += d * c[j + 1];
}

// The part of a load that lies in [a, b]; false if none. A point or moment load on the
// boundary goes with the region to its right, at x = L with the last one.
bool clip(const beam::Load &load, double a, double b, bool last, beam::Load &out)
{
    out = load;
    if (load.type == beam::LoadType::Point || load.type == beam::LoadType::Moment)
        return load.x1 >= a && (load.x1 < b || (last && load.x1 <= b));
    const double x1 = std::max(load.x1, a);
    const double x2 = std::min(load.x2, b);
    if (!(x2 > x1))
        return false;
    if (load.type == beam::LoadType::Linear) {
        const double slope = (load.v2 - load.v1) / (load.x2 - load.x1);
        out.v1 = load.v1 + slope * (x1 - load.x1);
        out.v2 = load.v1 + slope * (x2 - load.x1);
    }
    out.x1 = x1;
    out.x2 = x2;
    return true;
}

std::string listOf(const std::vector<std::string> &items)
{
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            s += i + 1 == items.size() ? " and " : ", ";
        s += items[i];
    }
    return s;
}

} // namespace

Combinations::Combinations(const beam::Beam &beam, std::span<const Action> actions, Factors factors)
    : factors_(factors)
{
    if (actions.size() != beam.loads.size())
        throw CombinationError("each load needs an action: " + std::to_string(beam.loads.size()) +
                               " loads, " + std::to_string(actions.size()) + " actions");
    std::vector<Action> &own = actions_;
    own.assign(actions.begin(), actions.end());
    for (Action &a : own) {
        if (a.kind != ActionKind::Imposed)
            a.category = 0;
        psi(a); // checks the category
        if (a.kind != ActionKind::Permanent &&
            std::find(variables_.begin(), variables_.end(), a) == variables_.end())
            variables_.push_back(a);
    }

    // The permanent unit carries the settlements; the variable ones must not repeat them.
    std::vector<beam::Solution> solutions;
    beam::Beam unit = beam;
    unit.loads.clear();
    for (std::size_t i = 0; i < own.size(); ++i)
        if (own[i].kind == ActionKind::Permanent)
            unit.loads.push_back(beam.loads[i]);
    solutions.push_back(beam::solve(unit));

    int spanNumber = 0;
    for (const beam::Span &s : solutions[0].spans()) {
        std::string label = s.overhang ? (s.x1 == 0 ? "overhang left" : "overhang right")
                                       : "span " + std::to_string(++spanNumber);
        regions_.push_back({s.x1, s.x2, s.overhang, std::move(label)});
    }

    for (beam::Support &s : unit.supports)
        s.settle = 0;
    std::vector<int> solutionOf(units(), -1);
    solutionOf[0] = 0;
    for (std::size_t a = 0; a < variables_.size(); ++a)
        for (std::size_t r = 0; r < regions_.size(); ++r) {
            unit.loads.clear();
            beam::Load part;
            for (std::size_t i = 0; i < own.size(); ++i)
                if (own[i] == variables_[a] &&
                    clip(beam.loads[i], regions_[r].x1, regions_[r].x2, r + 1 == regions_.size(), part))
                    unit.loads.push_back(part);
            if (unit.loads.empty())
                continue; // nothing of this action here: its unit stays zero
            solutionOf[1 + a * regions_.size() + r] = static_cast<int>(solutions.size());
            solutions.push_back(beam::solve(unit));
        }

    std::vector<double> breaks;
    for (const beam::Solution &s : solutions)
        breaks.insert(breaks.end(), s.breakpoints().begin(), s.breakpoints().end());
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());

    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        Interval in;
        in.x0 = breaks[i];
        in.h = breaks[i + 1] - breaks[i];
        in.units.resize(units());
        const double mid = in.x0 + in.h / 2;
        for (int u = 0; u < units(); ++u) {
            if (solutionOf[u] < 0)
                continue;
            const beam::Solution &s = solutions[solutionOf[u]];
            const auto &b = s.breakpoints();
            const auto k = std::upper_bound(b.begin(), b.end(), mid) - b.begin() - 1;
            const beam::detail::Piece &p = s.pieces()[k];
            Poly &q = in.units[u];
            std::copy(std::begin(p.V), std::end(p.V), q.V);
            std::copy(std::begin(p.M), std::end(p.M), q.M);
            std::copy(std::begin(p.w), std::end(p.w), q.w);
            const double d = in.x0 - p.x0;
            shift(q.V, 2, d);
            shift(q.M, 3, d);
            shift(q.w, 5, d);
        }
        intervals_.push_back(std::move(in));
    }
}

std::vector<Combinations::Scheme> Combinations::schemes(Rule rule) const
{
    const Factors &f = factors_;
    const int n = static_cast<int>(variables_.size());
    std::vector<Scheme> out;
    // Every variable action leads in turn; the others take their combination value psi0 Q.
    auto leading = [&](const std::string &label, double gSup, double gInf, double lead, double other) {
        if (n == 0)
            out.push_back({label, -1, gSup, gInf, {}});
        for (int l = 0; l < n; ++l) {
            Scheme s{label, l, gSup, gInf, std::vector<double>(n)};
            for (int a = 0; a < n; ++a)
                s.factor[a] = a == l ? lead : other * psi(variables_[a]).psi0;
            out.push_back(std::move(s));
        }
    };
    switch (rule) {
    case Rule::Uls610: // EN 1990 (6.10)
        leading("ULS 6.10", f.gammaGsup, f.gammaGinf, f.gammaQ, f.gammaQ);
        break;
    case Rule::Uls610ab: { // EN 1990 (6.10a) and (6.10b); xi reduces the unfavourable G only
        Scheme a{"ULS 6.10a", -1, f.gammaGsup, f.gammaGinf, std::vector<double>(n)};
        for (int i = 0; i < n; ++i)
            a.factor[i] = f.gammaQ * psi(variables_[i]).psi0;
        out.push_back(std::move(a));
        leading("ULS 6.10b", f.xi * f.gammaGsup, f.gammaGinf, f.gammaQ, f.gammaQ);
        break;
    }
    case Rule::SlsCharacteristic: // EN 1990 (6.14b)
        leading("SLS characteristic", 1, 1, 1, 1);
        break;
    }
    return out;
}

namespace {

const double *coefficients(const auto &poly, Effect effect, int &degree)
{
    switch (effect) {
    case Effect::V:
        degree = 2;
        return poly.V;
    case Effect::M:
        degree = 3;
        return poly.M;
    case Effect::w:
        break;
    }
    degree = 5;
    return poly.w;
}

} // namespace

std::string Combinations::describe(const Scheme &scheme, bool gFavourable, const std::vector<char> &on) const
{
    std::string s = scheme.label;
    if (scheme.leading >= 0)
        s += ", " + name(variables_[scheme.leading]) + " leading";
    std::vector<std::string> placed;
    const std::size_t nr = regions_.size();
    for (std::size_t a = 0; a < variables_.size(); ++a) {
        std::vector<std::string> spans, items;
        for (std::size_t r = 0; r < nr; ++r) {
            if (!on[a * nr + r])
                continue;
            if (regions_[r].overhang)
                items.push_back(regions_[r].name);
            else
                spans.push_back(regions_[r].name.substr(5)); // the number of "span N"
        }
        if (!spans.empty())
            items.insert(items.begin(), (spans.size() == 1 ? "span " : "spans ") + listOf(spans));
        if (!items.empty())
            placed.push_back(name(variables_[a]) + " on " + listOf(items));
    }
    if (placed.empty() && !variables_.empty())
        s += ", no variable action placed";
    for (std::size_t i = 0; i < placed.size(); ++i)
        s += (i == 0 ? ", " : "; ") + placed[i];
    if (gFavourable)
        s += ", G favourable";
    return s;
}

EnvelopeExtreme Combinations::extreme(Effect effect, Target target, Rule rule) const
{
    if (intervals_.empty())
        return {};
    return extreme(effect, target, rule, {intervals_.front().x0, intervals_.back().x0 + intervals_.back().h});
}

double Combinations::unitAt(Effect effect, int unit, double x, bool fromLeft) const
{
    const Interval &in = intervalAt(x, fromLeft);
    int degree = 0;
    const double *c = coefficients(in.units[unit], effect, degree);
    return beam::polyAt(c, degree, x - in.x0);
}

const Combinations::Interval &Combinations::intervalAt(double x, bool fromLeft) const
{
    std::size_t i = 0;
    while (i + 1 < intervals_.size() &&
           (fromLeft ? intervals_[i].x0 + intervals_[i].h < x : intervals_[i + 1].x0 <= x))
        ++i;
    return intervals_[i];
}

EnvelopeExtreme Combinations::extreme(Effect effect, Target target, Rule rule, const Range &range) const
{
    if (intervals_.empty())
        return {};
    // The pieces within the range, in their own t, less the datum's line for each unit.
    std::vector<Interval> pieces;
    const int nu0 = units();
    std::vector<double> d0(nu0), d1(nu0);
    if (effect == Effect::w && range.datum != Range::Datum::None)
        for (int u = 0; u < nu0; ++u) {
            const double xa = range.datum == Range::Datum::Level ? range.level : range.x1;
            d0[u] = unitAt(effect, u, xa, false);
            d1[u] = range.datum == Range::Datum::Level
                        ? 0
                        : (unitAt(effect, u, range.x2, true) - d0[u]) / (range.x2 - range.x1);
        }
    for (const Interval &whole : intervals_) {
        const double ta = std::max(0.0, range.x1 - whole.x0), tb = std::min(whole.h, range.x2 - whole.x0);
        if (!(tb > ta))
            continue;
        Interval in = whole;
        in.x0 = whole.x0 + ta;
        in.h = tb - ta;
        for (int u = 0; u < nu0; ++u) {
            Poly &q = in.units[u];
            shift(q.V, 2, ta);
            shift(q.M, 3, ta);
            shift(q.w, 5, ta);
            if (effect == Effect::w && range.datum != Range::Datum::None) {
                const double xa = range.datum == Range::Datum::Level ? range.level : range.x1;
                q.w[0] -= d0[u] + d1[u] * (in.x0 - xa);
                q.w[1] -= d1[u];
            }
        }
        pieces.push_back(std::move(in));
    }
    if (pieces.empty())
        return {};
    const std::vector<Scheme> all = schemes(rule);
    const double sign = target == Target::Max ? 1 : -1;
    const int nu = units();
    const int nr = static_cast<int>(regions_.size());

    struct Best {
        double score = -INFINITY;
        double x = 0;
        int scheme = 0;
        bool gFavourable = false;
        std::vector<char> on;
    } best;

    std::vector<double> at(nu);
    std::vector<char> on(nu - 1);
    // The envelope at t of interval i, over all schemes, patterns chosen where they add.
    auto consider = [&](const Interval &in, double t) {
        for (int u = 0; u < nu; ++u) {
            int degree = 0;
            const double *c = coefficients(in.units[u], effect, degree);
            at[u] = sign * beam::polyAt(c, degree, t);
        }
        for (std::size_t k = 0; k < all.size(); ++k) {
            const Scheme &s = all[k];
            const double sup = s.gSup * at[0], inf = s.gInf * at[0];
            double score = std::max(sup, inf);
            for (int u = 1; u < nu; ++u) {
                const double term = s.factor[(u - 1) / nr] * at[u];
                on[u - 1] = term > 0;
                if (term > 0)
                    score += term;
            }
            // Rounding must not move a tie away from the first x (symmetric beams).
            if (score > best.score + 1e-12 * std::abs(score)) {
                best.score = score;
                best.x = in.x0 + t;
                best.scheme = static_cast<int>(k);
                best.gFavourable = inf > sup && s.gInf != s.gSup;
                best.on = on;
            }
        }
    };

    std::vector<double> cuts;
    double roots[5];
    for (const Interval &in : pieces) {
        cuts.assign({0.0, in.h});
        for (int u = 0; u < nu; ++u) {
            int degree = 0;
            const double *c = coefficients(in.units[u], effect, degree);
            const int n = beam::signChangeRoots(c, degree, 0, in.h, roots);
            cuts.insert(cuts.end(), roots, roots + n);
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (std::size_t j = 0; j + 1 < cuts.size(); ++j) {
            const double ta = cuts[j], tb = cuts[j + 1];
            const double mid = (ta + tb) / 2;
            consider(in, ta);
            // Between the cuts no unit changes sign: each scheme is one polynomial there.
            for (const Scheme &s : all) {
                int degree = 0;
                double sum[6] = {};
                const double *g = coefficients(in.units[0], effect, degree);
                const double g0 = sign * beam::polyAt(g, degree, mid);
                const double gf = g0 >= 0 ? std::max(s.gSup, s.gInf) : std::min(s.gSup, s.gInf);
                for (int i = 0; i <= degree; ++i)
                    sum[i] = gf * g[i];
                for (int u = 1; u < nu; ++u) {
                    const double *c = coefficients(in.units[u], effect, degree);
                    const double f = s.factor[(u - 1) / nr];
                    if (f > 0 && sign * beam::polyAt(c, degree, mid) > 0)
                        for (int i = 0; i <= degree; ++i)
                            sum[i] += f * c[i];
                }
                double slope[5];
                for (int i = 1; i <= degree; ++i)
                    slope[i - 1] = i * sum[i];
                const int n = beam::signChangeRoots(slope, degree - 1, ta, tb, roots);
                for (int i = 0; i < n; ++i)
                    consider(in, roots[i]);
            }
        }
        consider(in, in.h);
    }
    return {sign * best.score,
            best.x,
            describe(all[best.scheme], best.gFavourable, best.on),
            {best.scheme, best.gFavourable, best.on}};
}

std::pair<double, double> Combinations::at(Effect effect, Rule rule, double x, bool fromLeft) const
{
    if (intervals_.empty())
        return {0, 0};
    const std::vector<Scheme> all = schemes(rule);
    std::vector<double> values(units());
    for (int u = 0; u < units(); ++u)
        values[u] = unitAt(effect, u, x, fromLeft);
    return bounds(all, values);
}

std::pair<double, double> Combinations::bounds(const std::vector<Scheme> &all,
                                               const std::vector<double> &at) const
{
    const int nu = units();
    const int nr = static_cast<int>(regions_.size());
    double hi = -INFINITY, lo = INFINITY;
    for (const Scheme &s : all) {
        double up = std::max(s.gSup * at[0], s.gInf * at[0]);
        double down = std::min(s.gSup * at[0], s.gInf * at[0]);
        for (int u = 1; u < nu; ++u) {
            const double term = s.factor[(u - 1) / nr] * at[u];
            (term > 0 ? up : down) += term;
        }
        hi = std::max(hi, up);
        lo = std::min(lo, down);
    }
    return {hi, lo};
}

beam::Beam Combinations::combined(const beam::Beam &beam, Rule rule, const Pattern &pattern) const
{
    const std::vector<Scheme> all = schemes(rule);
    if (pattern.scheme < 0 || pattern.scheme >= static_cast<int>(all.size()) ||
        beam.loads.size() != actions_.size())
        throw CombinationError("the pattern is not one of this beam's combinations");
    const Scheme &s = all[static_cast<std::size_t>(pattern.scheme)];
    const double g = pattern.gFavourable ? s.gInf : s.gSup;
    auto scaled = [](beam::Load l, double f) {
        l.v1 *= f;
        l.v2 *= f;
        return l;
    };
    beam::Beam out = beam;
    out.loads.clear();
    for (beam::Support &sup : out.supports)
        sup.settle *= g;
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].kind == ActionKind::Permanent)
            out.loads.push_back(scaled(beam.loads[i], g));
    const std::size_t nr = regions_.size();
    beam::Load part;
    for (std::size_t a = 0; a < variables_.size(); ++a)
        for (std::size_t r = 0; r < nr; ++r) {
            if (a * nr + r >= pattern.on.size() || !pattern.on[a * nr + r])
                continue;
            for (std::size_t i = 0; i < actions_.size(); ++i)
                if (actions_[i] == variables_[a] &&
                    clip(beam.loads[i], regions_[r].x1, regions_[r].x2, r + 1 == nr, part))
                    out.loads.push_back(scaled(part, s.factor[a]));
        }
    return out;
}

EnvelopeCurve Combinations::curve(Effect effect, Rule rule, int n) const
{
    if (n < 2)
        throw CombinationError("an envelope needs at least 2 points");
    EnvelopeCurve out;
    if (intervals_.empty())
        return out;
    const std::vector<Scheme> all = schemes(rule);
    const int nu = units();
    const double L = intervals_.back().x0 + intervals_.back().h;
    std::vector<double> at(nu);
    std::size_t i = 0;
    for (int k = 0; k < n; ++k) {
        const double x = k + 1 == n ? L : L * k / (n - 1);
        while (i + 1 < intervals_.size() && intervals_[i + 1].x0 <= x)
            ++i;
        const Interval &in = intervals_[i];
        for (int u = 0; u < nu; ++u) {
            int degree = 0;
            const double *c = coefficients(in.units[u], effect, degree);
            at[u] = beam::polyAt(c, degree, x - in.x0);
        }
        const auto [hi, lo] = bounds(all, at);
        out.x.push_back(x);
        out.max.push_back(hi);
        out.min.push_back(lo);
    }
    return out;
}

} // namespace kurvex::design
