// SPDX-License-Identifier: MIT
#include "cli/Calculation.h"

#include "calc/SectionExtras.h"
#include "platform/Extended.h"
#include "platform/FloatErrors.h"
#include "platform/Guard.h"
#include "platform/InputRules.h"
#include "platform/NumberText.h"
#include "sections/Materials.h"
#include "sections/Sections.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace kurvex::cli {

// The rows are listed in the order calculate fills them: section quantities, beam results,
// centroid and edge moduli, edge stresses, then the strength and deflection checks.
const std::array<ResultRow, kResultCount> kResults{{
    {"area", "mm²"},
    {"mass", "kg"},
    {"I", "mm⁴"},
    {"W", "mm³"},
    {"deflection", "mm"},
    {"moment", "Nm"},
    {"stress", "MPa"},
    {"strain", "%"},
    {"e", "mm"},
    {"W_top", "mm³"},
    {"W_bottom", "mm³"},
    {"stress_top", "MPa"},
    {"stress_bottom", "MPa"},
    {"stress_max", "MPa"},
    {"utilisation", ""},
    {"deflection_limit", "mm"},
    {"deflection_utilisation", ""},
}};

namespace {

// Converts a given value as the window converts a typed one, but with '.' always, and
// with "0" meaning zero.
double convert(std::string_view name, std::string_view text)
{
    // Zero passes, and so does -0, since -0 < 0 is false; the name only appears in the message.
    const double v = StrToFloat(text, '.');
    if (v < 0)
        throw EConvertError("'" + std::string(text) + "' is negative; " + std::string(name) +
                            " must be zero or more");
    return v;
}

// The yield strength and the deflection limit have no member in the record; each stays empty
// unless the row or the material gives it, and calculate runs the matching check only when it is
// set.
struct Given {
    std::optional<double> fy, limit;
};

// The record's defaults, then the material, then what the row gives.
Given fillRecord(const RowInput &in, profil &p)
{
    // A value written in the row wins over the material's, and the material can supply only rho, E
    // and fy; nothing at all leaves the record's default in place.
    auto text = [&](std::size_t i) -> std::optional<std::string_view> {
        if (in.values[i])
            return in.values[i];
        if (in.material && i == kRho)
            return in.material->rho;
        if (in.material && i == kE)
            return in.material->E;
        if (in.material && i == kFy)
            return in.material->fy;
        return std::nullopt;
    };
    Given given;
    // A conversion that throws stops the loop and leaves the members filled so far in the record;
    // calculate catches it into r.error.
    for (std::size_t i = 0; i < kValues.size(); ++i) {
        const auto t = text(i);
        if (!t)
            continue;
        const double v = convert(kValues[i].name, *t);
        switch (kValues[i].check) {
        case Check::None:
            p.*kValues[i].member = v;
            break;
        case Check::Fy:
            given.fy = v;
            break;
        case Check::Limit:
            given.limit = v;
            break;
        }
    }
    return given;
}

} // namespace

// Clearing texts, verdict and error first means a reused Result shows nothing from an earlier row,
// even when this one fails early.
void calculate(const RowInput &in, Result &r)
{
    for (std::string &t : r.texts)
        t.clear();
    r.verdict = {};
    r.error.clear();

    // A fresh record per call keeps one row's values out of the next. applySection runs before
    // fillRecord, so the row's own values override the profile's dimensions; it also runs outside
    // the try, so whatever it throws reaches the caller rather than r.error.
    profil &p = r.record = profil{};
    p.praezision = in.precision;
    if (in.profile)
        applySection(*in.profile, p);
    // Many results repeat one another (W_top is W, stress_max one edge's stress), and
    // the same value always gives the same text: it is rounded and written only once.
    std::array<double, kResultCount> shownValues;
    std::array<Out, kResultCount> shownAt;
    std::size_t shownCount = 0;
    // Values are matched by bit pattern, so 0 and -0 get texts of their own. show runs at most 17
    // times per call, one per row of kResults (4 section, 4 beam, 3 extras, 3 stresses, 3 checks).
    auto show = [&](Out o, double value) {
        for (std::size_t i = 0; i < shownCount; ++i)
            if (std::bit_cast<std::uint64_t>(shownValues[i]) == std::bit_cast<std::uint64_t>(value)) {
                r[o] = r[shownAt[i]];
                return;
            }
        r[o] = shownText(value, p.praezision, '.');
        shownValues[shownCount] = value;
        shownAt[shownCount++] = o;
    };
    try {
        const Given given = fillRecord(in, p);
        // Quantity indexes, and below Out::Deflection plus a kBeamResults index, are cast straight
        // to Out, so Out's first eight values must follow the order of those two tables.
        computeSection(p, *in.shape, [&](Quantity q, double v) { show(static_cast<Out>(q), v); });
        // A loadCase of 0 means none; 1 to 4 pick kLoadCases[loadCase - 1], whose operation fills
        // the four beam results.
        if (in.loadCase) {
            (p.*kLoadCases[static_cast<std::size_t>(in.loadCase - 1)].operation)();
            for (std::size_t i = 0; i < kBeamResults.size(); ++i)
                show(static_cast<Out>(static_cast<std::size_t>(Out::Deflection) + i), p.*kBeamResults[i]);
        }
        const SectionExtras x = sectionExtras(p, *in.shape);
        show(Out::E, x.e);
        show(Out::WTop, x.wTop);
        show(Out::WBottom, x.wBottom);
        if (!in.loadCase)
            return;

        // The window's stress is at the edge its W refers to; the other edge from the same moment.
        const double momentNmm = toDouble(Ext(p.biegemoment) * 1000);
        // Where an edge's W equals the record's W bit for bit, the window's own stress is reused,
        // so a symmetric shape gets it at both edges; otherwise the moment in Nmm is divided by
        // that edge's W. Both are magnitudes.
        auto edgeStress = [&](double w) {
            return w == p.widerstandsmoment ? std::fabs(p.spannung) : std::fabs(toDouble(Ext(momentNmm) / w));
        };
        const double top = edgeStress(x.wTop), bottom = edgeStress(x.wBottom);
        const double largest = std::max(top, bottom);
        show(Out::StressTop, top);
        show(Out::StressBottom, bottom);
        show(Out::StressMax, largest);

        bool fails = false;
        if (given.fy) {
            // The larger edge stress over fy: 150 MPa against 235 MPa gives about 0.64. Only a
            // value above 1 fails, so exactly 1 passes.
            const double u = toDouble(Ext(largest) / *given.fy);
            show(Out::Utilisation, u);
            fails = fails || u > 1;
        }
        if (given.limit) {
            // The limit is the span divided by the given number: L = 1000 mm with 250 allows 4 mm,
            // and a 2 mm deflection then gives 0.5.
            const double limit = toDouble(Ext(p.laenge) / *given.limit);
            show(Out::DeflectionLimit, limit);
            const double u = toDouble(Ext(std::fabs(p.durchbiegung)) / limit);
            show(Out::DeflectionUtilisation, u);
            fails = fails || u > 1;
        }
        // No verdict is written unless at least one check ran.
        if (given.fy || given.limit)
            r.verdict = fails ? "fails" : "ok";
    } catch (const std::exception &e) {
        // Texts shown before the throw stay in r.texts next to the error.
        r.error = displayText(e.what());
    }
}

} // namespace kurvex::cli
