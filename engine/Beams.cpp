// SPDX-License-Identifier: MIT
#include "engine/Beams.h"

#include "calc/SectionExtras.h"
#include "engine/Calculation.h"
#include "engine/Values.h"
#include "platform/InputRules.h"
#include "platform/NumberText.h"

#include <nlohmann/json.hpp>
#ifdef KURVEX_WITH_SIMDJSON
#include <simdjson.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <tuple>

namespace kurvex::engine {

const std::vector<BeamValue> kBeamValues{
    {"area", "mm²"},
    {"mass", "kg"},
    {"I", "mm⁴"},
    {"e", "mm"},
    {"W_top", "mm³"},
    {"W_bottom", "mm³"},
    {"self_weight", "N/m"},
    {"M_max", "Nm"},
    {"x_M_max", "mm"},
    {"M_min", "Nm"},
    {"x_M_min", "mm"},
    {"V_max_abs", "N"},
    {"x_V_max_abs", "mm"},
    {"w_max", "mm"},
    {"x_w_max", "mm"},
    {"w_min", "mm"},
    {"x_w_min", "mm"},
    {"x_stress", "mm"},
    {"stress_top", "MPa"},
    {"stress_bottom", "MPa"},
    {"x_stress_other", "mm"},
    {"stress_top_other", "MPa"},
    {"stress_bottom_other", "MPa"},
    {"stress_max", "MPa"},
    {"utilisation", ""},
    {"deflection_utilisation", ""},
};

namespace {

enum V : std::size_t {
    Area,
    Mass,
    Inertia,
    Centroid,
    WTop,
    WBottom,
    SelfWeight,
    MMax,
    XMMax,
    MMin,
    XMMin,
    VMax,
    XVMax,
    WMax,
    XWMax,
    WMin,
    XWMin,
    XStress,
    StressTop,
    StressBottom,
    XStressOther,
    StressTopOther,
    StressBottomOther,
    StressMax,
    Utilisation,
    DeflectionUtilisation,
};

constexpr double kGravity = 9.81; // m/s^2, as for every self-weight of the program

std::vector<std::string_view> split(std::string_view text, char by)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(by, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// What the section gives the beam: the real section's when a standard section is named.
struct SectionData {
    double A = 0, I = 0, E = 0, rho = 0, L = 0, e = 0;
    beam::Edges edges;
    std::optional<double> fy, limit;
    std::string material, checkGeometry, overridden;
};

// A check value as given, or the material's strength; the default steel of a standard
// section gives its strength only to a beam with a deflection check, as for a load case.
std::optional<double> given(const RowInput &in, std::size_t index)
{
    std::optional<std::string_view> text = in.values[index];
    const RowMaterial material = rowMaterial(in);
    if (!text && material.material && index == kFy && (!material.defaultSteel || in.given(kLimit)))
        text = material.material->fy;
    if (!text)
        return std::nullopt;
    return StrToFloat(*text, '.');
}

SectionData sectionOf(const RowInput &in, profil &record)
{
    // A beam's length is its own, not the window's "zero or more": read here, once for the
    // beams that share a section.
    const std::size_t kL = kDimensionCount;
    double L = in.numbers[kL].value_or(std::numeric_limits<double>::quiet_NaN());
    if (in.values[kL])
        try {
            L = StrToFloat(*in.values[kL], '.');
        } catch (const std::exception &) {
            L = std::numeric_limits<double>::quiet_NaN(); // the calculation names the fault
        }
    if (L <= 0 || (std::isinf(L) && L < 0))
        throw std::runtime_error("L (" + shortestText(L) + " mm) must be greater than zero");
    RowInput sectionOnly = in;
    sectionOnly.loadCase = 0;
    sectionOnly.beamSection = true;
    Result r;
    RowNumbers numbers;
    // The load cases' own section: the real one of a standard section (radii, dimensions
    // given over it), the default steel, impossible sections refused.
    calculate(sectionOnly, r, &numbers);
    if (!r.error.empty())
        throw std::runtime_error(r.error);
    const profil &p = record = r.record;
    SectionData s;
    const bool real = r[More::CheckGeometry] == "catalogue";
    s.A = real ? numbers.Ar : p.flaeche;
    s.I = real ? numbers.Ir : p.traegheitsmoment;
    s.E = p.emodul;
    s.rho = p.dichte;
    s.L = p.laenge;
    s.material = r[More::Material];
    s.checkGeometry = r[More::CheckGeometry];
    s.overridden = r[More::Overridden];
    s.e = numbers.values[static_cast<std::size_t>(Out::E)];
    s.edges = {numbers.values[static_cast<std::size_t>(Out::WTop)],
               numbers.values[static_cast<std::size_t>(Out::WBottom)]};
    s.fy = given(in, kFy);
    s.limit = given(in, kLimit);
    return s;
}

// Shear area of the window's shapes, mm^2: the parts that stand upright carry the shear.
double shearArea(const profil &p, int shape, double area)
{
    const double B = p.breite1, b = p.breite2, H = p.hoehe1, h = p.hoehe2, s = p.staerke1, t = p.staerke2;
    switch (shape) {
    case 2:
        return area / 2;
    case 4:
        return h * (B - b);
    case 5:
        return (H - 2 * s) * t;
    case 6:
    case 7:
    case 8:
        return 2 * s * H;
    case 9:
        return (H - 2 * h) * s;
    case 10:
        return H * s;
    case 11:
        return (H - s) * t;
    case 12:
        return (H - t) * s;
    default: // rod and flat bar
        return area / 1.2;
    }
}

// A result as the program writes it: rounded to the row's places. A value that cannot
// be written honestly makes the beam's error rather than a wrong text.
NumberText text(double v, int precision)
{
    if (!std::isfinite(v))
        throw std::runtime_error("a result is beyond the range of a double");
    return shownNumberText(v, precision, '.');
}

// The texts of one beam at its places. Positions recur (a support is a reaction's x and
// the end of two spans), so each distinct value is written once.
class BeamTexts {
public:
    // Empties the table for a beam at `precision` places; the table's storage is kept, as
    // making it anew for every beam of a batch costs more than a beam's lookups.
    void reset(int precision)
    {
        precision_ = precision;
        count_ = 0;
        used_ = 0;
    }

    // text(v, precision); throws as text() does.
    const NumberText &operator()(double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        // Open addressing over the value's bits; a full table formats every further value.
        std::size_t i = (bits * 0x9E3779B97F4A7C15u) >> (64 - kBits);
        for (std::size_t probe = 0; probe < kSize; ++probe, i = (i + 1) & (kSize - 1)) {
            if (!(used_ >> i & 1)) {
                if (count_ == kSize / 2)
                    break;
                used_ |= std::uint64_t(1) << i;
                ++count_;
                bits_[i] = bits;
                return texts_[i] = text(v, precision_);
            }
            if (bits_[i] == bits)
                return texts_[i];
        }
        return spare_ = text(v, precision_);
    }

private:
    static constexpr int kBits = 6;
    static constexpr std::size_t kSize = std::size_t(1) << kBits;
    int precision_ = 4;
    std::size_t count_ = 0;
    std::uint64_t used_ = 0; // a bit for each slot
    static_assert(kSize <= 64);
    std::array<std::uint64_t, kSize> bits_;
    std::array<NumberText, kSize> texts_;
    NumberText spare_;
};

// Ratios keep four significant digits whatever the places, so that a rounded 0 never
// stands next to "fails"; so do rotations, whose radians are small.
NumberText ratio(double v, int precision)
{
    int places = precision;
    if (v != 0 && std::isfinite(v))
        places = std::max(places, 3 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    return text(v, std::min(places, 300));
}

bool sameProfile(const std::optional<StandardSection> &a, const std::optional<StandardSection> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->name == b->name && a->family == b->family && a->h == b->h && a->b == b->b && a->tw == b->tw &&
           a->tf == b->tf && a->r1 == b->r1 && a->r2 == b->r2;
}

// The section of the previous beam, which most beams of a batch share: calculate() writes
// texts nobody reads here, and the section's own values need their texts only once.
class SectionCache {
public:
    enum Text { Area, Mass, Inertia, Centroid, WTop, WBottom, SelfWeight, Modulus, Density, Count };

    // The section for `in`; throws what sectionOf throws, every time it is asked.
    const SectionData &get(const RowInput &in)
    {
        if (!valid_ || !sameInputs(in)) {
            key_ = in;
            key_.id.reset();
            for (std::size_t i = 0; i < key_.values.size(); ++i)
                if (key_.values[i])
                    key_.values[i] = keyTexts_[i].assign(*key_.values[i]);
            valid_ = true;
            error_.reset();
            for (auto &t : texts_)
                t.reset();
            try {
                data_ = sectionOf(in, record_);
            } catch (const std::exception &e) {
                error_ = e.what();
            }
        }
        if (error_)
            throw std::runtime_error(*error_);
        return data_;
    }
    const profil &record() const { return record_; }

    // text(v, precision) of a value that depends on the section alone; throws as text() does.
    const NumberText &shown(Text which, double v)
    {
        auto &t = texts_[which];
        if (!t)
            t = text(v, key_.precision);
        return *t;
    }

private:
    bool sameInputs(const RowInput &in) const
    {
        // The id and load case do not reach the section; everything else may.
        return in.shape == key_.shape && in.material == key_.material && in.precision == key_.precision &&
               in.values == key_.values && sameProfile(in.profile, key_.profile);
    }

    bool valid_ = false;
    RowInput key_; // its texts are compared by content: the row's own storage changes
    std::array<std::string, kValueCount> keyTexts_;
    SectionData data_;
    profil record_;
    std::optional<std::string> error_;
    std::array<std::optional<NumberText>, Count> texts_;
};

} // namespace

void BeamResult::clear()
{
    values.assign(kBeamValues.size(), NumberText());
    reactions.clear();
    spans.clear();
    at.clear();
    material.clear();
    checkGeometry.clear();
    overridden.clear();
    E = rho = NumberText();
    governingEdge.clear();
    verdict.clear();
    warning.clear();
    error.clear();
    if (solution) { // its storage serves the next beam
        storage_ = std::move(*solution);
        solution.reset();
    }
    L = 0;
    // Making a record anew costs a beam without design as much as its supports' reading.
    if (designRecord.written)
        designRecord.clear();
}

bool isGeneralBeam(const BeamInput &in)
{
    return !in.supports.empty() || !in.loads.empty() || !in.hinges.empty();
}

double parseNumber(std::string_view what, std::string_view text)
{
    try {
        return StrToFloat(text, '.');
    } catch (const std::exception &) {
        throw UsageError(std::string(what) + ": '" + std::string(text) + "' is not a number");
    }
}

beam::Support parseSupport(std::string_view text)
{
    const auto f = split(text, ':');
    const auto type = f.size() >= 2 ? beam::supportType(f[1]) : std::nullopt;
    // A spring's stiffness and a rotational spring's are the third field.
    const std::size_t fixed =
        type == beam::SupportType::Spring || type == beam::SupportType::RotSpring ? 3u : 2u;
    if (!type || f.size() < fixed)
        throw UsageError("--support '" + std::string(text) +
                         "' is not X:pin, X:roller, X:fixed, X:spring:K or X:rotspring:KR (then kr=KR, "
                         "settle=MM)");
    const std::string item = "--support " + std::string(text);
    beam::Support s;
    s.type = *type;
    s.x = parseNumber(item, f[0]);
    if (s.type == beam::SupportType::Spring)
        s.k = parseNumber(item, f[2]);
    if (s.type == beam::SupportType::RotSpring)
        s.kr = parseNumber(item, f[2]);
    for (std::size_t i = fixed; i < f.size(); ++i) {
        const std::size_t eq = f[i].find('=');
        const std::string_view name = f[i].substr(0, eq);
        if (eq == std::string_view::npos || (name != "kr" && name != "settle"))
            throw UsageError(item + ": '" + std::string(f[i]) + "' is not kr=KR (Nm/rad) or settle=MM");
        (name == "kr" ? s.kr : s.settle) = parseNumber(item, f[i].substr(eq + 1));
    }
    return s;
}

beam::Load parseLoad(std::string_view text)
{
    const auto f = split(text, ':');
    const auto type = beam::loadType(f[0]);
    // A point load and a moment have a position and a value, the others a range.
    const bool range = type == beam::LoadType::Udl || type == beam::LoadType::Linear;
    const std::size_t fields = type == beam::LoadType::Linear ? 5 : range ? 4 : 3;
    // A moment at a hinge says which part it turns: moment:X:M:left.
    const bool sided = type == beam::LoadType::Moment && f.size() == 4;
    if (!type || (f.size() != fields && !sided))
        throw UsageError("--load '" + std::string(text) +
                         "' is not point:X:F, udl:X1:X2:Q, linear:X1:X2:Q1:Q2 or moment:X:M[:left|right]");
    const std::string item = "--load " + std::string(text);
    auto number = [&](std::size_t i) { return parseNumber(item, f[i]); };
    beam::Load l;
    l.type = *type;
    l.x1 = number(1);
    if (range)
        l.x2 = number(2);
    l.v1 = number(range ? 3 : 2);
    if (l.type == beam::LoadType::Linear)
        l.v2 = number(4);
    if (sided) {
        const auto side = beam::side(f[3]);
        if (!side)
            throw UsageError("--load '" + std::string(text) + "': '" + std::string(f[3]) + "' is not " +
                             beam::kSides);
        l.side = *side;
    }
    return l;
}

void solveBeam(const BeamInput &in, BeamResult &r)
{
    if (in.designOptions.on && in.designOptions.select) {
        try {
            checkBeam(in, in.dialect);
            selectSection(in, r);
        } catch (const std::exception &e) {
            r.clear();
            r.error = e.what();
        }
        return;
    }
    r.clear();
    const int n = in.row.precision;
    try {
        checkBeam(in, in.dialect);
        thread_local SectionCache cache;
        const SectionData &s = cache.get(in.row);
        r.material = s.material;
        r.checkGeometry = s.checkGeometry;
        r.overridden = s.overridden;
        r.L = s.L;
        thread_local beam::Beam b; // its lists keep their storage from beam to beam
        b.L = s.L;
        b.E = s.E;
        b.I = s.I;
        b.GAs = 0;
        b.supports = in.supports;
        b.hinges = in.hinges;
        b.loads = in.loads;
        const double selfWeight = s.rho * s.A * kGravity * 1e-3; // g/cm^3 * mm^2 -> N/m
        if (in.selfWeight)
            b.loads.push_back({beam::LoadType::Udl, 0, s.L, selfWeight, 0});
        if (in.shearDeformation) {
            double G = 0;
            if (in.G)
                G = *in.G;
            else if (in.nu)
                G = s.E / (2 * (1 + *in.nu));
            else
                throw std::runtime_error(
                    "--shear-deformation needs the shear modulus G=MPa or Poisson's ratio nu=");
            b.GAs = G * shearArea(cache.record(), in.row.shape->number, s.A);
        }
        beam::Solution &sol = r.storage_;
        beam::solve(b, sol);
        // The design checks its own way (designBeam): no characteristic stress check beside it.
        const bool design = in.designOptions.on;
        const beam::CheckResult c =
            beam::check(sol, s.edges, design ? std::nullopt : s.fy, design ? std::nullopt : s.limit);

        thread_local BeamTexts shown;
        shown.reset(n);
        auto set = [&](V v, double value) { r.values[v] = shown(value); };
        auto setSection = [&](V v, SectionCache::Text t, double value) {
            r.values[v] = cache.shown(t, value);
        };
        setSection(Area, SectionCache::Area, s.A);
        setSection(Mass, SectionCache::Mass, s.A * s.L * s.rho * 1e-6);
        setSection(Inertia, SectionCache::Inertia, s.I);
        setSection(Centroid, SectionCache::Centroid, s.e);
        setSection(WTop, SectionCache::WTop, s.edges.wTop);
        setSection(WBottom, SectionCache::WBottom, s.edges.wBottom);
        if (in.selfWeight)
            setSection(SelfWeight, SectionCache::SelfWeight, selfWeight);
        r.E = cache.shown(SectionCache::Modulus, s.E);
        r.rho = cache.shown(SectionCache::Density, s.rho);
        // What is only the rounding of the solution (w = 5e-15 at a support) is 0: each
        // kind of value measured against its largest on this beam.
        const double mScale = std::max(std::fabs(sol.mMax().value), std::fabs(sol.mMin().value));
        const double vScale = std::fabs(sol.vAbsMax().value);
        const double wScale = std::max(std::fabs(sol.wMax().value), std::fabs(sol.wMin().value));
        const double thetaScale = wScale / s.L;
        auto noiseless = [](double v, double scale) { return std::fabs(v) <= 1e-12 * scale ? 0.0 : v; };
        set(MMax, noiseless(sol.mMax().value, mScale));
        set(XMMax, sol.mMax().x);
        set(MMin, noiseless(sol.mMin().value, mScale));
        set(XMMin, sol.mMin().x);
        set(VMax, sol.vAbsMax().value);
        set(XVMax, sol.vAbsMax().x);
        set(WMax, noiseless(sol.wMax().value, wScale));
        set(XWMax, sol.wMax().x);
        set(WMin, noiseless(sol.wMin().value, wScale));
        set(XWMin, sol.wMin().x);
        // Tension positive: a sagging moment pulls the bottom edge and pushes the top.
        const double sScale = c.stressMax;
        auto top = [&](const beam::EdgeStresses &e) { return noiseless(e.M > 0 ? -e.top : e.top, sScale); };
        auto bottom = [&](const beam::EdgeStresses &e) {
            return noiseless(e.M < 0 ? -e.bottom : e.bottom, sScale);
        };
        set(XStress, c.governing.x);
        set(StressTop, top(c.governing));
        set(StressBottom, bottom(c.governing));
        // Only an asymmetric section has another edge that may govern under the other sign.
        const bool asymmetric =
            std::fabs(s.edges.wTop - s.edges.wBottom) > 1e-9 * std::max(s.edges.wTop, s.edges.wBottom);
        double topMax = c.governing.top, bottomMax = c.governing.bottom;
        if (c.otherSign && asymmetric) {
            set(XStressOther, c.otherSign->x);
            set(StressTopOther, top(*c.otherSign));
            set(StressBottomOther, bottom(*c.otherSign));
            topMax = std::max(topMax, c.otherSign->top);
            bottomMax = std::max(bottomMax, c.otherSign->bottom);
        }
        r.governingEdge = std::fabs(topMax - bottomMax) <= 1e-12 * c.stressMax ? "both"
                          : topMax > bottomMax                                 ? "top"
                                                                               : "bottom";
        set(StressMax, c.stressMax);
        if (c.utilisation)
            r.values[Utilisation] = ratio(*c.utilisation, n);
        if (c.deflectionUtilisation)
            r.values[DeflectionUtilisation] = ratio(*c.deflectionUtilisation, n);
        if (c.fails)
            r.verdict = *c.fails ? "fails" : "ok";

        double rScale = vScale;
        for (const beam::Reaction &re : sol.reactions())
            rScale = std::max(rScale, std::fabs(re.R));
        for (std::size_t i = 0; i < sol.reactions().size(); ++i) {
            const beam::Reaction &re = sol.reactions()[i];
            const bool holdsRotation = re.type == beam::SupportType::Fixed || in.supports[i].kr > 0;
            r.reactions.push_back({shown(re.x), shown(noiseless(re.R, rScale)),
                                   holdsRotation ? shown(noiseless(re.M, mScale)) : NumberText(), re.type});
        }
        for (const beam::SpanCheck &sc : c.spans)
            r.spans.push_back({shown(sc.span.x1), shown(sc.span.x2), shown(sc.length),
                               shown(noiseless(sc.span.wAbsMax.value, wScale)), shown(sc.span.wAbsMax.x),
                               s.limit && !design ? shown(sc.limit) : NumberText(),
                               s.limit && !design ? ratio(sc.utilisation, n) : NumberText(), sc.span.overhang,
                               shown(noiseless(sc.wRelative, wScale)), shown(sc.xRelative)});
        for (double x : in.at) {
            BeamResult::At a;
            a.x = shown(x);
            const beam::Values left = x > 0 ? sol.left(x) : sol.right(x);
            const beam::Values right = x < s.L ? sol.right(x) : sol.left(x);
            const double scales[4] = {vScale, mScale, thetaScale, wScale};
            const double l[4] = {left.V, left.M, left.theta, left.w};
            const double rr[4] = {right.V, right.M, right.theta, right.w};
            for (int i = 0; i < 4; ++i) {
                // theta in radians at the beam's places would show one digit or none.
                auto shownAt = [&](double v) {
                    v = noiseless(v, scales[i]);
                    return i == 2 ? ratio(v, n) : shown(v);
                };
                a.left[i] = shownAt(l[i]);
                a.right[i] = shownAt(rr[i]);
                a.jump = a.jump || a.left[i] != a.right[i];
            }
            r.at.push_back(std::move(a));
        }

        const double wLargest = std::max(std::fabs(sol.wMax().value), std::fabs(sol.wMin().value));
        std::string why;
        if (wLargest > s.L / 10)
            why = "the deflection is over L/10";
        if (s.fy && c.stressMax > *s.fy)
            why += std::string(why.empty() ? "" : " and ") + "the strain is over fy/E";
        if (!why.empty())
            r.warning = why + ": outside small-deflection linear elasticity, the results are not reliable";
        if (design)
            designBeam(in, b, s.E, cache.record(), r);
        r.solution = std::move(sol);
    } catch (const std::exception &e) {
        r.clear();
        r.error = e.what();
    }
}

namespace {

// nlohmann's escapes (\n, \u001f, U+FFFD for bytes that are not UTF-8) as before; most
// texts (ids, verdicts) need none.
template <class Sink> void jsonString(std::string_view s, Sink &out)
{
    if (std::all_of(s.begin(), s.end(),
                    [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; })) {
        out << '"' << s << '"';
        return;
    }
    out << nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class Sink> void jsonNumber(const NumberText &t, Sink &out)
{
    if (t.empty())
        out << "null";
    else
        out << t;
}

const char *const kAtKeys[4] = {"V", "M", "theta", "w"};
const char *const kAtUnits[4] = {"N", "Nm", "rad", "mm"};

void jsonBeam(const BeamInput &in, const BeamResult &r, Output &output)
{
    Output::Cursor out(output);
    out << "{\"id\":";
    if (in.row.id)
        jsonString(*in.row.id, out);
    else
        out << "null";
    // The section as named, like a load case's row.
    out << ",\"shape\":";
    if (in.row.shape)
        out << std::to_string(in.row.shape->number);
    else
        out << "null";
    out << ",\"profile\":";
    if (in.row.profile) // a catalogue name: letters, digits, blanks, "x" and "."
        out << '"' << in.row.profile->name << '"';
    else
        out << "null";
    out << ",\"L\":";
    jsonNumber(r.error.empty() ? text(r.L, in.row.precision) : NumberText(), out);
    out << ",\"E\":";
    jsonNumber(r.E, out);
    out << ",\"rho\":";
    jsonNumber(r.rho, out);
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const BeamValue &v : kBeamValues)
            n.push_back(",\"" + std::string(v.key) + "\":");
        return n;
    }();
    for (std::size_t i = 0; i < kBeamValues.size(); ++i) {
        out << names[i];
        jsonNumber(r.values[i], out);
    }
    out << ",\"reactions\":[";
    for (std::size_t i = 0; i < r.reactions.size(); ++i) {
        const auto &re = r.reactions[i];
        out << (i ? "," : "") << "{\"x\":" << re.x << ",\"type\":\"" << beam::name(re.type)
            << "\",\"R\":" << re.R << ",\"M\":";
        jsonNumber(re.M, out);
        out << '}';
    }
    out << "],\"spans\":[";
    for (std::size_t i = 0; i < r.spans.size(); ++i) {
        const auto &s = r.spans[i];
        out << (i ? "," : "") << "{\"x1\":" << s.x1 << ",\"x2\":" << s.x2 << ",\"length\":" << s.length
            << ",\"overhang\":" << (s.overhang ? "true" : "false") << ",\"w_abs_max\":" << s.w
            << ",\"x_w_abs_max\":" << s.xw << ",\"w_relative\":" << s.wRelative
            << ",\"x_w_relative\":" << s.xRelative << ",\"limit\":";
        jsonNumber(s.limit, out);
        out << ",\"utilisation\":";
        jsonNumber(s.utilisation, out);
        out << '}';
    }
    out << "],\"at\":[";
    for (std::size_t i = 0; i < r.at.size(); ++i) {
        const auto &a = r.at[i];
        out << (i ? "," : "") << "{\"x\":" << a.x;
        auto values = [&](const std::array<NumberText, 4> &v) {
            for (int k = 0; k < 4; ++k)
                out << (k ? ",\"" : "\"") << kAtKeys[k] << "\":" << v[static_cast<std::size_t>(k)];
        };
        if (a.jump) {
            out << ",\"left\":{";
            values(a.left);
            out << "},\"right\":{";
            values(a.right);
            out << '}';
        } else {
            out << ',';
            values(a.right);
        }
        out << '}';
    }
    out << ']';
    if (in.designOptions.on)
        out << std::string_view(designJson(r.designRecord, in.row.precision));
    // The words: a JSON string, or null where there is none.
    for (const auto &[key, word] :
         {std::pair<std::string_view, const std::string &>{"overridden", r.overridden},
          {"material", r.material},
          {"check_geometry", r.checkGeometry},
          {"governing_edge", r.governingEdge},
          {"verdict", r.verdict},
          {"warning", r.warning},
          {"error", r.error}}) {
        out << ",\"" << key << "\":";
        if (word.empty())
            out << "null";
        else
            jsonString(word, out);
    }
    out << "}\n";
    out.done();
}

// Lists in one cell each: "x:R" per support ("x:R:M" for a clamp), "x1-x2:w@x:u" per span.
void csvBeam(const BeamInput &in, const BeamResult &r, Output &out)
{
    if (in.row.id)
        csvField(*in.row.id, out);
    out << ',';
    if (in.row.shape)
        out << std::to_string(in.row.shape->number);
    out << ',';
    if (in.row.profile)
        csvField(in.row.profile->name, out);
    out << ',';
    if (r.error.empty())
        out << text(r.L, in.row.precision);
    out << ',' << r.E << ',' << r.rho;
    for (const NumberText &v : r.values)
        out << ',' << v;
    std::string list;
    for (const auto &re : r.reactions)
        list += (list.empty() ? "" : ";") + re.x + ":" + re.R + (re.M.empty() ? "" : ":" + re.M);
    out << ',' << list;
    list.clear();
    for (const auto &s : r.spans)
        list += (list.empty() ? "" : ";") + s.x1 + "-" + s.x2 + ":" + s.w + "@" + s.xw +
                (s.utilisation.empty() ? "" : ":" + s.utilisation);
    out << ',' << list;
    list.clear();
    for (const auto &s : r.spans)
        list += (list.empty() ? "" : ";") + s.x1 + "-" + s.x2 + ":" + s.wRelative + "@" + s.xRelative;
    out << ',' << list;
    list.clear();
    for (const auto &a : r.at) { // both sides, equal where nothing jumps
        list += (list.empty() ? "" : ";") + a.x;
        for (const NumberText &v : a.left)
            list += ":" + v;
        for (const NumberText &v : a.right)
            list += ":" + v;
    }
    out << ',' << list << ',';
    csvField(r.overridden, out);
    out << ',';
    csvField(r.material, out);
    out << ',' << r.checkGeometry << ',' << r.governingEdge << ',' << r.verdict << ',';
    csvField(r.warning, out);
    out << ',';
    csvField(r.error, out);
    if (in.designOptions.on)
        out << designCsv(r.designRecord, in.row.precision);
    out << '\n';
}

void textBeam(const BeamInput &in, const BeamResult &r, Output &out)
{
    const std::size_t width = 24;
    auto line = [&](std::string_view label, std::string_view value, std::string_view unit) {
        out << label << std::string(width > label.size() ? width - label.size() : 1, ' ') << value;
        if (!unit.empty())
            out << ' ' << unit;
        out << '\n';
    };
    if (in.row.id)
        line("id", *in.row.id, {});
    if (in.row.shape)
        line("shape", std::to_string(in.row.shape->number) + " (" + in.row.shape->key + ")", {});
    if (in.row.profile)
        line("profile", in.row.profile->name, {});
    if (r.error.empty()) {
        line("L", text(r.L, in.row.precision), "mm");
        line("E", r.E, "MPa");
        line("rho", r.rho, "g/cm³");
        for (std::size_t i = 0; i < r.reactions.size(); ++i) {
            const auto &re = r.reactions[i];
            std::string v = "x " + re.x + " mm (" + beam::name(re.type) + "): R " + re.R + " N";
            if (!re.M.empty())
                v += ", M " + re.M + " Nm";
            line("reaction " + std::to_string(i + 1), v, {});
        }
        for (std::size_t i = 0; i < kBeamValues.size(); ++i)
            if (!r.values[i].empty())
                line(kBeamValues[i].key, r.values[i], kBeamValues[i].unit);
        for (std::size_t i = 0; i < r.spans.size(); ++i) {
            const auto &s = r.spans[i];
            std::string v = s.x1 + " to " + s.x2 + " mm" + (s.overhang ? " (overhang)" : "") +
                            ": largest |w| at x " + s.xw + " mm, w " + s.w + " mm";
            if (s.wRelative != s.w || s.xRelative != s.xw)
                v += "; from its supports' line at x " + s.xRelative + " mm, w " + s.wRelative + " mm";
            if (!s.limit.empty())
                v += ", limit " + s.limit + " mm, utilisation " + s.utilisation;
            line("span " + std::to_string(i + 1), v, {});
        }
        for (const auto &a : r.at) {
            auto values = [&](const std::array<NumberText, 4> &v) {
                std::string t;
                for (std::size_t k = 0; k < 4; ++k)
                    t += std::string(k ? ", " : "") + kAtKeys[k] + " " + v[k] + " " + kAtUnits[k];
                return t;
            };
            if (a.jump) {
                line("at x " + a.x + " mm, left", values(a.left), {});
                line("at x " + a.x + " mm, right", values(a.right), {});
            } else {
                line("at x " + a.x + " mm", values(a.right), {});
            }
        }
        if (in.designOptions.on)
            for (const DesignLine &d : designText(r.designRecord, in.row.precision))
                line(d.key, d.value, d.unit);
    }
    if (!r.overridden.empty())
        line("overridden", r.overridden, {});
    if (!r.material.empty())
        line("material", r.material, {});
    if (!r.checkGeometry.empty())
        line("check_geometry", r.checkGeometry, {});
    if (!r.governingEdge.empty())
        line("governing_edge", r.governingEdge, {});
    if (!r.verdict.empty())
        line("verdict", r.verdict, {});
    if (!r.warning.empty())
        line("warning", r.warning, {});
    if (!r.error.empty())
        line("error", r.error, {});
}

} // namespace

void writeBeamHeader(Format format, Output &out, bool design)
{
    if (format != Format::Csv)
        return;
    out << "id,shape,profile,L,E,rho";
    for (const BeamValue &v : kBeamValues)
        out << ',' << v.key;
    out << ",reactions,spans,spans_relative,at,overridden,material,check_geometry,governing_edge,verdict,"
           "warning,error";
    if (design)
        out << designCsvHeader();
    out << '\n';
}

void writeBeam(Format format, const BeamInput &in, const BeamResult &r, Output &out)
{
    switch (format) {
    case Format::Text:
        textBeam(in, r, out);
        break;
    case Format::Csv:
        csvBeam(in, r, out);
        break;
    case Format::Json:
        jsonBeam(in, r, out);
        break;
    }
}

std::string beamDiagramCsv(const beam::Solution &solution, int precision, int points)
{
    // Plain numbers with at least the row's places as significant digits, never "E-5".
    const int digits = std::clamp(precision, 12, 17);
    auto number = [&](double v) {
        char buf[64];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
        return std::string(buf, ec == std::errc() ? end : buf);
    };
    std::string csv = "x,V,M,theta,w\n";
    for (const auto &[x, v] : solution.diagram(points))
        csv += number(x) + ',' + number(v.V) + ',' + number(v.M) + ',' + number(v.theta) + ',' + number(v.w) +
               '\n';
    return csv;
}

namespace {

// The reader is written once over two JSON libraries: simdjson reads nearly every line,
// nlohmann-json the few whose meaning simdjson could give otherwise (see beamFromJson).
// An adapter gives a value's kind, number, text, the last member of a name (as nlohmann
// keeps it) and the items of a list.
struct Nlohmann {
    using Value = nlohmann::json;
    static bool isObject(const Value &v) { return v.is_object(); }
    static bool isArray(const Value &v) { return v.is_array(); }
    static bool isString(const Value &v) { return v.is_string(); }
    static bool isNumber(const Value &v) { return v.is_number(); }
    static bool isBool(const Value &v) { return v.is_boolean(); }
    static bool isNull(const Value &v) { return v.is_null(); }
    static std::string_view string(const Value &v) { return v.get_ref<const std::string &>(); }
    static double number(const Value &v) { return v.get<double>(); }
    static bool boolean(const Value &v) { return v.get<bool>(); }
    using Ref = const Value *;
    static Ref ref(const Value &v) { return &v; }
    template <class F> static void members(const Value &v, F &&f)
    {
        for (auto it = v.begin(); it != v.end(); ++it)
            f(std::string_view(it.key()), it.value());
    }
    template <class F> static void items(const Value &v, F &&f)
    {
        for (std::size_t i = 0; i < v.size(); ++i)
            f(i, v[i]);
    }
};

#ifdef KURVEX_WITH_SIMDJSON
struct Simdjson {
    using Value = simdjson::dom::element;
    using Type = simdjson::dom::element_type;
    static bool isObject(const Value &v) { return v.type() == Type::OBJECT; }
    static bool isArray(const Value &v) { return v.type() == Type::ARRAY; }
    static bool isString(const Value &v) { return v.type() == Type::STRING; }
    static bool isNumber(const Value &v)
    {
        const Type t = v.type();
        return t == Type::INT64 || t == Type::UINT64 || t == Type::DOUBLE;
    }
    static bool isBool(const Value &v) { return v.type() == Type::BOOL; }
    static bool isNull(const Value &v) { return v.type() == Type::NULL_VALUE; }
    static std::string_view string(const Value &v) { return v.get_string().value_unsafe(); }
    static double number(const Value &v)
    {
        switch (v.type()) {
        case Type::INT64:
            return static_cast<double>(v.get_int64().value_unsafe());
        case Type::UINT64:
            return static_cast<double>(v.get_uint64().value_unsafe());
        default:
            return v.get_double().value_unsafe();
        }
    }
    static bool boolean(const Value &v) { return v.get_bool().value_unsafe(); }
    using Ref = std::optional<Value>;
    static Ref ref(const Value &v) { return v; }
    template <class F> static void members(const Value &v, F &&f)
    {
        simdjson::dom::object object;
        if (v.get(object) == simdjson::SUCCESS)
            for (const auto field : object)
                f(field.key, field.value);
    }
    template <class F> static void items(const Value &v, F &&f)
    {
        std::size_t i = 0;
        simdjson::dom::array array;
        if (v.get(array) != simdjson::SUCCESS)
            return;
        for (const Value item : array)
            f(i++, item);
    }
};
#endif

// `what` forms the item's name, only for a message: nearly every number is good.
template <class J, class Name> double jsonNumberOf(const typename J::Value &v, const Name &what)
{
    if (J::isNumber(v)) {
        const double n = J::number(v);
        if (!std::isfinite(n)) // 1e400 in the text
            throw std::runtime_error(what() + " is beyond the range of a double");
        return n;
    }
    if (J::isString(v))
        try {
            return StrToFloat(J::string(v), '.');
        } catch (const std::exception &) {
        }
    throw std::runtime_error(what() + " is not a number");
}

std::string itemName(const char *kind, std::size_t i)
{
    return std::string(kind) + " " + std::to_string(i + 1);
}

// The members a support or a load may have, found in one pass over its object; of a name
// given twice the last counts. A name that neither has is an error naming it.
enum class ItemField { Type, X, K, X1, X2, F, Q, Q1, Q2, M, Kr, Settle, Side, Action, Category, Count };

[[gnu::always_inline]] inline std::optional<ItemField> itemField(std::string_view key)
{
    using enum ItemField;
    switch (key.size()) {
    case 1:
        switch (key[0]) {
        case 'x':
            return X;
        case 'k':
            return K;
        case 'F':
            return F;
        case 'q':
            return Q;
        case 'M':
            return M;
        }
        break;
    case 2:
        if (key == "kr")
            return Kr;
        if ((key[0] == 'x' || key[0] == 'q') && (key[1] == '1' || key[1] == '2'))
            return key[0] == 'x' ? (key[1] == '1' ? X1 : X2) : (key[1] == '1' ? Q1 : Q2);
        break;
    case 4:
        if (key == "type")
            return Type;
        if (key == "side")
            return Side;
        break;
    case 6:
        if (key == "settle")
            return Settle;
        if (key == "action")
            return Action;
        break;
    case 8:
        if (key == "category")
            return Category;
        break;
    }
    return std::nullopt;
}

template <class J> class ItemFields {
public:
    // `kind` is "support" or "load", the item's `i` counted from 0.
    ItemFields(const typename J::Value &v, const char *kind, std::size_t i) : kind_(kind), i_(i)
    {
        if (J::isObject(v))
            J::members(v, [this](std::string_view key, const typename J::Value &item) {
                const auto field = itemField(key);
                if (!field || !known(*field))
                    throw std::runtime_error(unknownKey(key, itemName(kind_, i_), keys()));
                values_[static_cast<std::size_t>(*field)] = J::ref(item);
                given_ |= 1u << static_cast<unsigned>(*field);
            });
    }
    bool given(ItemField field) const { return given_ & bit(field); }
    const typename J::Ref &operator[](ItemField field) const
    {
        return values_[static_cast<std::size_t>(field)];
    }
    // A member the item's type does not take is an error rather than a value let be.
    void onlyThese(std::initializer_list<ItemField> used, std::string_view type, const char *usedNames) const
    {
        // A load's action goes with every type of load.
        unsigned allowed = bit(ItemField::Type) | bit(ItemField::Action) | bit(ItemField::Category);
        for (ItemField f : used)
            allowed |= 1u << static_cast<unsigned>(f);
        if (const unsigned extra = given_ & ~allowed) {
            const auto f = static_cast<std::size_t>(std::countr_zero(extra));
            throw std::runtime_error(std::string(kNames[f]) + " does not apply to " + itemName(kind_, i_) +
                                     " (" + std::string(type) + ": " + usedNames + ")");
        }
    }

private:
    static constexpr std::array<std::string_view, static_cast<std::size_t>(ItemField::Count)> kNames = {
        "type", "x", "k",  "x1",     "x2",   "F",      "q",       "q1",
        "q2",   "M", "kr", "settle", "side", "action", "category"};
    static constexpr unsigned bit(ItemField f) { return 1u << static_cast<unsigned>(f); }
    // The members of each kind as bits of ItemField, from the one list of their names.
    static constexpr unsigned fieldsOf(std::span<const std::string_view> names)
    {
        unsigned bits = 0;
        for (std::string_view name : names)
            for (std::size_t f = 0; f < kNames.size(); ++f)
                if (kNames[f] == name)
                    bits |= 1u << f;
        return bits;
    }
    static constexpr unsigned kSupportFields = fieldsOf(kSupportKeys);
    static constexpr unsigned kLoadFields = fieldsOf(kLoadKeys);
    static_assert(std::popcount(kSupportFields) == kSupportKeys.size() &&
                  std::popcount(kLoadFields) == kLoadKeys.size());
    bool known(ItemField f) const { return (kind_[0] == 's' ? kSupportFields : kLoadFields) & bit(f); }
    std::span<const std::string_view> keys() const
    {
        return std::string_view(kind_) == "support" ? std::span<const std::string_view>(kSupportKeys)
                                                    : std::span<const std::string_view>(kLoadKeys);
    }
    const char *kind_;
    std::size_t i_;
    unsigned given_ = 0;
    std::array<typename J::Ref, static_cast<std::size_t>(ItemField::Count)> values_{};
};

template <class J> beam::Support supportFromJson(const typename J::Value &j, std::size_t i)
{
    if (!J::isObject(j))
        throw std::runtime_error(itemName("support", i) + " is not an object {\"x\": ..., \"type\": ...}");
    const ItemFields<J> fields(j, "support", i);
    beam::Support s;
    const auto &typeValue = fields[ItemField::Type];
    const std::string_view type = typeValue && J::isString(*typeValue) ? J::string(*typeValue) : "pin";
    if (const auto t = beam::supportType(type))
        s.type = *t;
    else
        throw std::runtime_error(itemName("support", i) + ": unknown type '" + std::string(type) + "' (" +
                                 beam::kSupportTypes + ")");
    const auto &x = fields[ItemField::X];
    if (!x)
        throw std::runtime_error(itemName("support", i) + " has no x");
    s.x = jsonNumberOf<J>(*x, [&] { return itemName("support", i) + ": x"; });
    using F = ItemField;
    switch (s.type) {
    case beam::SupportType::Spring:
        fields.onlyThese({F::X, F::K, F::Kr, F::Settle}, type, "x, k, kr, settle");
        break;
    case beam::SupportType::RotSpring:
        fields.onlyThese({F::X, F::Kr}, type, "x, kr");
        break;
    case beam::SupportType::Fixed:
        fields.onlyThese({F::X, F::Settle}, type, "x, settle");
        break;
    case beam::SupportType::Pin:
        fields.onlyThese({F::X, F::Kr, F::Settle}, type, "x, kr, settle");
        break;
    }
    auto number = [&](F field, const char *key, bool needed) {
        const auto &v = fields[field];
        if (!v && needed)
            throw std::runtime_error(itemName("support", i) + " (" + std::string(type) + ") has no " + key);
        return v ? jsonNumberOf<J>(*v, [&] { return itemName("support", i) + ": " + key; }) : 0.0;
    };
    s.k = number(F::K, "k", s.type == beam::SupportType::Spring);
    s.kr = number(F::Kr, "kr", s.type == beam::SupportType::RotSpring);
    s.settle = number(F::Settle, "settle", false);
    return s;
}

// The action and category of a load, kept in `texts` for --design.
template <class J>
LoadAction loadActionFromJson(const ItemFields<J> &fields, std::size_t i, std::deque<std::string> &texts)
{
    LoadAction a;
    for (const auto &[field, key, into] : {std::tuple{ItemField::Action, "action", &a.action},
                                           std::tuple{ItemField::Category, "category", &a.category}})
        if (const auto &v = fields[field]) {
            if (!J::isString(*v))
                throw std::runtime_error(itemName("load", i) + ": " + key + " is not a text");
            *into = texts.emplace_back(J::string(*v));
        }
    return a;
}

template <class J> beam::Load loadFromJson(const typename J::Value &j, std::size_t i, BeamInput &b)
{
    if (!J::isObject(j))
        throw std::runtime_error(itemName("load", i) + " is not an object {\"type\": ..., ...}");
    const ItemFields<J> fields(j, "load", i);
    if (fields.given(ItemField::Action) || fields.given(ItemField::Category)) {
        b.actionTexts.resize(i);
        b.actionTexts.push_back(loadActionFromJson<J>(fields, i, b.texts));
    }
    const auto &typeValue = fields[ItemField::Type];
    if (!typeValue || !J::isString(*typeValue))
        throw std::runtime_error(itemName("load", i) + " is not an object with a type");
    const std::string_view type = J::string(*typeValue);
    // The names only for a message: most loads need none.
    auto number = [&](ItemField field, const char *key) {
        const auto &v = fields[field];
        if (!v)
            throw std::runtime_error(itemName("load", i) + " (" + std::string(type) + ") has no " + key);
        return jsonNumberOf<J>(*v,
                               [&] { return itemName("load", i) + " (" + std::string(type) + "): " + key; });
    };
    if (const auto t = beam::loadType(type))
        switch (*t) {
        case beam::LoadType::Point:
            fields.onlyThese({ItemField::X, ItemField::F}, type, "x, F");
            return {beam::LoadType::Point, number(ItemField::X, "x"), 0, number(ItemField::F, "F"), 0};
        case beam::LoadType::Moment: {
            fields.onlyThese({ItemField::X, ItemField::M, ItemField::Side}, type, "x, M, side");
            beam::Load l{beam::LoadType::Moment, number(ItemField::X, "x"), 0, number(ItemField::M, "M"), 0};
            if (const auto &side = fields[ItemField::Side]) {
                const auto s = J::isString(*side) ? beam::side(J::string(*side)) : std::nullopt;
                if (!s)
                    throw std::runtime_error(itemName("load", i) + " (moment): side is not " + beam::kSides);
                l.side = *s;
            }
            return l;
        }
        case beam::LoadType::Udl:
            fields.onlyThese({ItemField::X1, ItemField::X2, ItemField::Q}, type, "x1, x2, q");
            return {beam::LoadType::Udl, number(ItemField::X1, "x1"), number(ItemField::X2, "x2"),
                    number(ItemField::Q, "q"), 0};
        case beam::LoadType::Linear:
            fields.onlyThese({ItemField::X1, ItemField::X2, ItemField::Q1, ItemField::Q2}, type,
                             "x1, x2, q1, q2");
            return {beam::LoadType::Linear, number(ItemField::X1, "x1"), number(ItemField::X2, "x2"),
                    number(ItemField::Q1, "q1"), number(ItemField::Q2, "q2")};
        }
    throw std::runtime_error(itemName("load", i) + ": unknown type '" + std::string(type) + "' (" +
                             beam::kLoadTypes + ")");
}

template <class J> bool jsonFlag(const typename J::Value &v, std::string_view key)
{
    if (!J::isBool(v))
        throw std::runtime_error(std::string(key) + " is not true or false");
    return J::boolean(v);
}

// The top-level keys of a beam's object: its own and the load cases' few that it refuses
// with a reason (q, F, case) rather than as unknown.
bool beamKey(std::string_view key)
{
    for (const InputName &n : inputNames())
        if (n.key == key)
            return (n.models & kBeam) || key == "q" || key == "F" || key == "case";
    return false;
}
std::span<const std::string_view> beamKeys()
{
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> k;
        for (const InputName &n : inputNames())
            if (n.models & kBeam)
                k.push_back(n.key);
        return k;
    }();
    return keys;
}

// A batch names the same few sections again and again, and looking one up takes about as
// long as solving its beam.
void setProfile(RowInput &row, std::string_view text)
{
    // The few last named, the latest first.
    struct Named {
        std::string text;
        RowInput row;
    };
    thread_local std::array<Named, 8> recent;
    thread_local std::size_t count = 0;
    std::size_t i = 0;
    while (i < count && recent[i].text != text)
        ++i;
    if (i == count) {
        RowInput looked;
        setField(looked, "profile", text); // an unknown one throws and is looked up again next time
        count = std::min(count + 1, recent.size());
        i = count - 1;
        recent[i] = {std::string(text), std::move(looked)};
    }
    std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(i),
                recent.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    row.profile = recent[0].row.profile;
    row.shape = recent[0].row.shape;
}

// --design's options in a line: their texts, read when the beam is designed.
bool designOptionText(std::string_view key, std::string_view text, DesignOptions &o)
{
    for (auto [name, into] : {std::pair{"combination", &o.combination}, std::pair{"annex", &o.annex},
                              std::pair{"load_level", &o.loadLevel}, std::pair{"select", &o.select}})
        if (key == name) {
            *into = text;
            return true;
        }
    return false;
}

// "restraints": [x, ...] in mm, or "continuous".
template <class J> void designRestraintsFromJson(const typename J::Value &value, BeamInput &b)
{
    if (J::isString(value)) {
        b.designOptions.restraints.push_back(b.texts.emplace_back(J::string(value)));
        return;
    }
    if (!J::isArray(value))
        throw std::runtime_error("restraints is not a list of x (mm) or \"continuous\"");
    J::items(value, [&](std::size_t i, const typename J::Value &item) {
        const double x = jsonNumberOf<J>(item, [&] { return itemName("restraint", i); });
        b.designOptions.restraints.push_back(b.texts.emplace_back(shortestText(x)));
    });
}

// The members of a line's object as nlohmann-json handed them to the reader before: in the
// order of their names, byte by byte, and of a name given twice only the last.
template <class J, class Members> void beamFromMembers(const Members &members, BeamInput &b)
{
    for (const auto &member : members) {
        // Named apart from the binding, which clang 14 does not let a lambda capture.
        const auto &[name, item] = member;
        const std::string_view key = name;
        const auto &value = item;
        if (key == "id")
            continue;
        // Known keys are found below; only a stray one is looked up in the table.
        if (J::isNull(value)) {
            if (!beamKey(key))
                throw std::runtime_error(unknownKey(key, {}, beamKeys()));
            continue;
        }
        if (key == "supports" || key == "hinges" || key == "loads" || key == "at") {
            if (!J::isArray(value))
                throw std::runtime_error(std::string(key) + " is not a list");
            J::items(value, [&](std::size_t i, const typename J::Value &item) {
                if (key == "supports")
                    b.supports.push_back(supportFromJson<J>(item, i));
                else if (key == "loads")
                    b.loads.push_back(loadFromJson<J>(item, i, b));
                else if (key == "hinges")
                    b.hinges.push_back(jsonNumberOf<J>(item, [&] { return itemName("hinge", i); }));
                else
                    b.at.push_back(jsonNumberOf<J>(item, [&] { return itemName("at", i); }));
            });
        } else if (key == "restraints") {
            designRestraintsFromJson<J>(value, b);
        } else if (key == "design") {
            b.designOptions.on = jsonFlag<J>(value, key);
        } else if (key == "self_weight") {
            b.selfWeight = jsonFlag<J>(value, key);
        } else if (key == "shear_deformation") {
            b.shearDeformation = jsonFlag<J>(value, key);
        } else if (key == "G" || key == "nu") {
            (key == "G" ? b.G : b.nu) = jsonNumberOf<J>(value, [&] { return std::string(key); });
        } else {
            std::string t;
            if (J::isString(value))
                t = J::string(value);
            else if (J::isNumber(value))
                t = shortestText(jsonNumberOf<J>(value, [&] { return std::string(key); }));
            else if (!beamKey(key))
                throw std::runtime_error(unknownKey(key, {}, beamKeys()));
            else
                throw std::runtime_error(std::string(key) + " is not a number or a text");
            const std::string_view stored = b.texts.emplace_back(std::move(t));
            try {
                if (designOptionText(key, stored, b.designOptions))
                    continue;
                if (key == "profile")
                    setProfile(b.row, stored);
                else if (!setField(b.row, key, stored)) // every name it knows is a beam's or one it refuses
                    throw std::runtime_error(unknownKey(key, {}, beamKeys()));
            } catch (const UsageError &e) {
                throw std::runtime_error(std::string(key) + ": " + e.what());
            }
        }
    }
}

// The key whose value is the number text at `at` in the line: the last "key": before it.
std::string keyBefore(std::string_view line, std::size_t at)
{
    const std::size_t colon = line.rfind(':', at);
    const std::size_t close = colon == std::string_view::npos ? colon : line.rfind('"', colon);
    const std::size_t open =
        close == std::string_view::npos || close == 0 ? close : line.rfind('"', close - 1);
    if (open == std::string_view::npos)
        return {};
    return std::string(line.substr(open + 1, close - open - 1));
}

void beamFromNlohmann(std::string_view line, BeamInput &b)
{
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(line.begin(), line.end());
    } catch (const nlohmann::json::out_of_range &e) {
        // A number beyond a double's range ("number overflow parsing '1e400'"): name its key.
        const std::string what = e.what();
        const std::size_t quote = what.find('\'');
        const std::string number =
            quote == std::string::npos ? std::string() : what.substr(quote + 1, what.rfind('\'') - quote - 1);
        const std::size_t at = number.empty() ? std::string_view::npos : line.find(number);
        const std::string key = at == std::string_view::npos ? std::string() : keyBefore(line, at);
        if (!key.empty())
            throw std::runtime_error(key + ": " + number + " is beyond the range of a double");
        throw std::runtime_error("the line is not one JSON object: a number is beyond the range of a double");
    } catch (const nlohmann::json::exception &) {
        throw std::runtime_error("the line is not one JSON object");
    }
    if (!j.is_object())
        throw std::runtime_error("the line is not one JSON object");
    // The id first, so that every later error is reported with it.
    if (j.contains("id") && !j["id"].is_null())
        b.row.id = b.texts.emplace_back(j["id"].is_string() ? j["id"].get<std::string>() : j["id"].dump());
    beamFromMembers<Nlohmann>(j.items(), b);
}

#ifdef KURVEX_WITH_SIMDJSON
// Whether simdjson read the line as nlohmann-json would; false leaves b untouched.
bool beamFromSimdjson(std::string_view line, BeamInput &b)
{
    // simdjson and nlohmann-json differ on lone surrogates in escapes, and ids other than
    // texts and whole numbers are written as nlohmann-json dumps them: both are rare.
    if (line.find("\\u") != std::string_view::npos)
        return false;
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element root;
    simdjson::dom::object object;
    // A line simdjson refuses (numbers beyond a double's range, a byte order mark) may
    // still be one nlohmann-json reads.
    if (parser.parse(line.data(), line.size()).get(root) != simdjson::SUCCESS ||
        root.get(object) != simdjson::SUCCESS)
        return false;
    thread_local std::vector<std::pair<std::string_view, simdjson::dom::element>> members;
    members.clear();
    for (const auto field : object)
        members.emplace_back(field.key, field.value);
    // A line has a handful of members: a stable insertion sort needs no buffer.
    for (std::size_t i = 1; i < members.size(); ++i)
        for (std::size_t j = i; j > 0 && members[j].first < members[j - 1].first; --j)
            std::swap(members[j], members[j - 1]);
    // Of a name given twice the last counts.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i + 1 < members.size() && members[i + 1].first == members[i].first)
            continue;
        members[kept++] = members[i];
    }
    members.resize(kept);

    const auto id =
        std::find_if(members.begin(), members.end(), [](const auto &m) { return m.first == "id"; });
    if (id != members.end()) {
        const simdjson::dom::element &v = id->second;
        char digits[24];
        std::string_view t;
        switch (v.type()) {
        case simdjson::dom::element_type::NULL_VALUE:
            break;
        case simdjson::dom::element_type::STRING:
            t = v.get_string().value_unsafe();
            break;
        case simdjson::dom::element_type::INT64:
            t = {digits, static_cast<std::size_t>(
                             std::to_chars(digits, digits + sizeof digits, v.get_int64().value_unsafe()).ptr -
                             digits)};
            break;
        case simdjson::dom::element_type::UINT64:
            t = {digits,
                 static_cast<std::size_t>(
                     std::to_chars(digits, digits + sizeof digits, v.get_uint64().value_unsafe()).ptr -
                     digits)};
            break;
        default:
            return false;
        }
        if (!Simdjson::isNull(v))
            b.row.id = b.texts.emplace_back(t);
    }
    beamFromMembers<Simdjson>(members, b);
    return true;
}
#endif

} // namespace

void beamFromJson(std::string_view line, BeamInput &b)
{
#ifdef KURVEX_WITH_SIMDJSON
    if (beamFromSimdjson(line, b))
        return;
#endif
    beamFromNlohmann(line, b);
}

int runBeams(std::FILE *in, const BeamInput &defaults, Format format, Output &out, bool flushEachRow)
{
    writeBeamHeader(format, out, defaults.designOptions.on);
    int status = 0;
    char *buffer = nullptr;
    std::size_t capacity = 0;
    BeamResult result;
    BeamInput b; // assigned for every line, keeping its storage
    long lineNumber = 0;
    for (;;) {
        const ssize_t got = getline(&buffer, &capacity, in);
        if (got < 0)
            break;
        ++lineNumber;
        std::string_view line(buffer, static_cast<std::size_t>(got));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        b = defaults;
        try {
            beamFromJson(line, b);
            solveBeam(b, result);
        } catch (const std::exception &e) {
            result.clear();
            result.error = "line " + std::to_string(lineNumber) + ": " + e.what();
        }
        if (format == Format::Csv && b.designOptions.on != defaults.designOptions.on) {
            result.clear();
            result.error = "line " + std::to_string(lineNumber) +
                           ": \"design\" differs from the command line's --design, whose columns the CSV has";
            b.designOptions.on = defaults.designOptions.on;
        }
        // A check not covered is no result to pass on as one.
        if (!result.error.empty() || result.verdict == "not covered")
            status = 1;
        writeBeam(format, b, result, out);
        if (flushEachRow) // down to the pipe: the producer may wait for this answer
            out.push();
    }
    std::free(buffer);
    if (std::ferror(in))
        throw std::system_error(errno ? errno : EIO, std::generic_category());
    return status;
}

} // namespace kurvex::engine
