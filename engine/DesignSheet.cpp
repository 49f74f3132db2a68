// SPDX-License-Identifier: MIT
#include "engine/DesignSheet.h"

#include "design/Ltb.h"
#include "engine/Beams.h"
#include "engine/Design.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kurvex::engine {

namespace d = kurvex::design;

namespace {

// The fixed vocabulary of the combinations' and the checks' words, English to German.
struct Phrase {
    // Each pair holds a phrase in English and its German text, both as string literals, so that
    // the tables below can be constexpr arrays that live for the whole program.
    const char *en, *de;
};
// The record's combination and region names are put into German through this table. Each English
// key carries its own spaces so that it only matches a whole word: "span " does not match inside
// "spans 1 and 2", which "spans " turns into "Feldern " instead.
constexpr Phrase kCombinationWords[] = {
    {"SLS characteristic", "GZG charakteristisch"},
    {"ULS ", "GZT "},
    {" leading", " führend"},
    {"no variable action placed", "keine veränderliche Einwirkung angesetzt"},
    {"G favourable", "G günstig"},
    {"spans ", "Feldern "},
    {"span ", "Feld "},
    {"overhang left", "Kragarm links"},
    {"overhang right", "Kragarm rechts"},
    {" on ", " auf "},
    {" and ", " und "},
};

// Runs the pairs in table order over the whole text, replacing every occurrence of one key before
// the next key is tried. A later key can therefore match German text written by an earlier one.
// Example: "ULS 6.10, Q leading" becomes "GZT 6.10, Q führend".
std::string replaced(std::string text, const Phrase *begin, const Phrase *end)
{
    for (const Phrase *p = begin; p != end; ++p)
        for (std::size_t at = text.find(p->en); at != std::string::npos; at = text.find(p->en, at)) {
            text.replace(at, std::strlen(p->en), p->de);
            // The search goes on after the German text just inserted. This keeps the same key from
            // matching inside its own replacement, and each pass moves forward through the text.
            at += std::strlen(p->de);
        }
    return text;
}

// Formats everything the sheet writes in one language. Every number goes through typeset, so the
// decimal comma and the minus sign are applied to numbers alone and never to clause numbers in the
// same line.
struct Writer {
    bool german = false;
    // Filled from in.row.precision, so that the sheet's numbers have the same number of places as
    // the record's text, CSV and JSON.
    int n = 4; // the record's precision

    // Both texts are given at each call site, so adding a phrase needs no table. Only the one that
    // matches `german` is copied into the result.
    std::string tr(const char *en, const char *de) const { return german ? de : en; }
    // A value as the record writes it, and a ratio with four significant digits at least.
    std::string num(double v) const { return typeset(designNumber(v, n, false)); }
    // Ratios (u, C1, λ̄LT, χ_LT, c/t) keep at least four significant digits, so a small
    // utilisation such as 0.0004372 does not round to zero.
    std::string ratio(double v) const { return typeset(designNumber(v, n, true)); }
    // A given value (a dimension, a factor) as it was given: the shortest text.
    std::string given(double v) const { return typeset(FloatToStr(v, '.')); }
    // A number's text with the sheet's minus and, in German, the decimal comma. Applied to
    // numbers alone, never to a whole line, so that clause numbers (6.2.5, Table 3.1) stay.
    std::string typeset(std::string t) const
    {
        // Only the German sheet swaps every '.' for ','. This is why typeset must only get a
        // number's text: "6.2.5" would otherwise turn into "6,2,5".
        if (german)
            std::replace(t.begin(), t.end(), '.', ',');
        // Only a leading '-' is a sign. It is replaced by the typographic minus "−", which is
        // several bytes in UTF-8, so the string grows. Example in German: "-12.5" becomes "−12,5".
        if (!t.empty() && t.front() == '-')
            t.replace(0, 1, "−");
        return t;
    }
    // Rounds to one decimal place before the shortest text is written. Example: 12.345 →
    // round(123.45)/10 = 12.3 → "12.3".
    std::string mm(double x) const { return given(std::round(x * 10) / 10); }
    // English names pass through unchanged. German names are translated word by word with
    // kCombinationWords, for example "SLS characteristic" becomes "GZG charakteristisch".
    std::string combination(const std::string &c) const
    {
        return german ? replaced(c, std::begin(kCombinationWords), std::end(kCombinationWords)) : c;
    }
    // " at x = 1500 mm". x is written with the record's precision, not as given.
    std::string at(double x) const { return tr(" at x = ", " bei x = ") + num(x) + " mm"; }
    // Region names ("span 2", "overhang left") use the same vocabulary as the combinations, so the
    // same table translates them.
    std::string region(const std::string &name) const { return combination(name); }
    // "u = 0.4372 ok"
    SheetCheck judged(SheetCheck c, double u) const
    {
        // status always holds the English word, whatever the sheet's language, and a utilisation
        // of exactly 1 counts as met. Only statusText is translated.
        c.status = u <= 1 ? "ok" : "fails";
        c.statusText =
            "u = " + ratio(u) + " " + (u <= 1 ? tr("ok", "erfüllt") : tr("fails", "nicht erfüllt"));
        return c;
    }
    // Marks a check that could not be made. It sets no utilisation, and the formulas already
    // pushed on the check stay as they are.
    SheetCheck notCovered(SheetCheck c) const
    {
        c.status = "not covered";
        c.statusText = tr("not covered", "nicht abgedeckt");
        return c;
    }
};

// The diagrams of Table 6.6 as the record names them.
std::string kcShapeText(const std::string &name, bool german)
{
    // The names must equal the record's kcFrom text exactly. A name not in the table, including
    // the "1/sqrt(C1)" case, is returned unchanged.
    static constexpr Phrase kShapes[] = {
        {"uniform moment", "konstantes Moment"},
        {"linear moment", "linearer Momentenverlauf"},
        {"distributed load, no end moments", "Streckenlast, ohne Endmomente"},
        {"distributed load, both ends fixed", "Streckenlast, beide Enden eingespannt"},
        {"distributed load, one end fixed", "Streckenlast, ein Ende eingespannt"},
        {"mid-span point load, no end moments", "Einzellast in Feldmitte, ohne Endmomente"},
        {"mid-span point load, both ends fixed", "Einzellast in Feldmitte, beide Enden eingespannt"},
        {"mid-span point load, one end fixed", "Einzellast in Feldmitte, ein Ende eingespannt"},
    };
    if (german)
        for (const Phrase &p : kShapes)
            if (name == p.en)
                return p.de;
    // An English sheet, or a name with no German entry, gets the record's own text.
    return name;
}

// The sources of the annexes' values: standards' names stay, the words are translated.
std::string annexSource(const char *source, bool german)
{
    // The order matters: "recommended maximum" and "recommended minimum" come before
    // "recommended". Otherwise the shorter key would replace first and leave "empfohlen maximum".
    static constexpr Phrase kWords[] = {
        {"recommended maximum", "empfohlener Höchstwert"},
        {"recommended minimum", "empfohlener Mindestwert"},
        {"recommended", "empfohlen"},
        {" Note ", " Anmerkung "},
        {" Note,", " Anmerkung,"},
        {"(not checked)", "(nicht geprüft)"},
        {"rolled sections", "gewalzte Querschnitte"},
        {"welded", "geschweißt"},
        {"for all steels", "für alle Stähle"},
        {"up to", "bis"},
        {"Table", "Tabelle"},
    };
    // The source is a C string, which is turned into a std::string for replaced. The names of
    // standards and clause numbers are not in the table, so they stay as they are.
    return german ? replaced(source, std::begin(kWords), std::end(kWords)) : source;
}

// Names an action with its kind in words. An imposed action keeps its d::name and adds its
// category, for example "Q:B (imposed, category B)".
std::string actionName(const d::Action &a, const Writer &w)
{
    switch (a.kind) {
    case d::ActionKind::Permanent:
        return w.tr("G (permanent)", "G (ständig)");
    case d::ActionKind::Imposed:
        return d::name(a) + w.tr(" (imposed, category ", " (Nutzlast, Kategorie ") + a.category + ")";
    case d::ActionKind::Snow:
        return w.tr("S (snow, up to 1000 m)", "S (Schnee, bis 1000 m)");
    case d::ActionKind::Wind:
        return w.tr("W (wind)", "W (Wind)");
    }
    // Reached only for a kind outside the switch: the action's plain name.
    return d::name(a);
}

// Point loads and moments show only x1. Distributed loads show the range x1–x2. A linear load
// shows its start and end intensity as "v1 … v2".
std::string loadText(const beam::Load &l, const Writer &w)
{
    // The range text is built for every load type, but only the distributed cases use it.
    const std::string span = w.given(l.x1) + "–" + w.given(l.x2) + " mm";
    switch (l.type) {
    case beam::LoadType::Point:
        return "F = " + w.given(l.v1) + " N" + w.tr(" at x = ", " bei x = ") + w.given(l.x1) + " mm";
    case beam::LoadType::Moment:
        return "M = " + w.given(l.v1) + " Nm" + w.tr(" at x = ", " bei x = ") + w.given(l.x1) + " mm";
    case beam::LoadType::Udl:
        return "q = " + w.given(l.v1) + " N/m, x = " + span;
    case beam::LoadType::Linear:
        return "q = " + w.given(l.v1) + " … " + w.given(l.v2) + " N/m, x = " + span;
    }
    // An unknown type gives an empty text, which the caller skips instead of writing an empty
    // entry.
    return {};
}

// "1.35·G + 1.5·Q:B + 1.5·0.6·W": each factor as it is made up.
std::string schemeText(const d::Combinations::Scheme &s, const std::vector<d::Action> &variables,
                       const d::Factors &f, d::Rule rule, const Writer &w)
{
    // The factor on G. SLS characteristic has none. The scheme labelled exactly "ULS 6.10b" shows
    // ξ·γG,sup as two factors. Every other scheme shows its own gSup, so a favourable G scheme
    // shows its own factor.
    std::string gFactor;
    if (rule == d::Rule::SlsCharacteristic)
        gFactor = "";
    else if (s.label == "ULS 6.10b")
        gFactor = w.given(f.xi) + "·" + w.given(f.gammaGsup) + "·";
    else
        gFactor = w.given(s.gSup) + "·";
    std::string t = gFactor + "G";
    // Variable actions are listed in the order of `variables`. The one whose index equals
    // s.leading gets no ψ0, and each other one gets its ψ0. Example with Q:B leading and W under
    // 6.10: "… + 1.5·Q:B + 1.5·0.6·W".
    for (std::size_t a = 0; a < variables.size(); ++a) {
        const bool leads = static_cast<int>(a) == s.leading;
        // Under SLS characteristic there is no γQ, so the same case reads "G + Q:B + 0.6·W".
        const std::string gamma = rule == d::Rule::SlsCharacteristic ? "" : w.given(f.gammaQ) + "·";
        const std::string psi = leads ? "" : w.given(d::psi(variables[a]).psi0) + "·";
        t += " + " + gamma + psi + d::name(variables[a]);
    }
    return t;
}

// The class's limit of one part: "class 1 (c/t ≤ 72ε = 58.58)".
std::string classLimit(d::PartKind kind, double ct, double eps, const Writer &w)
{
    // The class 1, 2 and 3 limits of c/t as multiples of ε. Rows are indexed by the PartKind's
    // integer value, so the row order must follow that enum's order.
    static constexpr double kLimits[3][3] = {{72, 83, 124}, {9, 10, 14}, {33, 38, 42}};
    const double *lim = kLimits[static_cast<int>(kind)];
    const int k = d::classifyPart(kind, ct, eps);
    // For class 1–3 the sheet shows the limit that was met. For class 4 it shows the class 3
    // limit, which was exceeded, with ">". Example: k = 2 for a web shows "c/t ≤ 83ε = …".
    const double shown = k < 4 ? lim[k - 1] : lim[2];
    return w.tr("class ", "Klasse ") + std::to_string(k) + " (c/t " + (k < 4 ? "≤ " : "> ") + w.given(shown) +
           "ε = " + w.ratio(shown * eps) + ")";
}

// Shows ε and the c/t formula of the web and the compression flange with their inputs. The c/t
// values themselves are the record's webCt and flangeCt, not recomputed here, so the formula text
// and the number come from different places.
SheetCheck classification(const DesignRecord &r, const Writer &w)
{
    const d::PlateGeometry &g = r.geometry;
    SheetCheck c;
    c.title = w.tr("Cross-section class (EN 1993-1-1 5.5, Table 5.2)",
                   "Querschnittsklasse (EN 1993-1-1 5.5, Tabelle 5.2)");
    c.formulas.push_back("ε = √(235/fy) = √(235/" + w.given(r.fy) + ") = " + w.ratio(r.epsilon));
    const std::string h = w.given(g.h), b = w.given(g.b), tw = w.given(g.tw), tf = w.given(g.tf),
                      rr = w.given(g.r);
    std::string web, flange;
    d::PartKind flangeKind = d::PartKind::OutstandInCompression;
    if (g.shape == d::SectionShape::Rhs) {
        web = "(h − 2·r)/t = (" + h + " − 2·" + rr + ")/" + tw;
        flange = "(b − 2·r)/t = (" + b + " − 2·" + rr + ")/" + tf;
        flangeKind = d::PartKind::InternalInCompression;
    } else if (g.welded && g.weld == 0) {
        web = "(h − 2·tf)/tw = (" + h + " − 2·" + tf + ")/" + tw;
        flange = "(b − tw)/(2·tf) = (" + b + " − " + tw + ")/(2·" + tf + ")";
    } else if (g.welded) {
        web = "(h − 2·tf − 2·√2·a)/tw";
        flange = "((b − tw)/2 − √2·a)/tf";
    } else if (g.shape == d::SectionShape::Channel) {
        web = "(h − 2·tf − 2·r)/tw = (" + h + " − 2·" + tf + " − 2·" + rr + ")/" + tw;
        flange = "(b − tw − r)/tf = (" + b + " − " + tw + " − " + rr + ")/" + tf;
    } else {
        web = "(h − 2·tf − 2·r)/tw = (" + h + " − 2·" + tf + " − 2·" + rr + ")/" + tw;
        flange = "(b − tw − 2·r)/(2·tf) = (" + b + " − " + tw + " − 2·" + rr + ")/(2·" + tf + ")";
    }
    c.formulas.push_back(
        w.tr("web, internal part in bending: c/t = ", "Steg, innerer Teil auf Biegung: c/t = ") + web +
        " = " + w.ratio(r.webCt) + ", " + classLimit(d::PartKind::WebInBending, r.webCt, r.epsilon, w));
    c.formulas.push_back(
        (flangeKind == d::PartKind::InternalInCompression
             ? w.tr("compression flange, internal part: c/t = ", "Druckgurt, innerer Teil: c/t = ")
             : w.tr("compression flange, outstand: c/t = ", "Druckgurt, einseitig gestützt: c/t = ")) +
        flange + " = " + w.ratio(r.flangeCt) + ", " + classLimit(flangeKind, r.flangeCt, r.epsilon, w));
    // Class 4 ends the check as not covered and names the part that set the class. No statusText
    // with a class is written.
    if (r.sectionClass == 4) {
        c.formulas.push_back(w.tr("class 4, set by the ", "Klasse 4, maßgebend ") +
                             (r.classPart == "web" ? w.tr("web", "Steg") : w.tr("flange", "Gurt")));
        c.formulas.push_back(w.tr("class 4: the effective section (EN 1993-1-5) is not covered",
                                  "Klasse 4: der wirksame Querschnitt (EN 1993-1-5) ist nicht abgedeckt"));
        return w.notCovered(c);
    }
    // For class 1–3 the status text names the class and the part that set it. status stays empty,
    // since there is no utilisation.
    c.statusText = w.tr("class ", "Klasse ") + std::to_string(r.sectionClass) + " (" +
                   (r.classPart == "web" ? w.tr("web", "Steg") : w.tr("flange", "Gurt")) + ")";
    return c;
}

} // namespace

// Builds the sheet from the record's numbers. Only the envelope curves and the V extremes are
// asked of the stored combinations. It returns nothing when the design stopped before the checks,
// or when no combinations were kept.
std::optional<SheetDesign> buildDesignSheet(const BeamInput &in, const BeamResult &result, bool german,
                                            const std::optional<std::string> &selfWeight)
{
    const DesignRecord &r = result.designRecord;
    if (!r.done || !r.combinations)
        return std::nullopt;
    const d::Combinations &c = *r.combinations;
    const Writer w{german, in.row.precision};
    auto tr = [&](const char *en, const char *de) { return w.tr(en, de); };
    // The annex is found by name, and a name that matches none keeps EN. Its values give ξ, γM0,
    // γM1, η, λ̄LT,0 and β with their sources.
    const d::AnnexParameters *annex = &d::annexParameters(d::Annex::EN);
    for (const d::AnnexParameters &p : d::annexes())
        if (r.annex == p.name)
            annex = &p;
    // Only ξ is taken from the annex. γG,sup, γG,inf and γQ are d::Factors' own values, and the
    // scheme texts and combination notes show those.
    d::Factors factors;
    factors.xi = annex->xi.value;
    // Names the ULS rule in the envelope titles. It is translated through the combination table,
    // like the combinations' own labels.
    const std::string uls = r.rule == d::Rule::Uls610 ? "ULS 6.10" : "ULS 6.10a/6.10b";

    SheetDesign s;
    s.title = tr("Steel design to EN 1993-1-1: ", "Stahlbaunachweis nach EN 1993-1-1: ") + r.section + ", " +
              r.grade;
    s.basisHeading = tr("Basis", "Grundlagen");
    s.actionsHeading = tr("Actions and combinations (EN 1990)", "Einwirkungen und Kombinationen (EN 1990)");
    s.envelopesHeading = tr("Envelopes over every combination and pattern",
                            "Umhüllende über alle Kombinationen und Laststellungen");
    s.checksHeading = tr("Checks (EN 1993-1-1)", "Nachweise (EN 1993-1-1)");

    // The basis.
    const d::PlateGeometry &g = r.geometry;
    std::string dims = "h = " + w.given(g.h) + ", b = " + w.given(g.b) + ", tw = " + w.given(g.tw) +
                       ", tf = " + w.given(g.tf);
    // A root radius is listed only for rolled sections that have one.
    if (!r.welded && g.r > 0)
        dims += ", r = " + w.given(g.r);
    // A welded section whose name already says "welded" does not get the word a second time, only
    // the opening parenthesis.
    s.basis.push_back(
        {tr("Section", "Querschnitt"),
         r.section +
             (r.welded ? (r.section.find("welded") == std::string::npos ? tr(", welded (", ", geschweißt (")
                                                                        : std::string(" ("))
                       : tr(", rolled (", ", gewalzt (")) +
             dims + " mm)"});
    s.basis.push_back({tr("Section values", "Querschnittswerte"),
                       "A = " + w.num(r.A) + " mm², W_pl = " + w.num(r.Wpl) + " mm³, W_el = " + w.num(r.Wel) +
                           " mm³, A_v = " + w.num(r.Av) + " mm²"});
    s.basis.push_back(
        {tr("Steel", "Stahl"),
         r.grade + ", fy = " + w.given(r.fy) + " MPa" +
             tr(" (EN 1993-1-1 Table 3.1, thickest part ", " (EN 1993-1-1 Tabelle 3.1, dickstes Teil ") +
             w.mm(r.tMax) + (r.tMax <= 40 ? " mm ≤ 40 mm)" : " mm, 40–80 mm)") +
             tr("; E = 210000 MPa, G = 81000 MPa (3.2.6)", "; E = 210000 MPa, G = 81000 MPa (3.2.6)")});
    // "γM1 = 1 (recommended)". The value and its source, with the source's words translated.
    auto value = [&](const char *symbol, const d::AnnexValue &v) {
        return std::string(symbol) + " = " + w.given(v.value) + " (" + annexSource(v.source, german) + ")";
    };
    // Values of one source share it.
    const std::string gammas =
        std::string(annex->gammaM0.source) == annex->gammaM1.source
            ? "γM0 = " + w.given(annex->gammaM0.value) + ", " + value("γM1", annex->gammaM1)
            : value("γM0", annex->gammaM0) + "; " + value("γM1", annex->gammaM1);
    s.basis.push_back({tr("Annex ", "Anhang ") + r.annex, gammas + "; " + value("η", annex->eta)});
    if (!r.welded)
        s.basis.push_back({"", value("λ̄LT,0", annex->lambdaLT0) + "; " + value("β", annex->beta)});
    s.basis.push_back(
        {tr("Combinations", "Kombinationen"),
         (r.rule == d::Rule::Uls610 ? tr("ULS: EN 1990 6.10", "GZT: EN 1990 6.10")
                                    : tr("ULS: the less favourable of EN 1990 6.10a and 6.10b, ",
                                         "GZT: die ungünstigere von EN 1990 6.10a und 6.10b, ") +
                                          value("ξ", annex->xi)) +
             tr("; SLS: characteristic, EN 1990 6.14b", "; GZG: charakteristisch, EN 1990 6.14b")});

    // The actions, each with its loads.
    std::vector<d::Action> distinct;
    // The distinct actions, kept in the order they were first met. Equality is the Action type's
    // operator==.
    for (const d::Action &a : r.actions)
        if (std::find(distinct.begin(), distinct.end(), a) == distinct.end())
            distinct.push_back(a);
    // Permanent actions go first. stable_partition keeps the relative order within the permanent
    // and the variable groups.
    std::stable_partition(distinct.begin(), distinct.end(),
                          [](const d::Action &a) { return a.kind == d::ActionKind::Permanent; });
    for (const d::Action &a : distinct) {
        std::string loads;
        // r.actions[i] belongs to in.loads[i]. An index past the given loads is the self-weight,
        // which the solved beam puts last, and it is shown only when its text was passed in.
        for (std::size_t i = 0; i < r.actions.size(); ++i) {
            if (!(r.actions[i] == a))
                continue;
            std::string t;
            if (i < in.loads.size())
                t = loadText(in.loads[i], w);
            else if (selfWeight)
                t = tr("self-weight g = ", "Eigengewicht g = ") + w.typeset(*selfWeight) + " N/m";
            if (!t.empty())
                loads += (loads.empty() ? "" : "; ") + t;
        }
        // Each variable action ends with its ψ0, which the schemes use for the accompanying
        // actions.
        if (a.kind != d::ActionKind::Permanent)
            loads += "; ψ0 = " + w.given(d::psi(a).psi0);
        s.actions.push_back({actionName(a, w), loads});
    }
    // ULS schemes go into combinations and SLS characteristic schemes into serviceability, in the
    // order c.schemes gives them. A scheme with a leading action gets its name in the label.
    for (const d::Rule rule : {r.rule, d::Rule::SlsCharacteristic})
        for (const d::Combinations::Scheme &scheme : c.schemes(rule)) {
            std::string label = scheme.label;
            if (scheme.leading >= 0)
                label += ", " + d::name(c.variables()[scheme.leading]) + " leading";
            (rule == d::Rule::SlsCharacteristic ? s.serviceability : s.combinations)
                .push_back({w.combination(label), schemeText(scheme, c.variables(), factors, rule, w)});
        }
    // The regions on which each variable action is placed or left off, with their x ranges, for
    // the note on patterns.
    std::string regions;
    for (const d::Region &region : c.regions())
        regions += (regions.empty() ? "" : ", ") + w.region(region.name) + " (" + w.given(region.x1) + "–" +
                   w.given(region.x2) + " mm)";
    s.combinationNotes.push_back(
        tr("G with γG,sup = ", "G mit γG,sup = ") + w.given(factors.gammaGsup) +
        tr(" over the whole beam, or γG,inf = ", " auf dem ganzen Träger oder γG,inf = ") +
        w.given(factors.gammaGinf) +
        tr(" where that is less favourable for the effect; each variable action with γQ = ",
           ", wo das für die Größe ungünstiger ist; jede veränderliche Einwirkung mit γQ = ") +
        w.given(factors.gammaQ) +
        tr(" on each span or overhang where it is unfavourable and 0 where favourable (EN 1990 Table "
           "A1.2(B)): ",
           " auf jedem Feld oder Kragarm, wo sie ungünstig wirkt, und 0, wo günstig (EN 1990 Tabelle "
           "A1.2(B)): ") +
        regions + ".");

    // The envelopes.
    s.L = 0;
    // The length drawn is the largest end of any region, so the plot covers every span and
    // overhang.
    for (const d::Region &region : c.regions())
        for (double x : {region.x1, region.x2})
            s.L = std::max(s.L, x);
    // The x-axis marks are the supports plus both ends of every LTB segment. Sorting and unique
    // drop the ends that fall on a support or on a neighbour's end.
    for (const beam::Support &sup : in.supports)
        s.ticks.push_back(sup.x);
    for (const DesignSegment &seg : r.segments)
        s.ticks.insert(s.ticks.end(), {seg.x1, seg.x2});
    std::sort(s.ticks.begin(), s.ticks.end());
    s.ticks.erase(std::unique(s.ticks.begin(), s.ticks.end()), s.ticks.end());
    // Samples the envelope of one effect under one rule at 401 positions. `downwards` tells the
    // drawing to draw positive values below the axis.
    auto envelope = [&](d::Effect effect, d::Rule rule, std::string title, bool downwards) {
        const d::EnvelopeCurve curve = c.curve(effect, rule, 401);
        SheetEnvelope e;
        e.title = std::move(title);
        e.x = curve.x, e.max = curve.max, e.min = curve.min;
        e.downwards = downwards;
        return e;
    };
    // A mark has a short label (value and unit) for the plot and a caption with the place, whether
    // it governs, and the combination.
    auto mark = [&](const char *symbol, double value, double x, const char *unit,
                    const std::string &combination, bool governing) {
        const std::string label = w.num(value) + " " + unit;
        return SheetEnvelope::Mark{x, value, label,
                                   std::string(symbol) + " = " + label + w.at(x) +
                                       (governing ? tr(", governing", ", maßgebend") : "") + ": " +
                                       w.combination(combination)};
    };
    const std::string ulsName = w.combination(uls);
    // Both extremes of M and of V, the larger in size marked as the governing one.
    auto extremes = [&](SheetEnvelope e, const char *symbol, const d::EnvelopeExtreme &hi,
                        const d::EnvelopeExtreme &lo, const char *unit) {
        // The extreme with the larger size governs. On a tie the maximum governs.
        const bool loGoverns = std::fabs(lo.value) > std::fabs(hi.value);
        // A value that rounds to nothing is no extreme to mark.
        const double tiny = 1e-9 * std::max(std::fabs(hi.value), std::fabs(lo.value));
        if (hi.value > tiny)
            e.marks.push_back(mark((symbol + std::string(",max")).c_str(), hi.value, hi.x, unit,
                                   hi.combination, !loGoverns));
        if (lo.value < -tiny)
            e.marks.push_back(mark((symbol + std::string(",min")).c_str(), lo.value, lo.x, unit,
                                   lo.combination, loGoverns));
        s.envelopes.push_back(std::move(e));
    };
    // The governing side of M for the bending check. On a tie it is the maximum, as in extremes
    // above.
    const bool minGoverns = std::fabs(r.mEdMin) > std::fabs(r.mEdMax);
    // Sagging M below the axis, on the tension side, as on the first page and in the Python plot.
    extremes(envelope(d::Effect::M, r.rule, "M_Ed [Nm], " + ulsName, true), "M_Ed",
             {r.mEdMax, r.xMEdMax, r.mMaxCombination, {}}, {r.mEdMin, r.xMEdMin, r.mMinCombination, {}},
             "Nm");
    extremes(envelope(d::Effect::V, r.rule, "V_Ed [N], " + ulsName, false), "V_Ed",
             c.extreme(d::Effect::V, d::Target::Max, r.rule), c.extreme(d::Effect::V, d::Target::Min, r.rule),
             "N");
    SheetEnvelope def = envelope(
        d::Effect::w, d::Rule::SlsCharacteristic,
        tr("w [mm], SLS characteristic, downwards", "w [mm], GZG charakteristisch, nach unten"), true);
    // With a deflection limit, the mark is the span with the largest utilisation, not the largest
    // w. On a tie, max_element gives the first span.
    if (!r.spans.empty()) {
        const auto worst = std::max_element(r.spans.begin(), r.spans.end(),
                                            [](const auto &a, const auto &b) { return a.u < b.u; });
        // On a span between moving supports w is measured from their line; the band is not.
        def.marks.push_back(mark("w", worst->w, worst->x, "mm", worst->combination, true));
        def.marks.back().caption = w.region(worst->name) + ": " + def.marks.back().caption;
    } else {
        // Without a limit the largest w of the envelope is marked, and it is not called governing.
        const d::EnvelopeExtreme wHi = c.extreme(d::Effect::w, d::Target::Max, d::Rule::SlsCharacteristic);
        def.marks.push_back(mark("w max", wHi.value, wHi.x, "mm", wHi.combination, false));
    }
    s.envelopes.push_back(std::move(def));
    s.envelopeNote =
        tr("Band: smallest to largest value at each x; x from the left end; M positive where the beam "
           "sags, drawn below the axis (tension side); V = dM/dx, positive upwards; w positive and drawn "
           "downwards; x axis marks: supports and restraints.",
           "Band: kleinster bis größter Wert an jeder Stelle x; x vom linken Ende; M positiv, wo der "
           "Träger durchhängt, unter der Achse (Zugseite); V = dM/dx, positiv nach oben; w positiv und "
           "nach unten gezeichnet; Marken: Auflager und Halterungen.");

    // The checks, in the record's order so that the governing one is found as it was.
    struct Candidate {
        std::string what;
        double u;
    };
    // Filled in the same order as the record takes its checks, so the first candidate with the
    // largest u is the record's governing check.
    std::vector<Candidate> candidates;
    s.checks.push_back(classification(r, w));

    // M_Ed is the larger size of the two extremes, and its place and combination come from that
    // same side.
    const double mEd = std::max(std::fabs(r.mEdMax), std::fabs(r.mEdMin));
    const double xM = minGoverns ? r.xMEdMin : r.xMEdMax;
    const std::string &mCombination = minGoverns ? r.mMinCombination : r.mMaxCombination;
    // Class 1 and 2 use the plastic modulus and class 3 the elastic one. r.W is already the one
    // the record chose by class; W here is only its name.
    const bool plastic = r.sectionClass <= 2;
    const std::string W = plastic ? "W_pl" : "W_el,min";
    {
        SheetCheck k;
        k.title = tr("Bending resistance (EN 1993-1-1 6.2.5)", "Biegewiderstand (EN 1993-1-1 6.2.5)");
        // Both values are missing only when there is no resistance. The else branch writes that
        // case as class 4.
        if (r.mcRd && r.uBending) {
            k.formulas.push_back("M_c,Rd = " + W + "·fy/γM0 = " + w.num(r.W) + " mm³ · " + w.given(r.fy) +
                                 " N/mm² / " + w.given(r.gammaM0) + " · 10⁻³ m/mm = " + w.num(*r.mcRd) +
                                 " Nm");
            k.formulas.push_back("M_Ed = " + w.num(mEd) + " Nm" + w.at(xM) + ", " +
                                 w.combination(mCombination));
            k.formulas.push_back("u = M_Ed/M_c,Rd = " + w.num(mEd) + " / " + w.num(*r.mcRd) + " = " +
                                 w.ratio(*r.uBending));
            // The candidate's name is the title up to its clause, then the place and the
            // combination, for the governing line.
            candidates.push_back(
                {k.title.substr(0, k.title.find(" (")) + w.at(xM) + ", " + w.combination(mCombination),
                 *r.uBending});
            s.checks.push_back(w.judged(k, *r.uBending));
        } else {
            k.formulas.push_back(
                tr("not covered: a class 4 section needs its effective section (EN 1993-1-5)",
                   "nicht abgedeckt: ein Querschnitt der Klasse 4 braucht seinen wirksamen "
                   "Querschnitt (EN 1993-1-5)"));
            s.checks.push_back(w.notCovered(k));
        }
    }

    // The web height is taken as h − 2·tf for every shape, both in the shear-area text and in the
    // hw/tw limit.
    const double hw = g.h - 2 * g.tf;
    // 0 when the record has no shear resistance. It is then still written in the V_pl,Rd line.
    const double vpl = r.vcRd.value_or(0);
    {
        SheetCheck k;
        k.title = tr("Shear resistance (EN 1993-1-1 6.2.6)", "Querkraftwiderstand (EN 1993-1-1 6.2.6)");
        std::string av;
        const std::string etaHwTw = "η·hw·tw = " + w.given(r.eta) + " · " + w.given(hw) + " · " +
                                    w.given(g.tw) + " = " + w.num(r.eta * hw * g.tw) + " mm²";
        if (g.shape == d::SectionShape::Rhs)
            av = "A·h/(b + h) = " + w.num(r.A) + " · " + w.given(g.h) + "/(" + w.given(g.b) + " + " +
                 w.given(g.h) + ")";
        else if (r.welded)
            av = etaHwTw;
        else if (g.shape == d::SectionShape::Channel)
            av = "A − 2·b·tf + (tw + r)·tf = " + w.num(r.A) + " − 2·" + w.given(g.b) + "·" + w.given(g.tf) +
                 " + (" + w.given(g.tw) + " + " + w.given(g.r) + ")·" + w.given(g.tf);
        else {
            // 6.2.6(3)(a): the rolled value, at least η·hw·tw.
            const double rolled = r.A - 2 * g.b * g.tf + (g.tw + 2 * g.r) * g.tf;
            av = "A − 2·b·tf + (tw + 2·r)·tf = " + w.num(r.A) + " − 2·" + w.given(g.b) + "·" + w.given(g.tf) +
                 " + (" + w.given(g.tw) + " + 2·" + w.given(g.r) + ")·" + w.given(g.tf) + " = " +
                 w.num(rolled) + " mm² " + (rolled >= r.eta * hw * g.tw ? "≥ " : "< ") + etaHwTw;
        }
        k.formulas.push_back("A_v = " + av +
                             (av.ends_with(w.num(r.Av) + " mm²") ? "" : " → A_v = " + w.num(r.Av) + " mm²"));
        // Whether the web buckles in shear is taken from the record (no shear utilisation), not
        // from this comparison. The limit is only shown beside hw/tw.
        const double limit = 72 * r.epsilon / r.eta;
        const bool buckling = !r.uShear;
        k.formulas.push_back("hw/tw = " + w.given(hw) + "/" + w.given(g.tw) + " = " + w.ratio(hw / g.tw) +
                             (buckling ? " > " : " ≤ ") + "72ε/η = " + w.ratio(limit) +
                             (buckling
                                  ? tr(": shear buckling of the web (EN 1993-1-5) is not covered",
                                       ": Schubbeulen des Stegs (EN 1993-1-5) ist nicht abgedeckt")
                                  : tr(": no shear buckling (6.2.6(6))", ": kein Schubbeulen (6.2.6(6))")));
        k.formulas.push_back("V_pl,Rd = A_v·(fy/√3)/γM0 = " + w.num(r.Av) + " · (" + w.given(r.fy) +
                             "/√3) / " + w.given(r.gammaM0) + " = " + w.num(vpl) + " N");
        if (r.uShear) {
            k.formulas.push_back("V_Ed = " + w.num(r.vEd) + " N" + w.at(r.xVEd) + ", " +
                                 w.combination(r.vCombination));
            k.formulas.push_back("u = V_Ed/V_pl,Rd = " + w.num(r.vEd) + " / " + w.num(vpl) + " = " +
                                 w.ratio(*r.uShear));
            candidates.push_back(
                {k.title.substr(0, k.title.find(" (")) + w.at(r.xVEd) + ", " + w.combination(r.vCombination),
                 *r.uShear});
            s.checks.push_back(w.judged(k, *r.uShear));
        } else {
            s.checks.push_back(w.notCovered(k));
        }
    }

    // The interaction is shown only when both bending and shear resistances exist.
    if (r.mcRd && r.uShear) {
        SheetCheck k;
        k.title = tr("Bending and shear (EN 1993-1-1 6.2.8)", "Biegung und Querkraft (EN 1993-1-1 6.2.8)");
        // With no interaction utilisation, V_Ed never exceeded half of V_pl,Rd. The check is then
        // shown as not needed, with no status.
        if (r.uBendingShear) {
            k.formulas.push_back(
                w.tr("where |V_Ed| > ", "wo |V_Ed| > ") + w.given(0.5) + "·V_pl,Rd = " + w.num(0.5 * vpl) +
                " N" +
                w.tr(", with M_Ed and V_Ed of the envelope at the same x; largest u",
                     ", mit M_Ed und V_Ed der Umhüllenden an derselben Stelle x; größtes u") +
                w.at(r.xBendingShear) + ": V_Ed = " + w.num(r.vEdBendingShear) +
                " N, M_Ed = " + w.num(r.mEdBendingShear) + " Nm");
            // ρ, M_V,Rd and u are the record's values at xBendingShear. The formulas show their
            // inputs but do not compute them here.
            k.formulas.push_back("ρ = (2·V_Ed/V_pl,Rd − 1)² = (2 · " + w.num(r.vEdBendingShear) + " / " +
                                 w.num(vpl) + " − 1)² = " + w.ratio(r.rho));
            k.formulas.push_back("M_V,Rd = " +
                                 (plastic ? std::string("(W_pl − ρ·A_w²/(4·tw))·fy/γM0 ≤ M_c,Rd, A_w = hw·tw")
                                          : std::string("(W_el − ρ·tw·hw³/(6·h))·fy/γM0 ≤ M_c,Rd")) +
                                 " = " + w.num(r.mvRd) + " Nm");
            k.formulas.push_back("u = M_Ed/M_V,Rd = " + w.num(r.mEdBendingShear) + " / " + w.num(r.mvRd) +
                                 " = " + w.ratio(*r.uBendingShear));
            candidates.push_back(
                {k.title.substr(0, k.title.find(" (")) + w.at(r.xBendingShear), *r.uBendingShear});
            s.checks.push_back(w.judged(k, *r.uBendingShear));
        } else {
            k.formulas.push_back(tr("not needed: V_Ed = ", "nicht nötig: V_Ed = ") + w.num(r.vEd) + " N ≤ " +
                                 w.given(0.5) + "·V_pl,Rd = " + w.num(0.5 * vpl) + " N");
            s.checks.push_back(k);
        }
    }

    // Lateral-torsional buckling: the segments, and what is not covered of it.
    std::vector<std::string> ltbNotCovered, otherNotCovered;
    // The record's English words, parsed for the German sheet (std::regex is avoided: GCC 12
    // warns of its internals under the sanitizers).
    const std::string segmentWords = "lateral-torsional buckling of the segment ";
    const std::string ofWords = "lateral-torsional buckling of ";
    // Each not-covered text of the record is sorted: segment LTB texts, whole-beam LTB texts, or
    // other texts. In German the two LTB kinds are rebuilt around the numbers read from the
    // English text.
    for (const std::string &t : r.notCovered) {
        // " mm" is searched after " to ", so that the second x is cut between the two. Example: "…
        // of the segment 0 to 1500 mm …" gives "0" and "1500".
        const std::size_t to = t.find(" to "), mmEnd = t.find(" mm", to == std::string::npos ? 0 : to);
        const std::size_t only = t.find(" (I and H");
        if (t.starts_with(segmentWords) && to != std::string::npos && mmEnd != std::string::npos)
            ltbNotCovered.push_back(german ? "Biegedrillknicken des Abschnitts " +
                                                 t.substr(segmentWords.size(), to - segmentWords.size()) +
                                                 " bis " + t.substr(to + 4, mmEnd - to - 4) +
                                                 " mm mit freiem Ende (Kragarm): eine --restraint an seinem "
                                                 "Ende macht daraus eine Gabellagerung"
                                           : t);
        else if (t.starts_with(ofWords) && only != std::string::npos)
            ltbNotCovered.push_back(german ? "Biegedrillknicken von " +
                                                 t.substr(ofWords.size(), only - ofWords.size()) +
                                                 " (nur I- und H-Querschnitte; --restraint continuous, wenn "
                                                 "der Druckgurt durchgehend gehalten ist)"
                                           : t);
        else if (t.rfind("a class 4", 0) != 0 && t.rfind("shear buckling", 0) != 0)
            otherNotCovered.push_back(t);
    }
    {
        SheetCheck k;
        k.title =
            tr("Lateral-torsional buckling (EN 1993-1-1 6.3.2)", "Biegedrillknicken (EN 1993-1-1 6.3.2)");
        // Without M_c,Rd, LTB is not covered, whatever the segments are.
        if (!r.mcRd) {
            k.formulas.push_back(
                tr("not covered: M_b,Rd needs the resistance of the section, which class 4 lacks",
                   "nicht abgedeckt: M_b,Rd braucht den Querschnittswiderstand, der bei Klasse 4 "
                   "fehlt"));
            s.checks.push_back(w.notCovered(k));
        } else if (r.segments.empty() && !ltbNotCovered.empty() && !r.ltbContinuous) {
            // No segment could be checked: only why.
            k.formulas = ltbNotCovered;
            s.checks.push_back(w.notCovered(k));
        } else if (r.ltbContinuous) {
            k.formulas.push_back(
                tr("none: the compression flange is held throughout (--restraint continuous)",
                   "keiner: der Druckgurt ist durchgehend gehalten (--restraint continuous)"));
            s.checks.push_back(k);
        } else {
            // The load level defaults to "top". zg is h/2 above the shear centre for "top", −h/2
            // for "bottom", and 0 otherwise. Example: h = 300 gives zg = 150 mm.
            const std::string_view level = in.designOptions.loadLevel.value_or("top");
            const double zg = level == "top" ? g.h / 2 : level == "bottom" ? -g.h / 2 : 0;
            std::string restraints;
            // The restraints are joined as given, so "continuous" never reaches this branch, which
            // needs ltbContinuous false.
            for (std::string_view t : in.designOptions.restraints)
                restraints += std::string(restraints.empty() ? "" : ", ") + std::string(t);
            k.formulas.push_back(
                tr("M_cr of each segment between fork restraints (the supports",
                   "M_cr jedes Abschnitts zwischen Gabellagern (die Auflager") +
                (restraints.empty() ? "" : tr(" and x = ", " und x = ") + restraints + " mm") +
                tr(") by an eigenvalue analysis of its own moment diagram (lateral bending and warping "
                   "torsion), "
                   "loads at zg = ",
                   ") aus einer Eigenwertberechnung mit seinem eigenen Momentenverlauf (seitliche Biegung "
                   "und "
                   "Wölbkrafttorsion), Lasten bei zg = ") +
                w.given(zg) + " mm" +
                tr(" above the shear centre; C1 = M_cr with the loads at the centroid / M_cr of a uniform "
                   "moment",
                   " über dem Schubmittelpunkt; C1 = M_cr mit den Lasten im Schwerpunkt / M_cr bei "
                   "konstantem "
                   "Moment"));
            const std::string Wy = "W_y = " + W + " = " + w.num(r.W) + " mm³";
            // The curve is chosen by h/b ≤ 2: b, else c for rolled sections; c, else d for welded
            // ones. Example: IPE 300 has h/b = 300/150 = 2, so curve b.
            const char curves = r.welded ? (g.h / g.b <= 2 ? 'c' : 'd') : (g.h / g.b <= 2 ? 'b' : 'c');
            const std::string curve = tr("curve ", "Kurve ") + curves + " (h/b = " + w.ratio(g.h / g.b) +
                                      (g.h / g.b <= 2 ? " ≤ 2" : " > 2") +
                                      (r.welded ? tr(", welded, Table 6.4", ", geschweißt, Tabelle 6.4")
                                                : tr(", rolled, Table 6.5", ", gewalzt, Tabelle 6.5")) +
                                      "), α_LT = " +
                                      w.given(d::imperfectionFactor(curves == 'b'   ? d::BucklingCurve::b
                                                                    : curves == 'c' ? d::BucklingCurve::c
                                                                                    : d::BucklingCurve::d)) +
                                      tr(" (Table 6.3)", " (Tabelle 6.3)");
            if (r.welded) {
                k.formulas.push_back("λ̄LT = √(W_y·fy/M_cr), " + Wy + "; Φ_LT = " + w.given(0.5) +
                                     "·[1 + α_LT·(λ̄LT − " + w.given(0.2) +
                                     ") + λ̄LT²]; χ_LT = 1/(Φ_LT + √(Φ_LT² − "
                                     "λ̄LT²)) ≤ 1 (6.3.2.2); " +
                                     curve);
            } else {
                k.formulas.push_back("λ̄LT = √(W_y·fy/M_cr), " + Wy + "; Φ_LT = " + w.given(0.5) +
                                     "·[1 + α_LT·(λ̄LT − λ̄LT,0) + β·λ̄LT²]; χ_LT = 1/(Φ_LT + "
                                     "√(Φ_LT² − β·λ̄LT²)) ≤ min(1; 1/λ̄LT²) (6.3.2.3(1)), λ̄LT,0 = " +
                                     w.given(annex->lambdaLT0.value) + ", β = " + w.given(annex->beta.value) +
                                     "; " + curve);
                k.formulas.push_back(
                    "f = 1 − " + w.given(0.5) + "·(1 − kc)·[1 − 2·(λ̄LT − " + w.given(0.8) +
                    ")²] ≤ 1, χ_LT,mod = χ_LT/f ≤ 1 (6.3.2.3(2)); " +
                    tr("kc from Table 6.6 where the segment's diagram is one of its shapes, otherwise kc = "
                       "1/√C1",
                       "kc aus Tabelle 6.6, wo der Verlauf des Abschnitts eine ihrer Formen hat, sonst kc = "
                       "1/√C1"));
            }
            k.formulas.push_back(
                "M_b,Rd = χ_LT,mod·W_y·fy/γM1 (6.3.2.1(3)), γM1 = " + w.given(r.gammaM1) +
                "; u = M_Ed/M_b,Rd; " +
                (r.welded
                     ? tr("LTB may be ignored where λ̄LT ≤ ", "BDK darf entfallen, wo λ̄LT ≤ ") + w.given(0.2) +
                           tr(" or M_Ed/M_cr ≤ ", " oder M_Ed/M_cr ≤ ") + w.given(0.04) + " (6.3.2.2(4))"
                     : tr("LTB may be ignored where λ̄LT ≤ λ̄LT,0 or M_Ed/M_cr ≤ λ̄LT,0² "
                          "(6.3.2.2(4))",
                          "BDK darf entfallen, wo λ̄LT ≤ λ̄LT,0 oder M_Ed/M_cr ≤ λ̄LT,0² "
                          "(6.3.2.2(4))")));
            k.table.header = {tr("seg.", "Abschn."),
                              "x1–x2 [mm]",
                              "M_Ed [Nm]",
                              "M_cr [Nm]",
                              "C1",
                              "λ̄LT",
                              tr("curve", "Kurve"),
                              "kc",
                              "f",
                              "χ_LT",
                              "χ_LT,mod",
                              "M_b,Rd [Nm]",
                              "u"};
            double uMax = -1;
            for (std::size_t i = 0; i < r.segments.size(); ++i) {
                const DesignSegment &seg = r.segments[i];
                const std::string dash = "–";
                // kc and f exist only for rolled segments that buckle. Every other cell of them
                // shows a dash.
                const bool rolled = !r.welded && seg.buckles;
                k.table.rows.push_back(
                    {std::to_string(i + 1), w.given(seg.x1) + "–" + w.given(seg.x2), w.num(seg.mEd),
                     seg.buckles ? w.num(seg.mcr) : dash, seg.buckles ? w.ratio(seg.c1) : dash,
                     seg.buckles ? w.ratio(seg.lambda) : dash, seg.curve ? std::string(1, seg.curve) : dash,
                     rolled ? w.ratio(seg.kc) : dash, rolled ? w.ratio(seg.f) : dash, w.ratio(seg.chi),
                     w.ratio(seg.chiMod), w.num(seg.mbRd), w.ratio(seg.u)});
                std::string note = std::to_string(i + 1) + ": ";
                if (!seg.buckles)
                    note += tr("no buckling: no moment, or the loads only stabilise; χ_LT = 1",
                               "kein Knicken: kein Moment, oder die Lasten stabilisieren nur; χ_LT = 1");
                else if (seg.ignored)
                    note += tr("LTB may be ignored (6.3.2.2(4)): χ_LT = 1",
                               "BDK darf entfallen (6.3.2.2(4)): χ_LT = 1");
                if (rolled) {
                    const bool fromC1 = seg.kcFrom == d::kcShapeName(d::KcShape::FromC1);
                    // The "; " separator is needed only after the "ignored" text. A segment that
                    // buckles and is not ignored starts its note with kc directly.
                    note += std::string(seg.ignored ? "; " : "") + "kc " +
                            (fromC1 ? "= 1/√C1"
                                    : tr("from Table 6.6, ", "aus Tabelle 6.6, ") +
                                          kcShapeText(seg.kcFrom, german));
                }
                note += "; " + w.combination(seg.combination);
                k.table.notes.push_back(note);
                // Every segment is a candidate, including ones where LTB may be ignored or that do
                // not buckle, with their own u.
                candidates.push_back({k.title.substr(0, k.title.find(" (")) +
                                          tr(", segment ", ", Abschnitt ") + std::to_string(i + 1) + " (" +
                                          w.given(seg.x1) + "–" + w.given(seg.x2) + " mm), " +
                                          w.combination(seg.combination),
                                      seg.u});
                uMax = std::max(uMax, seg.u);
            }
            k.formulas.insert(k.formulas.end(), ltbNotCovered.begin(), ltbNotCovered.end());
            // A segment over 1 fails the check even when some LTB is not covered. Otherwise any
            // uncovered part makes the whole LTB check not covered.
            if (uMax > 1 || ltbNotCovered.empty())
                s.checks.push_back(uMax >= 0 ? w.judged(k, uMax) : k);
            else
                s.checks.push_back(w.notCovered(k));
        }
    }

    if (!r.spans.empty()) {
        SheetCheck k;
        k.title = tr("Deflection from the supports' line (EN 1993-1-1 7.2), SLS characteristic",
                     "Durchbiegung gegen die Auflagerlinie (EN 1993-1-1 7.2), GZG charakteristisch");
        // The largest utilisation of the spans and overhangs, and it judges the deflection check.
        double uMax = 0;
        for (const DesignRecord::Span &sp : r.spans) {
            // An overhang's allowed deflection is shown as 2·length over the limit. Example: 1500
            // mm with limit 250 shows "2·1500/250 = 12". The number itself is the record's allowed
            // value.
            const bool overhang = sp.name.rfind("overhang", 0) == 0;
            const double length = sp.x2 - sp.x1;
            k.formulas.push_back(w.region(sp.name) + " (" + w.given(sp.x1) + "–" + w.given(sp.x2) +
                                 " mm): w = " + w.num(sp.w) + " mm" + w.at(sp.x) +
                                 "; w_lim = " + (overhang ? "2·" : "") + w.given(length) + "/" +
                                 w.given(r.limit) + " = " + w.num(sp.allowed) + " mm; u = " + w.ratio(sp.u) +
                                 "; " + w.combination(sp.combination));
            uMax = std::max(uMax, sp.u);
        }
        // The candidate takes the record's deflection utilisation, named by the span with the
        // largest u.
        if (r.uDeflection) {
            const auto worst = std::max_element(r.spans.begin(), r.spans.end(),
                                                [](const auto &a, const auto &b) { return a.u < b.u; });
            candidates.push_back({k.title.substr(0, k.title.find(" (")) + ", " + w.region(worst->name) +
                                      ", " + w.combination(worst->combination),
                                  *r.uDeflection});
        }
        s.checks.push_back(w.judged(k, uMax));
    } else {
        SheetCheck k;
        k.title = tr("Deflection (EN 1993-1-1 7.2)", "Durchbiegung (EN 1993-1-1 7.2)");
        // With no spans, no deflection limit was given. The check is shown without a status and is
        // not a candidate.
        k.formulas.push_back(tr("not checked: no limit= given", "nicht nachgewiesen: kein limit= angegeben"));
        s.checks.push_back(k);
    }
    for (const std::string &t : otherNotCovered) {
        SheetCheck k;
        k.title = tr("Not covered", "Nicht abgedeckt");
        k.formulas.push_back(t);
        s.checks.push_back(w.notCovered(k));
    }

    // The governing check: the first with the largest u, as the record takes it.
    const Candidate *worst = nullptr;
    for (const Candidate &k : candidates)
        if (!worst || k.u > worst->u)
            worst = &k;
    // Where a check is not covered, the largest u is that of the checks made, not a governing one.
    // No check made leaves u_max without a value, and nothing to call governing.
    const double uMax = r.uMax.value_or(0);
    // With no check made, the record has no u_max, and no governing line is written. A "not
    // covered" verdict calls the worst check the largest of those made, not the governing one.
    if (worst && r.uMax)
        s.governing = (r.verdict == "not covered" ? tr("Largest utilisation of the checks made: ",
                                                       "Größte Ausnutzung der geführten Nachweise: ")
                                                  : tr("Governing: ", "Maßgebend: ")) +
                      worst->what + "; u_max = " + w.ratio(uMax);
    s.verdict = r.verdict;
    // "ok" and "fails" need a u_max to quote. Any other case, including a verdict without u_max,
    // is reported as not covered.
    if (r.verdict == "ok" && r.uMax)
        s.verdictText =
            tr("Verdict: ok, every check is met (u_max = ", "Ergebnis: alle Nachweise erfüllt (u_max = ") +
            w.ratio(uMax) + " ≤ 1)";
    else if (r.verdict == "fails" && r.uMax)
        s.verdictText =
            tr("Verdict: fails (u_max = ", "Ergebnis: nicht erfüllt (u_max = ") + w.ratio(uMax) + " > 1)";
    else
        s.verdictText = tr("Verdict: not covered, a check could not be made (see above)",
                           "Ergebnis: nicht abgedeckt, ein Nachweis war nicht möglich (siehe oben)");

    return s;
}

} // namespace kurvex::engine
