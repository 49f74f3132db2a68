// SPDX-License-Identifier: MIT
#include "engine/SheetBuilder.h"

#include "calc/Shapes.h"
#include "engine/Beams.h"
#include "engine/DesignSheet.h"
#include "platform/InputRules.h"
#include "platform/Language.h"
#include "platform/NumberText.h"
#include "sections/Materials.h"
#include "sections/Sections.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <map>
#include <stdexcept>

namespace kurvex::engine {

namespace {

// Area, I and W of each shape as written on the sheet; the letters are the dimensions
// and are replaced by their values. Shapes 7, 8, 10, 11 and 12 also use A and e, the
// centroid above the bottom edge as the edge table and the output e give it.
struct ShapeFormulas {
    const char *area;
    const char *i;
    const char *w;
    const char *e; // centroid above the bottom edge; nullptr for the symmetric shapes
};
const ShapeFormulas kFormulas[12] = {
    {"π·D²/4", "π·D⁴/64", "π·D³/32", nullptr},
    {"π·(D² − d²)/4", "π·(D⁴ − d⁴)/64", "π·(D⁴ − d⁴)/(32·D)", nullptr},
    {"B·H", "B·H³/12", "B·H²/6", nullptr},
    {"B·H − b·h", "(B·H³ − b·h³)/12", "(B·H³ − b·h³)/(6·H)", nullptr},
    {"(H − 2·s)·t + 2·B·s", "(B·H³ − (B − t)·(H − 2·s)³)/12", "(B·H³ − (B − t)·(H − 2·s)³)/(6·H)", nullptr},
    {"(B − 2·s)·t + 2·H·s", "((B − 2·s)·t³ + 2·s·H³)/12", "((B − 2·s)·t³ + 2·s·H³)/(6·H)", nullptr},
    {"B·h + 2·(H − h)·s", "(2·s·H³ + (B − 2·s)·h³)/3 − A·e²", "I/(H − e)", "(2·s·H² + (B − 2·s)·h²)/(2·A)"},
    {"B·h + 2·(H − h)·s", "(2·s·H³ + (B − 2·s)·h³)/3 − A·(H − e)²", "I/(H − e)",
     "H − (2·s·H² + (B − 2·s)·h²)/(2·A)"},
    {"H·s + 2·(B − s)·h", "(B·H³ − (B − s)·(H − 2·h)³)/12", "(B·H³ − (B − s)·(H − 2·h)³)/(6·H)", nullptr},
    {"H·s + (B − s)·s", "(s·H³ + (B − s)·s³)/3 − A·e²", "I/(H − e)", "(s·H² + (B − s)·s²)/(2·A)"},
    {"B·s + (H − s)·t", "(t·H³ + (B − t)·s³)/3 − A·(H − e)²", "I/e", "H − (t·H² + (B − t)·s²)/(2·A)"},
    {"B·t + (H − t)·s", "(s·H³ + (B − s)·t³)/3 − A·e²", "I/e", "(s·H² + (B − s)·t²)/(2·A)"},
};

const char *const kShapeNames[2][12] = {
    {"Rod", "Tube", "Flat Profile", "rect. Tube", "I-Profile", "H-Profile", "U-Profile", "U-Profile head",
     "U-Profile side", "Angle", "T-Profile", "T-Profile head"},
    {"Vollstab", "Rohr", "Flachprofil", "Rechteckrohr", "I-Profil", "H-Profil", "U-Profil", "U-Profil kopf",
     "U-Profil seitlich", "Winkel", "T-Profil", "T-Profil kopf"},
};
const char *const kCaseNames[2][4] = {
    {"two supports, point load F at mid-span", "two supports, even load q",
     "cantilever, point load F at the free end", "cantilever, even load q"},
    {"Einfeldträger, Einzellast F in Feldmitte", "Einfeldträger, Streckenlast q",
     "Kragträger, Einzellast F am freien Ende", "Kragträger, Streckenlast q"},
};
// The eight results: label in both languages, symbol, unit.
struct ResultLabel {
    const char *en, *de, *symbol, *unit;
};
const ResultLabel kLabels[8] = {
    {"Area", "Fläche", "A", "mm²"},
    {"Mass", "Masse", "m", "kg"},
    {"Second moment of area", "Flächenträgheitsmoment", "I", "mm⁴"},
    {"Section modulus", "Widerstandsmoment", "W", "mm³"},
    {"Deflection", "Durchbiegung", "f", "mm"},
    {"Bending moment", "Biegemoment", "M", "Nm"},
    {"Bending stress", "Biegespannung", "σ", "MPa"},
    {"Strain", "Dehnung", "ε", "%"},
};

std::string num(double v)
{
    return FloatToStr(v, '.');
}

bool isLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The formula with every single-letter name that has a value replaced by it.
std::string substitute(const std::string &formula, const std::map<char, std::string> &values)
{
    std::string out;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        const bool alone = isLetter(c) && (i == 0 || !isLetter(formula[i - 1])) &&
                           (i + 1 == formula.size() || !isLetter(formula[i + 1]));
        if (auto it = values.find(c); alone && it != values.end())
            out += it->second;
        else
            out += c;
    }
    return out;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The sheet's typography of the numbers in `text`: a real minus sign (U+2212) and, in
// German, the decimal comma. Names that merely contain digits keep theirs: `names`
// verbatim (a material key such as 1.4301), and any number glued to a letter
// (CHS168.3x8) or with more than one point (a version).
std::string sheetNumbers(std::string_view text, bool german, const std::vector<std::string> &names)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto name = std::find_if(names.begin(), names.end(), [&](const std::string &n) {
            return !n.empty() && text.substr(i).starts_with(n);
        });
        if (name != names.end()) {
            out += *name;
            i += name->size();
            continue;
        }
        const char c = text[i];
        const bool digitNext = i + 1 < text.size() && isDigit(text[i + 1]);
        if (c == '-' && digitNext &&
            (i == 0 || std::string_view(" (=/[").find(text[i - 1]) != std::string::npos)) {
            out += "−";
            ++i;
            continue;
        }
        if (german && c == '.' && digitNext && i > 0 && isDigit(text[i - 1])) {
            std::size_t from = i, to = i + 1;
            while (from > 0 && (isDigit(text[from - 1]) || text[from - 1] == '.'))
                --from;
            while (to < text.size() && (isDigit(text[to]) || text[to] == '.'))
                ++to;
            const bool onePoint = std::count(text.begin() + from, text.begin() + to, '.') == 1;
            const bool letterBefore = from > 0 && (isLetter(text[from - 1]) || text[from - 1] == '_');
            // An exponent may follow a number; any other letter makes it part of a name.
            const bool exponent = to < text.size() && (text[to] == 'E' || text[to] == 'e') &&
                                  to + 1 < text.size() &&
                                  (isDigit(text[to + 1]) || text[to + 1] == '-' || text[to + 1] == '+');
            const bool letterAfter = to < text.size() && (isLetter(text[to]) || text[to] == '_') && !exponent;
            if (onePoint && !letterBefore && !letterAfter) {
                out += ',';
                ++i;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// "M max = 25 Nm", "M min = -400 Nm": the sign of the line names the extreme.
std::string extremeMark(const char *symbol, double v, const char *unit, int precision)
{
    return std::string(symbol) + (v < 0 ? " min = " : " max = ") + shownText(v, precision, '.') + " " + unit;
}

void setSheetNumbers(SheetContent &s, const std::vector<std::string> &names)
{
    auto fix = [&](std::string &t) { t = sheetNumbers(t, s.german, names); };
    for (std::vector<SheetLine> *lines : {&s.inputs, &s.results, &s.extras, &s.checks, &s.catalogue})
        for (SheetLine &l : *lines)
            fix(l.label), fix(l.text);
    for (std::string &n : s.notes)
        fix(n);
    for (std::string *t : {&s.verdictText, &s.error})
        fix(*t);
    if (s.lines)
        for (std::vector<SheetMark> *marks : {&s.lines->moment, &s.lines->deflection, &s.lines->shear})
            for (SheetMark &m : *marks)
                fix(m.text);
    if (s.scheme)
        for (SheetScheme::Action &a : s.scheme->loads)
            fix(a.label), fix(a.label2);
    fix(s.spanNote);
    for (SheetTable *t : {&s.loadTable, &s.supportTable, &s.spanTable})
        for (std::vector<std::string> &row : t->rows)
            for (std::string &cell : row)
                fix(cell);
}

} // namespace

std::optional<std::string> shownIfFinite(double value, int precision)
{
    if (!std::isfinite(value))
        return std::nullopt;
    try {
        return shownText(value, precision, '.');
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::string sheetDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

bool startsGerman()
{
    return startsInGerman(GetUserDefaultLangID());
}

namespace {

// What every sheet starts with: title, the section's picture and inputs, the material and
// the notes. `values` gets the dimensions' texts for the formulas.
// A check value as the row gives it, or the material's strength. The default steel gives
// its strength only to a row with a check.
std::optional<std::string_view> givenText(const RowInput &in, std::size_t i)
{
    if (in.values[i])
        return in.values[i];
    const RowMaterial material = rowMaterial(in);
    if (material.material && i == kFy && (!material.defaultSteel || in.values[kLimit]))
        return std::string_view(material.material->fy);
    return std::nullopt;
}

// How the check note speaks of self-weight: a load case has none of its own, a beam on
// supports has it as the load g or not at all.
enum class SelfWeight { OnlyAsQ, Included, Left };

SheetContent sheetHead(const RowInput &in, const profil &p, bool german, const std::string &date,
                       const std::string &version, std::map<char, std::string> &values,
                       SelfWeight selfWeight = SelfWeight::OnlyAsQ)
{
    const int lang = german ? 1 : 0;
    auto tr = [&](const char *en, const char *de) { return std::string(german ? de : en); };
    SheetContent s;
    s.german = german;
    s.title = tr("Beam in bending: calculation sheet", "Biegebalken: Rechenblatt");
    s.date = date;
    s.version = version;
    s.id = in.id ? std::string(*in.id) : std::string();
    s.shape = in.shape->number;
    s.loadCase = in.loadCase;
    s.precision = in.precision;
    s.shapeName = kShapeNames[lang][s.shape - 1];
    s.caseName = in.loadCase ? tr("Load case ", "Lastfall ") + std::to_string(in.loadCase) + ": " +
                                   kCaseNames[lang][in.loadCase - 1]
                             : tr("no load case: the section alone", "kein Lastfall: nur der Querschnitt");
    s.inputsHeading = tr("Inputs", "Eingaben");
    s.resultsHeading =
        tr("Results (formulas of the Kurvex window)", "Ergebnisse (Formeln des Kurvex-Fensters)");
    s.extrasHeading = tr("Both edges and check", "Beide Ränder und Nachweis");
    s.catalogueHeading = tr("Catalogue geometry with root radii", "Katalogwerte mit Ausrundungen");
    s.diagramsHeading = tr("Along the beam", "Verlauf über den Träger");
    // The window's start-up warning, said as a sheet says it.
    s.warning = tr("Approximate values: linear elastic beam theory, small deflections.",
                   "Näherungswerte: linear-elastische Balkentheorie, kleine Verformungen.");

    // Inputs: the shape's dimensions, then span, material and the load the case reads.
    // A given text that is not a number is shown as given: the fault names it.
    auto input = [&](const SheetLine &line, std::string_view name, double value, const char *unit) {
        const auto i = valueIndex(name);
        std::string text = num(value);
        if (i && in.values[*i]) {
            try {
                StrToFloat(*in.values[*i], '.');
            } catch (const std::exception &) {
                text = std::string(*in.values[*i]);
            }
        }
        s.inputs.push_back({line.label, text + " " + unit});
    };
    for (std::size_t i = 0; i < kDimensionCount; ++i) {
        const double v = p.*kDimensions[i].member;
        values[kDimensions[i].letter[0]] = num(v);
        if (in.shape->uses[i])
            input({kDimensions[i].letter, {}}, kDimensions[i].letter, v, "mm");
    }
    input({tr("Span L", "Länge L"), {}}, "L", p.laenge, "mm");
    input({tr("Density ρ", "Dichte ρ"), {}}, "rho", p.dichte, "g/cm³");
    input({tr("Modulus E", "E-Modul E"), {}}, "E", p.emodul, "MPa");
    const bool pointLoad = in.loadCase == 1 || in.loadCase == 3;
    if (in.loadCase && pointLoad)
        input({tr("Point load F", "Einzellast F"), {}}, "F", p.punktlast, "N");
    else if (in.loadCase)
        input({tr("Even load q", "Streckenlast q"), {}}, "q", p.streckenlast, "N/m");
    const RowMaterial material = rowMaterial(in);
    auto given = [&](std::size_t i) { return givenText(in, i); };
    if (auto fy = given(kFy))
        s.inputs.push_back({tr("Strength fy", "Festigkeit fy"), std::string(*fy) + " MPa"});
    if (auto limit = given(kLimit))
        s.inputs.push_back({tr("Deflection limit", "Grenze f_lim"), "L/" + std::string(*limit)});
    s.inputs.push_back(
        {tr("Precision", "Genauigkeit"), std::to_string(in.precision) + tr(" places", " Stellen")});

    if (in.material)
        s.notes.push_back(tr("Material: ", "Werkstoff: ") +
                          (german ? in.material->nameDe : in.material->name) + " (--material " +
                          in.material->key +
                          tr("; sources in kurvex-calc --help)", "; Quellen in kurvex-calc --help)"));
    if (material.defaultSteel)
        s.notes.push_back(
            tr("Material: S235 (default for steel sections)", "Werkstoff: S235 (Vorgabe für Stahlprofile)"));
    if (given(kFy) || given(kLimit)) {
        const std::string weight = selfWeight == SelfWeight::Included
                                       ? tr("self-weight included as g", "Eigengewicht als g enthalten")
                                   : selfWeight == SelfWeight::Left
                                       ? tr("without self-weight", "ohne Eigengewicht")
                                       : tr("self-weight only as q", "Eigengewicht nur als q");
        s.notes.push_back(tr("Check: characteristic stress against the given strength; no partial factors, ",
                             "Nachweis: charakteristische Spannung gegen die angegebene Festigkeit; ohne "
                             "Teilsicherheitsbeiwerte, ") +
                          weight +
                          tr(", no shear, lateral-torsional or local buckling; timber f_m,k without k_mod.",
                             ", ohne Schub, Kippen, Beulen; Holz f_m,k ohne k_mod."));
    }
    if (in.profile) {
        std::string note = tr("Section: ", "Profil: ") + in.profile->name;
        std::string overridden;
        for (const auto &[dimension, value] : in.profile->dimensions())
            if (in.values[static_cast<std::size_t>(dimension)])
                overridden += std::string(overridden.empty() ? "" : ", ") +
                              kDimensions[static_cast<std::size_t>(dimension)].letter;
        if (!overridden.empty())
            note += tr("; given values win over the table: ", "; angegebene Werte ersetzen die Tabelle: ") +
                    overridden;
        s.notes.push_back(note);
        if (const std::string why = sectionNote(*in.profile, german); !why.empty())
            s.notes.push_back(why);
    }

    return s;
}

} // namespace

SheetContent buildSheet(const RowInput &in, const Result &r, const profil &p, bool german,
                        const std::string &date, const std::string &version)
{
    auto tr = [&](const char *en, const char *de) { return std::string(german ? de : en); };
    std::map<char, std::string> values;
    SheetContent s = sheetHead(in, p, german, date, version, values);
    auto given = [&](std::size_t i) { return givenText(in, i); };
    // The eight results with formula and numbers.
    const ShapeFormulas &f = kFormulas[s.shape - 1];
    const std::string &areaText = r[Out::Area];
    std::map<char, std::string> withA = values;
    withA['A'] = areaText;
    std::string eText;
    if (f.e && !areaText.empty()) {
        // Centroid from the parts the shape's I and W operations form it of.
        std::map<char, double> v;
        for (const DimensionRow &row : kDimensions)
            v[row.letter[0]] = p.*row.member;
        const double B = v['B'], H = v['H'], h = v['h'], sv = v['s'], t = v['t'];
        double w1 = 0, w2 = 0, k = 0;
        switch (s.shape) {
        case 7:
        case 8:
            w1 = 2 * sv, w2 = B - 2 * sv, k = h;
            break;
        case 10:
            w1 = sv, w2 = B - sv, k = sv;
            break;
        case 11:
            w1 = t, w2 = B - t, k = sv;
            break;
        default:
            w1 = sv, w2 = B - sv, k = t;
            break;
        }
        const double S = w1 * H + w2 * k;
        // Shapes 8 and 11 stand on their top edge: the parts are measured from there.
        const double fromReference = (w1 * H * H + w2 * k * k) / S * 0.5;
        const double e = s.shape == 8 || s.shape == 11 ? H - fromReference : fromReference;
        if (S != 0 && std::isfinite(S)) {
            eText = shownIfFinite(e, in.precision).value_or("");
            if (!eText.empty())
                withA['e'] = eText;
        }
    }
    auto unit = [&](int i) { return std::string(" ") + kLabels[i].unit; };
    auto formulaLine = [&](int i, const std::string &formula, const std::map<char, std::string> &vals) {
        const std::string &text = r.texts[static_cast<std::size_t>(i)];
        SheetLine line{std::string(german ? kLabels[i].de : kLabels[i].en) + " " + kLabels[i].symbol, {}};
        if (text.empty()) {
            line.text = r.error.empty() ? tr("not computed", "nicht berechnet") : r.error;
            line.fault = !r.error.empty();
        } else {
            line.text = std::string(kLabels[i].symbol) + " = " + formula + " = " + substitute(formula, vals) +
                        " = " + text + unit(i);
        }
        return line;
    };
    s.results.push_back(formulaLine(0, f.area, values));
    {
        SheetLine mass = formulaLine(1, "A·L·ρ", {});
        if (!r[Out::Mass].empty())
            mass.text = "m = A·L·ρ = " + areaText + " mm² · " + num(p.laenge) + " mm · " + num(p.dichte) +
                        " g/cm³ = " + r[Out::Mass] + " kg";
        s.results.push_back(mass);
    }
    SheetLine iLine = formulaLine(2, f.i, withA);
    if (f.e && !eText.empty() && !r[Out::I].empty())
        iLine.text += tr(",  with e = ", ",  mit e = ") + f.e + " = " + eText +
                      tr(" mm above the bottom edge", " mm über der Unterkante");
    s.results.push_back(iLine);
    std::map<char, std::string> withI = withA;
    withI['I'] = r[Out::I];
    s.results.push_back(formulaLine(3, f.w, withI));

    if (in.loadCase) {
        const std::string L = num(p.laenge), Lm = num(0.001 * p.laenge), E = num(p.emodul), I = r[Out::I];
        const std::string F = num(p.punktlast), q = num(p.streckenlast), qmm = num(0.001 * p.streckenlast);
        static const char *const kDeflection[4] = {"F·L³/(48·E·I)", "5·q·L⁴/(384·E·I)", "F·L³/(3·E·I)",
                                                   "q·L⁴/(8·E·I)"};
        static const char *const kMoment[4] = {"F·L/4", "q·L²/8", "F·L", "q·L²/2"};
        const int c = in.loadCase - 1;
        const std::string fNumbers[4] = {
            F + " N · (" + L + " mm)³ / (48 · " + E + " MPa · " + I + " mm⁴)",
            "5 · " + qmm + " N/mm · (" + L + " mm)⁴ / (384 · " + E + " MPa · " + I + " mm⁴)",
            F + " N · (" + L + " mm)³ / (3 · " + E + " MPa · " + I + " mm⁴)",
            qmm + " N/mm · (" + L + " mm)⁴ / (8 · " + E + " MPa · " + I + " mm⁴)"};
        const std::string mNumbers[4] = {F + " N · " + Lm + " m / 4", q + " N/m · (" + Lm + " m)² / 8",
                                         F + " N · " + Lm + " m", q + " N/m · (" + Lm + " m)² / 2"};
        auto line = [&](int i, const std::string &formula, const std::string &numbers) {
            SheetLine l = formulaLine(i, formula, {});
            if (!l.fault && !r.texts[static_cast<std::size_t>(i)].empty())
                l.text = std::string(kLabels[i].symbol) + " = " + formula + " = " + numbers + " = " +
                         r.texts[static_cast<std::size_t>(i)] + unit(i);
            return l;
        };
        s.results.push_back(line(4, kDeflection[c], fNumbers[c]));
        SheetLine moment = line(5, kMoment[c], mNumbers[c]);
        // The window gives the size; the diagram below the sign.
        if (in.loadCase >= 3 && !r[Out::Moment].empty())
            moment.text += tr(", hogging at the clamp", ", Stützmoment an der Einspannung");
        s.results.push_back(moment);
        s.results.push_back(line(6, "M/W", r[Out::Moment] + " Nm · 1000 / " + r[Out::W] + " mm³"));
        s.results.push_back(line(7, "σ/E · 100 %", r[Out::Stress] + " MPa / " + E + " MPa · 100 %"));
        const BeamLoad load{in.loadCase, p.laenge, p.punktlast, p.streckenlast, p.emodul, p.traegheitsmoment};
        // From the closed forms, not copied from the results: the sheet shows that they agree.
        // Signed as the lines are: a cantilever's moment is hogging, so its extreme is a minimum.
        const double mX = maxMomentAt(load), wX = maxDeflectionAt(load);
        const double mAt = beamAt(load, mX).M;
        const double wMax = beamAt(load, wX).w;
        const double vAt = load.loadCase == 4 ? load.L : 0, vEnd = beamAt(load, vAt).V;
        try {
            // No lines where the results have none (a fault) or they would not be finite.
            if (r[Out::Deflection].empty() || r[Out::Moment].empty() || !std::isfinite(mAt + wMax + vEnd))
                throw std::range_error("no lines");
            SheetLines lines{load.L, beamLines(load, 201), {}, {}, {}, false, false};
            lines.moment = {{mX, mAt, extremeMark("M", mAt, "Nm", in.precision)}};
            lines.deflection = {{wX, wMax, extremeMark("f", wMax, "mm", in.precision)}};
            // Case 3's shear is one value along the whole beam.
            lines.shear = {{vAt, vEnd,
                            load.loadCase == 3 ? "V = " + shownText(vEnd, in.precision, '.') + " N"
                                               : extremeMark("V", vEnd, "N", in.precision)}};
            s.lines = std::move(lines);
        } catch (const std::exception &) {
            s.lines.reset();
        }
        s.diagramNote =
            (in.loadCase <= 2 ? tr("x from the left support (x = 0) to the right one (x = L). ",
                                   "x vom linken Auflager (x = 0) bis zum rechten (x = L). ")
                              : tr("x from the free end (x = 0) to the clamp (x = L), as drawn above. ",
                                   "x vom freien Ende (x = 0) bis zur Einspannung (x = L), wie oben "
                                   "gezeichnet. ")) +
            tr("M positive where the beam sags (hogging negative), w positive downwards, V = dM/dx.",
               "M positiv, wo der Träger durchhängt (Stützmoment negativ), w positiv nach unten, "
               "V = dM/dx.");
    }

    // Extras and check, the texts kurvex-calc prints.
    auto extra = [&](Out o, const std::string &label, const std::string &formula = {}) {
        const std::string &t = r[o];
        if (t.empty())
            return;
        const std::string_view u = kResults[static_cast<std::size_t>(o)].unit;
        s.extras.push_back(
            {label, (formula.empty() ? "" : formula + " = ") + t + (u.empty() ? "" : " " + std::string(u))});
    };
    if (in.profile && !r[More::CheckGeometry].empty())
        s.checks.push_back({tr("Check on", "Nachweis mit"),
                            r[More::CheckGeometry] == "catalogue"
                                ? tr("catalogue geometry with radii (A_r, I_r, W_r)",
                                     "Katalogquerschnitt mit Ausrundungen (A_r, I_r, W_r)")
                                : tr("the formulas' section", "dem Querschnitt der Formeln")});
    extra(Out::E, tr("Centroid e (from bottom)", "Schwerpunkt e (von unten)"));
    extra(Out::WTop, tr("W, top edge", "W, Oberkante"));
    extra(Out::WBottom, tr("W, bottom edge", "W, Unterkante"));
    extra(Out::StressTop, tr("σ, top edge", "σ, Oberkante"));
    extra(Out::StressBottom, tr("σ, bottom edge", "σ, Unterkante"));
    extra(Out::StressMax, tr("Largest stress σmax", "Größte Spannung σmax"));
    auto check = [&](Out o, const std::string &label, const std::string &formula) {
        extra(o, label, formula);
        if (!r[o].empty()) {
            s.checks.push_back(std::move(s.extras.back()));
            s.extras.pop_back();
        }
    };
    if (auto fy = given(kFy))
        check(Out::Utilisation, tr("Utilisation", "Ausnutzung"),
              "σmax/fy = " + r[Out::StressMax] + " / " + std::string(*fy));
    if (auto limit = given(kLimit)) {
        check(Out::DeflectionLimit, tr("Deflection limit f_lim", "Grenzdurchbiegung f_lim"),
              "L/" + std::string(*limit) + " = " + num(p.laenge) + " / " + std::string(*limit));
        const bool real = !r[More::DeflectionR].empty();
        if (real)
            s.checks.push_back(
                {tr("Deflection with I_r", "Durchbiegung mit I_r"), r[More::DeflectionR] + " mm"});
        check(Out::DeflectionUtilisation, tr("Deflection utilisation", "Ausnutzung Durchbiegung"),
              (real ? "f_r/f_lim = " + r[More::DeflectionR] : "f/f_lim = " + r[Out::Deflection]) + " / " +
                  r[Out::DeflectionLimit]);
    }
    if (!r[More::Warning].empty())
        s.checks.push_back({tr("Warning", "Warnung"), german ? r.warningGerman : r[More::Warning]});
    s.verdict = std::string(r.verdict);
    if (r.verdict == "ok")
        s.verdictText = tr("Verdict: ok, the check is met", "Ergebnis: Nachweis erfüllt");
    else if (r.verdict == "fails")
        s.verdictText = tr("Verdict: fails, the check is not met", "Ergebnis: Nachweis nicht erfüllt");
    s.error = r.error;

    if (in.profile && !areaText.empty()) {
        // The section as calculated: a dimension given over the table's changes it.
        StandardSection section = *in.profile;
        for (const auto &[dimension, value] : in.profile->dimensions())
            if (in.given(static_cast<std::size_t>(dimension)))
                section = withDimension(section, dimension,
                                        r.record.*kDimensions[static_cast<std::size_t>(dimension)].member);
        const CatalogueGeometry g = catalogueGeometry(section);
        auto line = [&](const char *key, double value, const char *unit, const std::string &formula) {
            const auto shown = shownIfFinite(value, in.precision);
            if (!shown)
                return;
            std::string text = *shown + unit;
            if (!formula.empty() && value != 0)
                if (const auto d = shownIfFinite((StrToFloat(formula, '.') / value - 1) * 100, 1))
                    text += "  (" + tr("formula ", "Formel ") + formula + ", " + *d + " %)";
            s.catalogue.push_back({key, text});
        };
        line("A_r", g.A, " mm²", r[Out::Area]);
        line("I_r", g.I, " mm⁴", r[Out::I]);
        line("W_r", g.W, " mm³", r[Out::W]);
    }
    std::vector<std::string> names;
    if (in.material)
        names.push_back(in.material->key);
    if (in.profile)
        names.push_back(in.profile->name);
    setSheetNumbers(s, names);
    return s;
}

namespace {

using Sense = SheetScheme::Sense;

Sense forceSense(double v)
{
    return v < 0 ? Sense::Up : Sense::Down;
}

Sense momentSense(double v)
{
    return v < 0 ? Sense::Anticlockwise : Sense::Clockwise;
}

// The largest and smallest V along the beam, exact: V is at most quadratic on each piece,
// so its extremes lie at a piece's ends or at the vertex inside it.
std::pair<beam::Extremum, beam::Extremum> shearExtremes(const beam::Solution &sol)
{
    beam::Extremum hi{-INFINITY, 0}, lo{INFINITY, 0};
    auto take = [&](double x, double v) {
        if (v > hi.value)
            hi = {v, x};
        if (v < lo.value)
            lo = {v, x};
    };
    for (const beam::detail::Piece &p : sol.pieces()) {
        auto V = [&](double t) { return p.V[0] + (p.V[1] + p.V[2] * t) * t; };
        take(p.x0, V(0));
        take(p.x0 + p.h, V(p.h));
        if (p.V[2] != 0) {
            const double t = -p.V[1] / (2 * p.V[2]);
            if (t > 0 && t < p.h)
                take(p.x0 + t, V(t));
        }
    }
    return {hi, lo};
}

} // namespace

SheetContent buildBeamSheet(const BeamInput &in, const BeamResult &r, bool german, const std::string &date,
                            const std::string &version)
{
    auto tr = [&](const char *en, const char *de) { return std::string(german ? de : en); };
    RowInput row = in.row;
    row.loadCase = 0;
    row.beamSection = true;
    Result section;
    calculate(row, section);
    std::map<char, std::string> values;
    auto value = [&](std::string_view key) -> std::string {
        for (std::size_t i = 0; i < kBeamValues.size(); ++i)
            if (kBeamValues[i].key == key && i < r.values.size())
                return r.values[i].str();
        return {};
    };
    const std::string selfWeight = in.selfWeight ? value("self_weight") : std::string();
    SheetContent s = sheetHead(row, section.record, german, date, version, values,
                               in.selfWeight ? SelfWeight::Included : SelfWeight::Left);
    s.title = tr("Beam on supports: calculation sheet", "Träger auf Auflagern: Rechenblatt");
    auto count = [&](std::size_t n, const char *one, const char *many, const char *eins, const char *viele) {
        return std::to_string(n) + " " + (n == 1 ? tr(one, eins) : tr(many, viele));
    };
    s.caseName = count(in.supports.size(), "support", "supports", "Auflager", "Auflager") + ", " +
                 count(in.hinges.size(), "hinge", "hinges", "Gelenk", "Gelenke") + ", " +
                 count(in.loads.size() + (in.selfWeight ? 1 : 0), "load", "loads", "Last", "Lasten");
    s.resultsHeading = tr("Values at given x", "Werte an angegebenen Stellen");
    s.extrasHeading = tr("Section, stresses and check", "Querschnitt, Spannungen und Nachweis");
    if (!selfWeight.empty())
        s.inputs.push_back({tr("Self-weight g", "Eigengewicht g"), selfWeight + " N/m"});
    if (in.shearDeformation) {
        s.notes.push_back(
            tr("With the shear deformation (Timoshenko).", "Mit Schubverformung (Timoshenko)."));
        if (in.G)
            s.inputs.push_back({tr("Shear modulus G", "Schubmodul G"), num(*in.G) + " MPa"});
        if (in.nu) {
            s.inputs.push_back({tr("Poisson's ratio ν", "Querdehnzahl ν"), num(*in.nu)});
            const double E = section.record.emodul, G = E / (2 * (1 + *in.nu));
            if (const auto shown = shownIfFinite(G, in.row.precision); shown && !in.G)
                s.inputs.push_back({tr("Shear modulus G", "Schubmodul G"), *shown + " MPa"});
        }
    }

    // The loads as given, each with its size and the way it acts; self-weight last.
    auto sense = [&](Sense d) {
        switch (d) {
        case Sense::Up:
            return tr("upwards", "nach oben");
        case Sense::Down:
            return tr("downwards", "nach unten");
        case Sense::Clockwise:
            return tr("clockwise", "rechtsdrehend");
        case Sense::Anticlockwise:
            break;
        }
        return tr("anticlockwise", "linksdrehend");
    };
    SheetScheme sc;
    sc.L = section.record.laenge;
    std::vector<std::string> actions; // a load's action, where the beam names them
    for (const beam::Load &l : in.loads) {
        SheetScheme::Action a{SheetScheme::Load::Point, l.x1, l.x2, l.v1, l.v2, {}, {}, forceSense(l.v1),
                              forceSense(l.v1)};
        switch (l.type) {
        case beam::LoadType::Point:
            a.label = num(std::fabs(l.v1)) + " N";
            break;
        case beam::LoadType::Moment:
            a.type = SheetScheme::Load::Moment;
            a.label = num(std::fabs(l.v1)) + " Nm";
            a.sense1 = a.sense2 = momentSense(l.v1);
            break;
        case beam::LoadType::Udl:
            a.type = SheetScheme::Load::Udl;
            a.label = num(std::fabs(l.v1)) + " N/m";
            break;
        case beam::LoadType::Linear:
            a.type = SheetScheme::Load::Linear;
            a.label = num(std::fabs(l.v1)) + " N/m";
            a.label2 = num(std::fabs(l.v2)) + " N/m";
            a.sense2 = forceSense(l.v2);
            break;
        }
        sc.loads.push_back(a);
        // The actions count only in a design; without one they are ignored, so not shown.
        const std::size_t i = actions.size();
        const LoadAction given =
            in.designOptions.on && i < in.actionTexts.size() ? in.actionTexts[i] : LoadAction{};
        actions.push_back(std::string(given.action) + (given.category.empty() ? "" : ":") +
                          std::string(given.category));
    }
    if (!selfWeight.empty()) {
        const double g = StrToFloat(selfWeight, '.');
        sc.loads.push_back(
            {SheetScheme::Load::Udl, 0, sc.L, g, 0, selfWeight + " N/m", {}, forceSense(g), forceSense(g)});
        actions.emplace_back(in.designOptions.on ? "G" : ""); // self-weight is permanent
    }
    const bool withActions =
        std::any_of(actions.begin(), actions.end(), [](const std::string &a) { return !a.empty(); });
    s.loadsHeading = tr("Loads", "Lasten");
    s.loadTable.header = {tr("No.", "Nr."), tr("Load", "Last")};
    if (withActions)
        s.loadTable.header.push_back(tr("Action", "Einwirkung"));
    s.loadTable.header.insert(s.loadTable.header.end(), {tr("Position [mm]", "Lage [mm]"),
                                                         tr("Value", "Wert"), tr("Direction", "Richtung")});
    for (std::size_t i = 0; i < sc.loads.size(); ++i) {
        const SheetScheme::Action &a = sc.loads[i];
        const bool weight = i >= in.loads.size();
        std::string kind, where = "x = " + num(a.x1), size = a.label, way = sense(a.sense1);
        switch (a.type) {
        case SheetScheme::Load::Point:
            kind = tr("point load F", "Einzellast F");
            break;
        case SheetScheme::Load::Moment:
            kind = tr("moment M", "Moment M");
            if (in.loads[i].side != beam::Side::None)
                where += in.loads[i].side == beam::Side::Left
                             ? tr(", left of the hinge", ", links vom Gelenk")
                             : tr(", right of the hinge", ", rechts vom Gelenk");
            break;
        case SheetScheme::Load::Udl:
            kind = weight ? tr("self-weight g", "Eigengewicht g") : tr("uniform load q", "Gleichlast q");
            where = num(a.x1) + " – " + num(a.x2);
            break;
        case SheetScheme::Load::Linear:
            kind = tr("linear load q", "Trapezlast q");
            where = num(a.x1) + " – " + num(a.x2);
            size = num(std::fabs(a.v1)) + " … " + a.label2;
            if (a.sense2 != a.sense1)
                way += " … " + sense(a.sense2);
            break;
        }
        std::vector<std::string> cells{std::to_string(i + 1), kind};
        if (withActions)
            cells.push_back(actions[i]);
        cells.insert(cells.end(), {where, size, way});
        s.loadTable.rows.push_back(std::move(cells));
    }
    for (const beam::Support &b : in.supports)
        sc.supports.push_back({b.x,
                               b.type == beam::SupportType::Fixed       ? SheetScheme::Support::Fixed
                               : b.type == beam::SupportType::Spring    ? SheetScheme::Support::Spring
                               : b.type == beam::SupportType::RotSpring ? SheetScheme::Support::RotSpring
                                                                        : SheetScheme::Support::Pin,
                               b.kr > 0});
    sc.hinges = in.hinges;
    if (sc.L > 0 && std::isfinite(sc.L))
        s.scheme = std::move(sc);

    // The supports as given, and what they take where the beam is solved.
    const bool solved = r.error.empty() && r.reactions.size() == in.supports.size();
    s.supportsHeading =
        solved ? tr("Supports and reactions", "Auflager und Auflagerkräfte") : tr("Supports", "Auflager");
    // A column for the springs' constants where a support has one; numbers alone, so the
    // table stays narrow enough to stand beside the loads'.
    const bool springs = std::any_of(in.supports.begin(), in.supports.end(), [](const beam::Support &b) {
        return b.type == beam::SupportType::Spring;
    });
    const bool rotational =
        std::any_of(in.supports.begin(), in.supports.end(), [](const beam::Support &b) { return b.kr > 0; });
    s.supportTable.header = {tr("No.", "Nr."), "x [mm]", tr("Support", "Lager")};
    if (springs)
        s.supportTable.header.push_back("k [N/mm]");
    if (rotational)
        s.supportTable.header.push_back("k_r [Nm/rad]");
    s.supportTable.header.push_back(tr("Settlement [mm]", "Setzung [mm]"));
    if (solved)
        s.supportTable.header.insert(s.supportTable.header.end(), {"R [N]", "M [Nm]"});
    for (std::size_t i = 0; i < in.supports.size(); ++i) {
        const beam::Support &b = in.supports[i];
        std::vector<std::string> cells{std::to_string(i + 1), num(b.x),
                                       b.type == beam::SupportType::Fixed    ? tr("clamp", "Einspannung")
                                       : b.type == beam::SupportType::Spring ? tr("spring", "Feder")
                                       : b.type == beam::SupportType::RotSpring
                                           ? tr("rot. spring", "Drehfeder")
                                           : tr("pin", "gelenkig")};
        if (springs)
            cells.push_back(b.type == beam::SupportType::Spring ? num(b.k) : "–");
        if (rotational)
            cells.push_back(b.kr > 0 ? num(b.kr) : "–");
        cells.push_back(b.settle != 0 ? num(b.settle) : "–");
        if (solved) {
            const auto &re = r.reactions[i];
            cells.push_back(re.R.str());
            cells.push_back(re.M.empty() ? "–" : re.M.str());
        }
        s.supportTable.rows.push_back(std::move(cells));
    }

    if (r.error.empty()) {
        // The extremes stand on the lines below, each labelled with its x.
        for (const auto &a : r.at) {
            auto list = [&](const std::array<NumberText, 4> &v) {
                return "V = " + v[0] + " N, M = " + v[1] + " Nm, θ = " + v[2] + " rad, w = " + v[3] + " mm";
            };
            if (a.jump) {
                s.results.push_back(
                    {tr("At x = ", "Bei x = ") + a.x + tr(" mm, left", " mm, links"), list(a.left)});
                s.results.push_back(
                    {tr("At x = ", "Bei x = ") + a.x + tr(" mm, right", " mm, rechts"), list(a.right)});
            } else {
                s.results.push_back({tr("At x = ", "Bei x = ") + a.x + " mm", list(a.right)});
            }
        }

        auto extra = [&](const std::string &label, const char *key, const char *unit) {
            if (!value(key).empty())
                s.extras.push_back({label, value(key) + " " + unit});
        };
        const std::string real = in.row.profile ? tr(" (with radii)", " (mit Ausrundungen)") : "";
        extra(tr("Area A", "Fläche A") + real, "area", "mm²");
        extra(tr("Second moment I", "Trägheitsmoment I") + real, "I", "mm⁴");
        extra(tr("Centroid e (from bottom)", "Schwerpunkt e (von unten)"), "e", "mm");
        extra(tr("W, top edge", "W, Oberkante"), "W_top", "mm³");
        extra(tr("W, bottom edge", "W, Unterkante"), "W_bottom", "mm³");
        // The stresses open the check's column.
        std::vector<SheetLine> section = std::move(s.extras);
        s.extras.clear();
        // The x after the value: a label stays on one line.
        const std::string at = tr(" at x = ", " bei x = ");
        const std::string x1 = at + value("x_stress") + " mm", x2 = at + value("x_stress_other") + " mm";
        extra(tr("σ, top edge", "σ, Oberkante"), "stress_top", ("MPa" + x1).c_str());
        extra(tr("σ, bottom edge", "σ, Unterkante"), "stress_bottom", ("MPa" + x1).c_str());
        extra(tr("σ, top edge", "σ, Oberkante"), "stress_top_other", ("MPa" + x2).c_str());
        extra(tr("σ, bottom edge", "σ, Unterkante"), "stress_bottom_other", ("MPa" + x2).c_str());
        extra(tr("Largest stress σmax", "Größte Spannung σmax"), "stress_max", "MPa");
        s.checks = std::move(s.extras);
        s.extras = std::move(section);

        if (auto fy = givenText(row, kFy); fy && !value("utilisation").empty())
            s.checks.push_back({tr("Utilisation", "Ausnutzung"), "σmax/fy = " + value("stress_max") + " / " +
                                                                     std::string(*fy) + " = " +
                                                                     value("utilisation")});
        // The deflection of each span; where supports move, the check takes w from the
        // line through them (w rel.).
        const bool relative = std::any_of(r.spans.begin(), r.spans.end(), [](const BeamResult::Span &sp) {
            return sp.wRelative != sp.w || sp.xRelative != sp.xw;
        });
        const bool limited = std::any_of(r.spans.begin(), r.spans.end(),
                                         [](const BeamResult::Span &sp) { return !sp.limit.empty(); });
        s.spanHeading = tr("Deflection per span", "Durchbiegung je Feld");
        s.spanTable.header = {tr("Span", "Feld"), "x [mm]", "w [mm]", tr("at x [mm]", "bei x [mm]")};
        if (relative)
            s.spanTable.header.insert(s.spanTable.header.end(),
                                      {tr("w rel. [mm]", "w rel. [mm]"), tr("at x [mm]", "bei x [mm]")});
        if (limited)
            s.spanTable.header.insert(s.spanTable.header.end(),
                                      {"f_lim [mm]", relative ? "w rel./f_lim" : "w/f_lim"});
        for (std::size_t i = 0; i < r.spans.size(); ++i) {
            const auto &sp = r.spans[i];
            std::vector<std::string> cells{
                (sp.overhang ? tr("overhang ", "Kragarm ") : tr("span ", "Feld ")) + std::to_string(i + 1),
                sp.x1 + " – " + sp.x2, sp.w.str(), sp.xw.str()};
            if (relative)
                cells.insert(cells.end(), {sp.wRelative.str(), sp.xRelative.str()});
            if (limited)
                cells.insert(cells.end(), {sp.limit.empty() ? "–" : sp.limit.str(),
                                           sp.utilisation.empty() ? "–" : sp.utilisation.str()});
            s.spanTable.rows.push_back(std::move(cells));
        }
        if (relative)
            s.spanNote =
                tr("w rel.: w less the line through the span's displaced supports (an overhang: less "
                   "its support's w), which the check takes.",
                   "w rel.: w abzüglich der Linie durch die verschobenen Auflager des Feldes "
                   "(Kragarm: abzüglich des w seines Auflagers), die der Nachweis verwendet.");
        if (!value("deflection_utilisation").empty())
            s.checks.push_back(
                {tr("Deflection utilisation", "Ausnutzung Durchbiegung"),
                 value("deflection_utilisation") +
                     tr(" (span/limit; overhang 2·length/limit)", " (Feld/Grenze; Kragarm 2·Länge/Grenze)")});
        if (!r.warning.empty())
            s.checks.push_back(
                {tr("Warning", "Warnung"),
                 tr(r.warning.c_str(), "außerhalb der linearen Elastizität mit kleinen Verformungen: "
                                       "die Ergebnisse sind nicht verlässlich")});
    }
    s.verdict = r.verdict;
    if (r.verdict == "ok")
        s.verdictText = tr("Verdict: ok, the check is met", "Ergebnis: Nachweis erfüllt");
    else if (r.verdict == "fails")
        s.verdictText = tr("Verdict: fails, the check is not met", "Ergebnis: Nachweis nicht erfüllt");
    s.error = r.error;

    if (r.solution && r.error.empty()) {
        const beam::Solution &sol = *r.solution;
        SheetLines lines;
        lines.L = section.record.laenge;
        lines.sagBelow = true;
        lines.valueScale = true;
        for (const auto &[x, v] : sol.diagram(201))
            lines.points.push_back({x, v.V, v.M, v.w});
        const int n = in.row.precision;
        // Each line's largest and smallest, named by what they are (a line above the axis
        // throughout has a smallest above it too); one that only touches the axis there
        // (to 1e-12 of the largest, as the output rounds to 0) is not labelled, and a
        // line that is one value throughout is labelled once.
        auto marks = [&](const char *symbol, beam::Extremum hi, beam::Extremum lo, const char *unit) {
            std::vector<SheetMark> out;
            const double rounding = 1e-12 * std::max(std::fabs(hi.value), std::fabs(lo.value));
            auto at = [&](const beam::Extremum &e) {
                return tr(" at x = ", " bei x = ") + shownText(e.x, n, '.') + " mm";
            };
            auto text = [&](double v) {
                return shownText(std::fabs(v) > rounding ? v : 0, n, '.') + " " + unit;
            };
            if (hi.value - lo.value <= rounding) {
                out.push_back({hi.x, hi.value, std::string(symbol) + " = " + text(hi.value)});
                return out;
            }
            for (const auto &[e, name] : {std::pair{hi, " max = "}, std::pair{lo, " min = "}})
                if (std::fabs(e.value) > rounding && std::isfinite(e.value))
                    out.push_back({e.x, e.value, symbol + std::string(name) + text(e.value) + at(e)});
            return out;
        };
        const auto [vHi, vLo] = shearExtremes(sol);
        lines.moment = marks("M", sol.mMax(), sol.mMin(), "Nm");
        lines.deflection = marks("w", sol.wMax(), sol.wMin(), "mm");
        lines.shear = marks("V", vHi, vLo, "N");
        s.lines = std::move(lines);
        s.diagramNote = tr(
            "x from the left end (x = 0) to the right end (x = L). Signs as in the Python plot: M positive "
            "where the beam sags, drawn below the axis on the tension side (hogging, negative, above); w "
            "positive downwards and drawn downwards; V = dM/dx, positive drawn upwards. Loads are drawn as "
            "they act and labelled with their size.",
            "x vom linken Ende (x = 0) bis zum rechten (x = L). Vorzeichen wie in der Python-Grafik: M "
            "positiv, wo der Träger durchhängt, unter der Achse auf der Zugseite gezeichnet (Stützmoment, "
            "negativ, darüber); w positiv nach unten und nach unten gezeichnet; V = dM/dx, positiv nach "
            "oben gezeichnet. Lasten in ihrer Wirkungsrichtung gezeichnet, mit ihrem Betrag beschriftet.");
    }
    s.design = buildDesignSheet(in, r, german,
                                in.selfWeight && !value("self_weight").empty()
                                    ? std::optional<std::string>(value("self_weight"))
                                    : std::nullopt);
    if (s.design) {
        // Designed, the first page's lines are the characteristic loads and its verdict is the
        // design's: the stress check without partial factors is not made, so not described.
        const std::string stressCheck =
            tr("Check: characteristic stress", "Nachweis: charakteristische Spannung");
        std::erase_if(s.notes, [&](const std::string &n) { return n.starts_with(stressCheck); });
        s.notes.push_back(
            tr("Design to EN 1990 and EN 1993-1-1 with partial factors on page 2; the lines on "
               "this page are those of all loads at their characteristic values.",
               "Bemessung nach EN 1990 und EN 1993-1-1 mit Teilsicherheitsbeiwerten auf Seite 2; "
               "die Linien auf dieser Seite sind die aller Lasten mit charakteristischen Werten."));
        s.verdict = s.design->verdict;
        s.verdictText = s.design->verdictText + tr(", page 2", ", Seite 2");
    }
    std::vector<std::string> names;
    if (in.row.material)
        names.push_back(in.row.material->key);
    if (in.row.profile)
        names.push_back(in.row.profile->name);
    setSheetNumbers(s, names);
    return s;
}

} // namespace kurvex::engine
