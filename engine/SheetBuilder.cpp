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
        for (SheetMark *m : {&s.lines->moment, &s.lines->deflection, &s.lines->shear})
            fix(m->text);
    if (s.scheme)
        for (SheetScheme::Action &a : s.scheme->loads)
            fix(a.label);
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

SheetContent sheetHead(const RowInput &in, const profil &p, bool german, const std::string &date,
                       const std::string &version, std::map<char, std::string> &values)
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
    s.caseName = in.loadCase ? tr("Loading Case ", "Lastfall ") + std::to_string(in.loadCase) + ": " +
                                   kCaseNames[lang][in.loadCase - 1]
                             : tr("no load case: the section alone", "kein Lastfall: nur der Querschnitt");
    s.inputsHeading = tr("Inputs", "Eingaben");
    s.resultsHeading =
        tr("Results (formulas of the Kurvex window)", "Ergebnisse (Formeln des Kurvex-Fensters)");
    s.extrasHeading = tr("Both edges and check", "Beide Ränder und Nachweis");
    s.catalogueHeading = tr("Catalogue geometry with root radii", "Katalogwerte mit Ausrundungen");
    s.diagramsHeading = tr("Along the beam", "Verlauf über den Träger");
    s.warning = german ? kWarningDeutsch.text : kWarningEnglish.text;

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
    if (given(kFy) || given(kLimit))
        s.notes.push_back(
            tr("Check: characteristic stress against the given strength; no partial factors, self-weight "
               "only as q, no shear, lateral-torsional or local buckling; timber f_m,k without k_mod.",
               "Nachweis: charakteristische Spannung gegen die angegebene Festigkeit; ohne "
               "Teilsicherheitsbeiwerte, Eigengewicht nur als q, ohne Schub, Kippen, Beulen; Holz f_m,k "
               "ohne k_mod."));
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
            SheetLines lines{load.L, beamLines(load, 201), {}, {}, {}};
            lines.moment = {mX, mAt, extremeMark("M", mAt, "Nm", in.precision)};
            lines.deflection = {wX, wMax, extremeMark("f", wMax, "mm", in.precision)};
            // Case 3's shear is one value along the whole beam.
            lines.shear = {vAt, vEnd,
                           load.loadCase == 3 ? "V = " + shownText(vEnd, in.precision, '.') + " N"
                                              : extremeMark("V", vEnd, "N", in.precision)};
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
    SheetContent s = sheetHead(row, section.record, german, date, version, values);
    s.title = tr("Beam on supports: calculation sheet", "Träger auf Auflagern: Rechenblatt");
    auto count = [&](std::size_t n, const char *one, const char *many, const char *eins, const char *viele) {
        return std::to_string(n) + " " + (n == 1 ? tr(one, eins) : tr(many, viele));
    };
    s.caseName = count(in.supports.size(), "support", "supports", "Auflager", "Auflager") + ", " +
                 count(in.hinges.size(), "hinge", "hinges", "Gelenk", "Gelenke") + ", " +
                 count(in.loads.size() + (in.selfWeight ? 1 : 0), "load", "loads", "Last", "Lasten");
    s.resultsHeading = tr("Reactions and extremes", "Auflagerkräfte und Extremwerte");
    s.extrasHeading = tr("Section, stresses and check", "Querschnitt, Spannungen und Nachweis");
    auto value = [&](std::string_view key) -> std::string {
        for (std::size_t i = 0; i < kBeamValues.size(); ++i)
            if (kBeamValues[i].key == key && i < r.values.size())
                return r.values[i].str();
        return {};
    };
    if (in.selfWeight && !value("self_weight").empty())
        s.inputs.push_back({tr("Self-weight g", "Eigengewicht g"), value("self_weight") + " N/m"});
    if (in.shearDeformation)
        s.notes.push_back(
            tr("With the shear deformation (Timoshenko).", "Mit Schubverformung (Timoshenko)."));

    // The beam as drawn: loads labelled with their values, self-weight as a load of its own.
    SheetScheme sc;
    sc.L = section.record.laenge;
    for (const beam::Support &b : in.supports)
        sc.supports.push_back({b.x,
                               b.type == beam::SupportType::Fixed       ? SheetScheme::Support::Fixed
                               : b.type == beam::SupportType::Spring    ? SheetScheme::Support::Spring
                               : b.type == beam::SupportType::RotSpring ? SheetScheme::Support::RotSpring
                                                                        : SheetScheme::Support::Pin,
                               b.kr > 0});
    sc.hinges = in.hinges;
    for (const beam::Load &l : in.loads) {
        switch (l.type) {
        case beam::LoadType::Point:
            sc.loads.push_back({SheetScheme::Load::Point, l.x1, l.x2, l.v1, l.v2, "F = " + num(l.v1) + " N"});
            break;
        case beam::LoadType::Moment:
            sc.loads.push_back(
                {SheetScheme::Load::Moment, l.x1, l.x2, l.v1, l.v2, "M = " + num(l.v1) + " Nm"});
            break;
        case beam::LoadType::Udl:
            sc.loads.push_back({SheetScheme::Load::Udl, l.x1, l.x2, l.v1, l.v2, "q = " + num(l.v1) + " N/m"});
            break;
        case beam::LoadType::Linear:
            sc.loads.push_back({SheetScheme::Load::Linear, l.x1, l.x2, l.v1, l.v2,
                                "q = " + num(l.v1) + " … " + num(l.v2) + " N/m"});
            break;
        }
    }
    if (in.selfWeight && !value("self_weight").empty())
        sc.loads.push_back({SheetScheme::Load::Udl, 0, sc.L, StrToFloat(value("self_weight"), '.'), 0,
                            "g = " + value("self_weight") + " N/m"});
    if (sc.L > 0 && std::isfinite(sc.L))
        s.scheme = std::move(sc);

    if (r.error.empty()) {
        for (std::size_t i = 0; i < r.reactions.size(); ++i) {
            const auto &re = r.reactions[i];
            const beam::Support &given = in.supports[i];
            std::string type = re.type == beam::SupportType::Fixed    ? tr("clamp", "Einspannung")
                               : re.type == beam::SupportType::Spring ? tr("spring", "Feder")
                               : re.type == beam::SupportType::RotSpring
                                   ? tr("rotational spring", "Drehfeder")
                                   : tr("pin", "gelenkig");
            if (given.type == beam::SupportType::Spring)
                type += ", k = " + num(given.k) + " N/mm";
            if (given.kr > 0)
                type += ", k_r = " + num(given.kr) + " Nm/rad";
            if (given.settle != 0)
                type += tr(", settles ", ", Setzung ") + num(given.settle) + " mm";
            s.results.push_back(
                {tr("Support ", "Auflager ") + std::to_string(i + 1) + " (" + type + "), x = " + re.x + " mm",
                 "R = " + re.R + " N" + (re.M.empty() ? "" : ", M = " + re.M + " Nm")});
        }
        auto extreme = [&](const char *en, const char *de, const char *key, const char *unit) {
            if (!value(key).empty())
                s.results.push_back({tr(en, de), value(key) + " " + unit + tr(" at x = ", " bei x = ") +
                                                     value(std::string("x_") + key) + " mm"});
        };
        extreme("Largest moment M max", "Größtes Moment M max", "M_max", "Nm");
        extreme("Smallest moment M min", "Kleinstes Moment M min", "M_min", "Nm");
        extreme("Largest shear |V|", "Größte Querkraft |V|", "V_max_abs", "N");
        extreme("Largest deflection w max", "Größte Durchbiegung w max", "w_max", "mm");
        extreme("Smallest deflection w min", "Kleinste Durchbiegung w min", "w_min", "mm");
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
        extra(tr("Second moment I", "Flächenträgheitsmoment I") + real, "I", "mm⁴");
        extra(tr("Centroid e (from bottom)", "Schwerpunkt e (von unten)"), "e", "mm");
        extra(tr("W, top edge", "W, Oberkante"), "W_top", "mm³");
        extra(tr("W, bottom edge", "W, Unterkante"), "W_bottom", "mm³");
        const std::string at = tr(" at x = ", " bei x = ");
        extra(tr("σ, top edge", "σ, Oberkante") + at + value("x_stress") + " mm", "stress_top", "MPa");
        extra(tr("σ, bottom edge", "σ, Unterkante") + at + value("x_stress") + " mm", "stress_bottom", "MPa");
        extra(tr("σ, top edge", "σ, Oberkante") + at + value("x_stress_other") + " mm", "stress_top_other",
              "MPa");
        extra(tr("σ, bottom edge", "σ, Unterkante") + at + value("x_stress_other") + " mm",
              "stress_bottom_other", "MPa");
        extra(tr("Largest stress σmax", "Größte Spannung σmax"), "stress_max", "MPa");

        if (auto fy = givenText(row, kFy); fy && !value("utilisation").empty())
            s.checks.push_back({tr("Utilisation", "Ausnutzung"), "σmax/fy = " + value("stress_max") + " / " +
                                                                     std::string(*fy) + " = " +
                                                                     value("utilisation")});
        for (std::size_t i = 0; i < r.spans.size(); ++i) {
            const auto &sp = r.spans[i];
            // Where supports move, the check takes w from the line through them.
            std::string text = "w = " + sp.w + tr(" mm at x = ", " mm bei x = ") + sp.xw + " mm";
            if (sp.wRelative != sp.w || sp.xRelative != sp.xw)
                text = tr("w from the supports' line = ", "w gegen die Auflagerlinie = ") + sp.wRelative +
                       tr(" mm at x = ", " mm bei x = ") + sp.xRelative + " mm";
            if (!sp.limit.empty())
                text += "; f_lim = " + sp.limit + " mm; " + sp.utilisation;
            s.checks.push_back({(sp.overhang ? tr("Overhang ", "Kragarm ") : tr("Span ", "Feld ")) +
                                    std::to_string(i + 1) + " (" + sp.x1 + "–" + sp.x2 + " mm)",
                                text});
        }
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
        for (const auto &[x, v] : sol.diagram(201))
            lines.points.push_back({x, v.V, v.M, v.w});
        const beam::Extremum m =
            std::fabs(sol.mMin().value) > std::fabs(sol.mMax().value) ? sol.mMin() : sol.mMax();
        const beam::Extremum w =
            std::fabs(sol.wMin().value) > std::fabs(sol.wMax().value) ? sol.wMin() : sol.wMax();
        const beam::Extremum v = sol.vAbsMax();
        const int n = in.row.precision;
        auto mark = [&](const char *symbol, const beam::Extremum &e, const char *unit) {
            return SheetMark{e.x, e.value,
                             extremeMark(symbol, e.value, unit, n) + tr(" at x = ", " bei x = ") +
                                 shownText(e.x, n, '.') + " mm"};
        };
        lines.moment = mark("M", m, "Nm");
        lines.deflection = mark("w", w, "mm");
        lines.shear = mark("V", v, "N");
        s.lines = std::move(lines);
        s.diagramNote =
            tr("x from the left end (x = 0) to the right end (x = L), as drawn above. M positive where "
               "the beam sags (hogging negative), w positive downwards, V = dM/dx.",
               "x vom linken Ende (x = 0) bis zum rechten (x = L), wie oben gezeichnet. M positiv, wo "
               "der Träger durchhängt (Stützmoment negativ), w positiv nach unten, V = dM/dx.");
    }
    s.design = buildDesignSheet(in, r, german,
                                in.selfWeight && !value("self_weight").empty()
                                    ? std::optional<std::string>(value("self_weight"))
                                    : std::nullopt);
    std::vector<std::string> names;
    if (in.row.material)
        names.push_back(in.row.material->key);
    if (in.row.profile)
        names.push_back(in.row.profile->name);
    setSheetNumbers(s, names);
    return s;
}

} // namespace kurvex::engine
