// SPDX-License-Identifier: MIT
#include "engine/Design.h"

#include "design/Ltb.h"
#include "design/Resistance.h"
#include "engine/Beams.h"
#include "engine/Calculation.h"
#include "engine/Inputs.h"
#include "platform/InputRules.h"
#include "platform/NumberText.h"
#include "sections/DesignProperties.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kurvex::engine {

namespace d = kurvex::design;

namespace {

constexpr std::string_view kLoadLevels = "top, centroid or bottom";
// The shear modulus of steel, EN 1993-1-1 3.2.6(1).
constexpr double kShearModulus = 81000;

[[noreturn]] void fail(const std::string &why)
{
    throw std::runtime_error(why);
}

double number(std::string_view what, std::string_view text)
{
    try {
        return StrToFloat(text, '.');
    } catch (const std::exception &) {
        fail(std::string(what) + ": '" + std::string(text) + "' is not a number");
    }
}

d::Rule combinationOf(const DesignOptions &o)
{
    if (!o.combination || *o.combination == "6.10")
        return d::Rule::Uls610;
    if (*o.combination == "6.10ab")
        return d::Rule::Uls610ab;
    fail("unknown combination '" + std::string(*o.combination) + "' (6.10 or 6.10ab)");
}

d::Annex annexOf(const DesignOptions &o)
{
    if (!o.annex)
        return d::Annex::EN;
    for (const d::AnnexParameters &p : d::annexes())
        if (*o.annex == p.name)
            return p.annex;
    fail("unknown annex '" + std::string(*o.annex) + "' (EN, DE or UK)");
}

// The height of the loads above the shear centre (the centroid of a doubly symmetric I).
double loadHeight(const DesignOptions &o, double h)
{
    if (!o.loadLevel || *o.loadLevel == "top")
        return h / 2;
    if (*o.loadLevel == "centroid")
        return 0;
    if (*o.loadLevel == "bottom")
        return -h / 2;
    fail("unknown load level '" + std::string(*o.loadLevel) + "' (" + std::string(kLoadLevels) + ")");
}

std::string loadName(std::size_t i)
{
    return "load " + std::to_string(i + 1);
}

// The action of each load of the solved beam; self-weight is permanent.
std::vector<d::Action> actionsOf(const BeamInput &in, std::size_t loads)
{
    std::vector<d::Action> out;
    for (std::size_t i = 0; i < in.loads.size(); ++i) {
        const LoadAction a = i < in.actionTexts.size() ? in.actionTexts[i] : LoadAction{};
        if (a.action.empty())
            fail(
                loadName(i) + " has no action; with " + nameOf("design", in.dialect) +
                " every load names its action (" +
                (in.dialect == Dialect::CommandLine ? "@G, @Q, @Q:B, @S or @W" : "\"action\": G, Q, S or W") +
                ")");
        d::Action action;
        try {
            action = d::parseAction(a.action);
        } catch (const d::CombinationError &e) {
            fail(loadName(i) + ": " + e.what());
        }
        if (!a.category.empty()) {
            if (a.action != "Q")
                fail(loadName(i) + ": a category applies to an imposed load given as action Q alone");
            try {
                action = d::parseAction("Q:" + std::string(a.category));
            } catch (const d::CombinationError &) {
                fail(loadName(i) + ": unknown category '" + std::string(a.category) +
                     "' of imposed load (A to H, EN 1990 Table A1.1)");
            }
        }
        out.push_back(action);
    }
    while (out.size() < loads) // the self-weight
        out.push_back({d::ActionKind::Permanent, 0});
    return out;
}

std::string mm(double x)
{
    return FloatToStr(std::round(x * 10) / 10, '.');
}

// What the checks need of the section, or why it is not covered.
struct DesignSection {
    DesignProperties props;
    d::PlateGeometry geometry;
    bool doublySymmetricI = false;
    d::Fabrication fabrication = d::Fabrication::Rolled;
};

DesignSection designSection(const RowInput &row, const profil &record, Dialect dialect)
{
    const std::string design = nameOf("design", dialect);
    DesignSection s;
    if (row.profile) {
        const StandardSection &p = *row.profile;
        // The design's properties are the catalogue section's; a dimension given over it
        // would make another section.
        for (std::size_t i = 0; i < kDimensionCount; ++i)
            if (row.given(i))
                fail("the design of " + p.name + " with " + std::string(kDimensions[i].letter) +
                     " given over its catalogue dimensions is not covered: " + design +
                     " takes the section as listed");
        const std::string &f = p.family;
        if (f == "IPE" || f == "HEA" || f == "HEB" || f == "HEM") {
            s.geometry = {d::SectionShape::I, p.h, p.b, p.tw, p.tf, p.r1, false, 0};
            s.doublySymmetricI = true;
        } else if (f == "UPE" || f == "UPN") {
            s.geometry = {d::SectionShape::Channel, p.h, p.b, p.tw, p.tf, p.r1, false, 0};
        } else if (f == "RHS" || f == "SHS") {
            s.geometry = {d::SectionShape::Rhs, p.h, p.b, p.tw, p.tf, p.r1, false, 0};
        } else {
            fail("the design of " + p.name + " is not covered: " + design +
                 " covers I and H (IPE, HEA, HEB, HEM), channels (UPE, UPN), RHS and SHS and the plain I "
                 "(shape i, as welded)");
        }
        s.props = designProperties(p);
        return s;
    }
    if (row.shape && row.shape->number == 5) {
        const double B = record.breite1, H = record.hoehe1, tf = record.staerke1, tw = record.staerke2;
        s.props = weldedI(B, H, tf, tw);
        s.geometry = {d::SectionShape::I, H, B, tw, tf, 0, true, 0};
        s.doublySymmetricI = true;
        s.fabrication = d::Fabrication::Welded;
        return s;
    }
    fail("the design of the shape " + std::string(row.shape ? row.shape->key : "?") +
         " is not covered: " + design + " covers the standard I, H, channel and RHS sections (" +
         nameOf("profile", dialect) + ") and the plain I (shape i, as welded)");
}

d::SteelGrade gradeOf(const RowInput &row, Dialect dialect)
{
    const std::string design = nameOf("design", dialect);
    const RowMaterial m = rowMaterial(row);
    if (!m.material)
        fail(design + " needs a structural steel: " + nameOf("material", dialect) + " S235 or S355");
    if (m.material->key == "S235")
        return d::SteelGrade::S235;
    if (m.material->key == "S355")
        return d::SteelGrade::S355;
    fail("the design of " + m.material->name + " is not covered yet: " + design +
         " covers structural steel to EN 1993-1-1 (S235, S355)");
}

// The places of the beam, and a ratio's four significant digits at least.
std::string shown(double v, int precision)
{
    if (!std::isfinite(v))
        fail("a result is beyond the range of a double");
    return shownNumberText(v, precision, '.').str();
}
std::string ratio(double v, int precision)
{
    int places = precision;
    if (v != 0 && std::isfinite(v))
        places = std::max(places, 3 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    return shown(v, std::min(places, 300));
}

struct DesignCheck {
    std::string name, where, combination;
    double u = 0;
};

void ltbSegments(const BeamInput &in, const beam::Beam &b, const d::Combinations &c, d::Rule rule,
                 const DesignSection &s, const d::SectionResistance &res, const d::AnnexParameters &annex,
                 double fy, double E, DesignRecord &r, std::vector<DesignCheck> &checks)
{
    const DesignOptions &o = in.designOptions;
    if (std::find(o.restraints.begin(), o.restraints.end(), "continuous") != o.restraints.end()) {
        if (o.restraints.size() > 1)
            fail(nameOf("restraints", in.dialect) +
                 " continuous holds the flange everywhere; other restraints do not go with it");
        r.ltbContinuous = true;
        return;
    }
    std::vector<double> holds;
    for (const beam::Support &sup : b.supports)
        if (sup.type != beam::SupportType::RotSpring)
            holds.push_back(sup.x);
    for (std::string_view t : o.restraints) {
        const double x = number(nameOf("restraints", in.dialect), t);
        if (!(x >= 0 && x <= b.L))
            fail("restraint at x " + std::string(t) + " mm is outside the beam (0 to " + mm(b.L) + " mm)");
        holds.push_back(x);
    }
    std::sort(holds.begin(), holds.end());
    holds.erase(std::unique(holds.begin(), holds.end()), holds.end());
    std::vector<double> ends = holds;
    if (ends.empty() || ends.front() > 0)
        ends.insert(ends.begin(), 0);
    if (ends.back() < b.L)
        ends.push_back(b.L);
    if (!res.covered) // class 4: no resistance to reduce
        return;
    const bool props = s.props.Iz.covered() && s.props.It.covered() && s.props.Iw.covered();
    if (!s.doublySymmetricI || !props) {
        r.notCovered.push_back("lateral-torsional buckling of " + s.props.name + " (I and H sections only; " +
                               nameOf("restraints", in.dialect) +
                               " continuous if the compression flange is held throughout)");
        return;
    }
    const d::LtbSection section{E, kShearModulus, *s.props.Iz.value, *s.props.It.value, *s.props.Iw.value};
    const double zg = loadHeight(o, s.geometry.h);
    for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
        const double x1 = ends[k], x2 = ends[k + 1];
        auto held = [&](double x) { return std::binary_search(holds.begin(), holds.end(), x); };
        if (!held(x1) || !held(x2)) {
            r.notCovered.push_back("lateral-torsional buckling of the segment " + mm(x1) + " to " + mm(x2) +
                                   " mm with a free end (a cantilever); a restraint at its end (" +
                                   nameOf("restraints", in.dialect) + ") makes it a fork");
            continue;
        }
        DesignSegment seg;
        seg.x1 = x1;
        seg.x2 = x2;
        const d::EnvelopeExtreme hi = c.extreme(d::Effect::M, d::Target::Max, rule, {x1, x2});
        const d::EnvelopeExtreme lo = c.extreme(d::Effect::M, d::Target::Min, rule, {x1, x2});
        const d::EnvelopeExtreme &worst = std::fabs(lo.value) > std::fabs(hi.value) ? lo : hi;
        seg.mEd = std::fabs(worst.value);
        seg.combination = worst.combination;
        if (seg.mEd > 0) {
            const beam::Beam combined = c.combined(b, rule, worst.pattern);
            const beam::Solution sol = beam::solve(combined);
            d::LtbSegment segment;
            segment.length = x2 - x1;
            segment.moment = [&sol, x1, x2](double t) {
                return x1 + t < x2 ? sol.right(x1 + t).M : sol.left(x2).M;
            };
            bool distributed = false;
            for (const beam::Load &l : combined.loads) {
                if (l.type == beam::LoadType::Point && l.x1 > x1 && l.x1 < x2)
                    segment.pointLoads.push_back({l.x1 - x1, l.v1});
                distributed =
                    distributed || ((l.type == beam::LoadType::Udl || l.type == beam::LoadType::Linear) &&
                                    l.x2 > x1 && l.x1 < x2);
            }
            if (distributed)
                segment.q = [&combined, x1](double t) {
                    const double x = x1 + t;
                    double q = 0;
                    for (const beam::Load &l : combined.loads)
                        if ((l.type == beam::LoadType::Udl || l.type == beam::LoadType::Linear) &&
                            x >= l.x1 && x <= l.x2)
                            q += l.type == beam::LoadType::Udl
                                     ? l.v1
                                     : l.v1 + (l.v2 - l.v1) * (x - l.x1) / (l.x2 - l.x1);
                    return q / 1000; // N/m -> N/mm
                };
            segment.zg = zg;
            // The envelope bounds this combination's M over the segment, so its extreme is
            // the combination's largest |M|, exactly.
            segment.knownMax = seg.mEd;
            segment.knownMaxX = worst.x - x1;
            // C1 over the closed form of a uniform moment, which the mesh matches to 0.0002 %
            // (README), sparing an eigenvalue analysis a segment; at the centroid, or with no
            // transverse load in the segment, the analysis at the load's height is the one C1
            // needs.
            const bool transverse = zg != 0 && (segment.q || !segment.pointLoads.empty());
            const d::CriticalMoments both = d::criticalMoments(section, segment, d::kLtbElements, transverse);
            const d::CriticalMoment &cm = both.atLoadLevel;
            seg.buckles = cm.buckles;
            if (cm.buckles) {
                seg.mcr = cm.mcr;
                const double atCentroid = transverse ? both.atCentroid.mcr : cm.mcr;
                seg.c1 = atCentroid / d::mcrUniform(section, segment.length);
                d::LtbInput li;
                li.W = res.W;
                li.fy = fy;
                li.mcr = seg.mcr;
                li.mEd = seg.mEd;
                if (s.fabrication == d::Fabrication::Rolled) {
                    li.method = d::LtbMethod::RolledOrWelded;
                    li.curve = d::ltbCurveRolled(s.fabrication, s.geometry.h, s.geometry.b);
                    li.lambdaLT0 = annex.lambdaLT0.value;
                    li.beta = annex.beta.value;
                    const d::Kc kc = d::kcFromDiagram(segment.moment, segment.length, seg.c1);
                    li.kc = kc.kc;
                    seg.kc = kc.kc;
                    seg.kcFrom = d::kcShapeName(kc.shape);
                } else {
                    li.method = d::LtbMethod::General;
                    li.curve = d::ltbCurveGeneral(s.fabrication, s.geometry.h, s.geometry.b);
                    li.lambdaLT0 = 0.2; // the plateau of 6.3.2.2(1), which (4) refers to
                    li.beta = 1;
                }
                const d::LtbReduction red = d::ltbReduction(li);
                seg.curve = d::curveName(li.curve);
                seg.lambda = red.slenderness;
                seg.chi = red.chi;
                seg.chiMod = red.chiMod;
                seg.f = red.f;
                seg.ignored = red.ignored;
            }
        }
        seg.mbRd = d::ltbResistance(seg.chiMod, res.W, fy, annex.gammaM1.value);
        seg.u = seg.mEd / seg.mbRd;
        r.segments.push_back(seg);
        checks.push_back(
            {"lateral-torsional buckling",
             "segment " + std::to_string(r.segments.size()) + " (" + mm(x1) + " to " + mm(x2) + " mm)",
             seg.combination, seg.u});
        if (!r.uLtb || seg.u > *r.uLtb)
            r.uLtb = seg.u;
    }
}

// 6.2.8 with M and V of the envelope at the same x: both sides of every breakpoint and
// points between them, wherever |V_Ed| > 0.5 V_pl,Rd.
void bendingShear(const d::Combinations &c, d::Rule rule, const std::vector<double> &breaks,
                  const DesignSection &s, const d::SectionResistance &res, double fy, double gammaM0,
                  DesignRecord &r, std::vector<DesignCheck> &checks)
{
    if (!(r.vEd > 0.5 * res.vplRd))
        return;
    constexpr int kBetween = 16;
    std::string combination;
    auto at = [&](double x, bool fromLeft) {
        const auto [vHi, vLo] = c.at(d::Effect::V, rule, x, fromLeft);
        const double v = std::max(std::fabs(vHi), std::fabs(vLo));
        if (!(v > 0.5 * res.vplRd))
            return;
        const auto [mHi, mLo] = c.at(d::Effect::M, rule, x, fromLeft);
        const double m = std::max(std::fabs(mHi), std::fabs(mLo));
        const double rho = d::shearReduction(v, res.vplRd);
        const auto mv = d::bendingShearResistance(s.geometry, r.sectionClass, *s.props.Wpl_y.value,
                                                  s.props.Wel_y, fy, gammaM0, rho);
        if (!mv)
            return;
        const double u = m / *mv;
        if (!r.uBendingShear || u > *r.uBendingShear) {
            r.uBendingShear = u;
            r.xBendingShear = x;
            r.vEdBendingShear = v, r.mEdBendingShear = m, r.rho = rho, r.mvRd = *mv;
        }
    };
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const double a = breaks[i], b = breaks[i + 1];
        at(a, false);
        for (int k = 1; k < kBetween; ++k)
            at(a + (b - a) * k / kBetween, false);
        at(b, true);
    }
    if (r.uBendingShear)
        checks.push_back({"bending and shear (6.2.8)", "at x " + mm(r.xBendingShear) + " mm",
                          "the envelope of M and V there", *r.uBendingShear});
}

} // namespace

std::vector<SectionDesignValue> sectionDesignValues(const StandardSection &section)
{
    const DesignProperties p = designProperties(section);
    return {{"W_pl", "mm³", p.Wpl_y},
            {"I_z", "mm⁴", p.Iz},
            {"I_t", "mm⁴", p.It},
            {"I_w", "mm⁶", p.Iw},
            {"A_v", "mm²", p.Av_z}};
}

std::pair<std::string_view, std::string_view> splitAction(std::string_view text)
{
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, at), text.substr(at + 1)};
}

void checkDesignOptions(const BeamInput &in, Dialect dialect)
{
    const DesignOptions &o = in.designOptions;
    if (o.on)
        return;
    for (const auto &[given, key] :
         {std::pair{o.combination.has_value(), "combination"}, std::pair{o.annex.has_value(), "annex"},
          std::pair{!o.restraints.empty(), "restraints"}, std::pair{o.loadLevel.has_value(), "load_level"},
          std::pair{o.select.has_value(), "select"}})
        if (given)
            throw UsageError(nameOf(key, dialect) + " applies only with " + nameOf("design", dialect));
}

void designBeam(const BeamInput &in, const beam::Beam &b, double E, const profil &record, BeamResult &result)
{
    DesignRecord &r = result.designRecord;
    r.clear();
    r.written = true;
    const DesignOptions &o = in.designOptions;
    const d::Rule rule = combinationOf(o);
    const d::AnnexParameters &annex = d::annexParameters(annexOf(o));
    loadHeight(o, 0); // the level is checked whether or not a segment needs it
    r.annex = annex.name;
    r.gammaM0 = annex.gammaM0.value;
    r.gammaM1 = annex.gammaM1.value;
    const std::vector<d::Action> actions = actionsOf(in, b.loads.size());
    const d::SteelGrade grade = gradeOf(in.row, in.dialect);
    if (in.row.given(kFy))
        fail(nameOf("fy", in.dialect) + " does not apply with " + nameOf("design", in.dialect) +
             ": fy is the steel grade's for the thickness (EN 1993-1-1 Table 3.1)");

    DesignSection s;
    try {
        s = designSection(in.row, record, in.dialect);
    } catch (const std::invalid_argument &e) {
        fail(std::string("the section cannot be designed: ") + e.what());
    }
    r.section = s.props.name;
    r.grade = d::gradeName(grade);
    r.tMax = std::max(s.geometry.tf, s.geometry.tw);
    const std::optional<double> fy = d::fyByThickness(grade, r.tMax);
    if (!fy)
        fail("the design of " + s.props.name + " is not covered: its thickest part (" + mm(r.tMax) +
             " mm) is over 80 mm, beyond EN 1993-1-1 Table 3.1");
    r.fy = *fy;

    d::Factors factors;
    factors.xi = annex.xi.value;
    r.combinations = std::make_shared<const d::Combinations>(b, actions, factors);
    r.rule = rule;
    r.actions = actions;
    const d::Combinations &c = *r.combinations;
    const d::EnvelopeExtreme mMax = c.extreme(d::Effect::M, d::Target::Max, rule);
    const d::EnvelopeExtreme mMin = c.extreme(d::Effect::M, d::Target::Min, rule);
    const d::EnvelopeExtreme vMax = c.extreme(d::Effect::V, d::Target::Max, rule);
    const d::EnvelopeExtreme vMin = c.extreme(d::Effect::V, d::Target::Min, rule);
    r.mEdMax = mMax.value;
    r.xMEdMax = mMax.x;
    r.mMaxCombination = mMax.combination;
    r.mEdMin = mMin.value;
    r.xMEdMin = mMin.x;
    r.mMinCombination = mMin.combination;
    const d::EnvelopeExtreme &v = std::fabs(vMin.value) > std::fabs(vMax.value) ? vMin : vMax;
    r.vEd = std::fabs(v.value);
    r.xVEd = v.x;
    r.vCombination = v.combination;

    std::vector<DesignCheck> checks;
    d::SectionInput si;
    si.geometry = s.geometry;
    si.A = s.props.A;
    si.Wpl = s.props.Wpl_y.value.value_or(0);
    si.Wel = s.props.Wel_y;
    si.fy = r.fy;
    si.gammaM0 = r.gammaM0;
    si.eta = annex.eta.value;
    si.vEd = r.vEd;
    const d::SectionResistance res = d::sectionResistance(si);
    r.geometry = s.geometry;
    r.welded = s.fabrication == d::Fabrication::Welded;
    r.A = si.A, r.Wpl = si.Wpl, r.Wel = si.Wel, r.W = res.W, r.Av = res.av, r.eta = si.eta;
    r.sectionClass = res.classification.sectionClass;
    r.classPart = d::partName(res.classification.governing);
    r.webCt = res.classification.webCt;
    r.flangeCt = res.classification.flangeCt;
    r.epsilon = res.classification.epsilon;
    const double mEd = std::max(std::fabs(r.mEdMax), std::fabs(r.mEdMin));
    const std::string &mCombination =
        std::fabs(r.mEdMin) > std::fabs(r.mEdMax) ? r.mMinCombination : r.mMaxCombination;
    const double xM = std::fabs(r.mEdMin) > std::fabs(r.mEdMax) ? r.xMEdMin : r.xMEdMax;

    if (!res.covered) {
        r.notCovered.push_back("a class 4 section (" + r.classPart + " c/t " +
                               ratio(r.classPart == "web" ? r.webCt : r.flangeCt, 2) +
                               "): its effective section (EN 1993-1-5) is not covered");
    } else {
        r.mcRd = res.mcRd;
        r.uBending = mEd / res.mcRd;
        checks.push_back({"bending (6.2.5)", "at x " + mm(xM) + " mm", mCombination, *r.uBending});
    }
    r.vcRd = res.vplRd;
    if (res.shearBuckling) {
        r.notCovered.push_back("shear buckling of the web (hw/tw > 72 eps/eta, EN 1993-1-5)");
    } else {
        r.uShear = r.vEd / res.vplRd;
        checks.push_back({"shear (6.2.6)", "at x " + mm(r.xVEd) + " mm", r.vCombination, *r.uShear});
    }
    if (res.covered && !res.shearBuckling)
        bendingShear(c, rule, beam::solve(b).breakpoints(), s, res, r.fy, r.gammaM0, r, checks);
    ltbSegments(in, b, c, rule, s, res, annex, r.fy, E, r, checks);

    // Deflection: the characteristic combination, per span from its supports.
    const std::optional<std::string_view> limitText = in.row.values[kLimit];
    if (limitText || in.row.numbers[kLimit]) {
        const double limit = limitText ? number("limit", *limitText) : *in.row.numbers[kLimit];
        if (!(limit > 0))
            fail("limit (" + shortestText(limit) + ") must be greater than zero");
        r.limit = limit;
        for (const d::Region &region : c.regions()) {
            const double length = region.x2 - region.x1;
            const d::Range range{region.x1, region.x2,
                                 region.overhang ? d::Range::Datum::Level : d::Range::Datum::Chord,
                                 region.x1 == 0 && region.overhang ? region.x2 : region.x1};
            const d::EnvelopeExtreme wHi =
                c.extreme(d::Effect::w, d::Target::Max, d::Rule::SlsCharacteristic, range);
            const d::EnvelopeExtreme wLo =
                c.extreme(d::Effect::w, d::Target::Min, d::Rule::SlsCharacteristic, range);
            const d::EnvelopeExtreme &w = std::fabs(wLo.value) > std::fabs(wHi.value) ? wLo : wHi;
            const double allowed = (region.overhang ? 2 * length : length) / limit;
            const double u = std::fabs(w.value) / allowed;
            r.spans.push_back({region.name, region.x1, region.x2, w.value, w.x, allowed, u, w.combination});
            if (!r.uDeflection || u > *r.uDeflection) {
                r.uDeflection = u;
                r.deflectionWhere = region.name + ", w " + shown(w.value, 2) + " mm at x " + mm(w.x) +
                                    " mm, limit " + shown(allowed, 2) + " mm";
                r.deflectionCombination = w.combination;
            }
        }
        if (r.uDeflection)
            checks.push_back(
                {"deflection (EN 1993-1-1 7.2)", r.deflectionWhere, r.deflectionCombination, *r.uDeflection});
    }

    const DesignCheck *worst = nullptr;
    for (const DesignCheck &k : checks)
        if (!worst || k.u > worst->u)
            worst = &k;
    if (worst) {
        r.uMax = worst->u;
        r.governing = worst->name + ", " + worst->where + ", " + worst->combination;
    }
    const bool fails = worst && worst->u > 1;
    if (!r.notCovered.empty()) {
        std::string list;
        for (const std::string &n : r.notCovered)
            list += (list.empty() ? "" : "; ") + n;
        r.governing = (fails ? r.governing + "; also not covered: " : "not covered: ") + list;
    }
    r.verdict = fails ? "fails" : r.notCovered.empty() ? "ok" : "not covered";
    r.done = true;
    result.verdict = r.verdict;
}

void selectSection(const BeamInput &in, BeamResult &result)
{
    result.designRecord.written = true;
    std::vector<StandardSection> all;
    std::string families;
    std::string_view text = *in.designOptions.select;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::string_view family = text.substr(start, end - start);
        while (!family.empty() && family.front() == ' ')
            family.remove_prefix(1);
        while (!family.empty() && family.back() == ' ')
            family.remove_suffix(1);
        std::vector<StandardSection> list = listSections(family);
        if (family.empty() || list.empty()) {
            const std::vector<std::string> known = sectionFamilies();
            std::vector<std::string_view> names(known.begin(), known.end());
            std::string why = nameOf("select", in.dialect) + ": unknown family '" + std::string(family) + "'";
            if (const std::string_view close = closestName(family, names); !close.empty())
                why += "; did you mean " + std::string(close) + "?";
            fail(why + " (kurvex-calc --list-profiles lists them)");
        }
        families += (families.empty() ? "" : ",") + list.front().family;
        all.insert(all.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
        start = end + 1;
    }
    // Lightest first: the area is the mass per metre of one steel.
    std::vector<std::pair<double, std::size_t>> order;
    for (std::size_t i = 0; i < all.size(); ++i)
        order.push_back({designProperties(all[i]).A, i});
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });

    BeamInput one = in;
    one.designOptions.select.reset();
    BeamResult previous;
    std::string previousName;
    int designed = 0;
    for (const auto &[area, i] : order) {
        one.row.profile = all[i];
        one.row.shape = shapeByNumber(all[i].shape());
        one.row.shapeFromProfile = true;
        solveBeam(one, result);
        ++designed;
        if (result.error.empty() && result.verdict == "ok") {
            DesignRecord &r = result.designRecord;
            r.selected = all[i].name;
            r.candidates = designed;
            if (!previousName.empty()) {
                r.nextLighter = previousName;
                if (previous.error.empty()) {
                    r.nextLighterUMax = previous.designRecord.uMax;
                    r.nextLighterGoverning = previous.designRecord.governing;
                } else {
                    r.nextLighterGoverning = previous.error;
                }
            }
            return;
        }
        if (&all[i] == &all[order.back().second]) {
            const DesignRecord &d = result.designRecord;
            const std::string why = !result.error.empty() ? result.error
                                    : d.uMax              ? "u_max " + ratio(*d.uMax, 4) + ", " + d.governing
                                                          : d.governing;
            result.clear();
            result.error = "no section of " + families + " passes (" + std::to_string(designed) +
                           " designed); the heaviest, " + all[i].name + ": " + why;
            return;
        }
        std::swap(previous, result);
        previousName = all[i].name;
    }
}

namespace {

// The record's single values in order; segments apart.
struct Item {
    std::string key, value, unit;
    bool word = false;
};

std::vector<Item> items(const DesignRecord &d, int n)
{
    auto opt = [&](const std::optional<double> &v, bool isRatio) {
        return v ? (isRatio ? ratio(*v, n) : shown(*v, n)) : std::string();
    };
    std::vector<Item> out = {
        {"section", d.section, "", true},
        {"steel", d.grade, "", true},
        {"fy", shown(d.fy, n), "MPa", false},
        {"fy_rule",
         d.section.empty() ? std::string()
                           : "EN 1993-1-1 Table 3.1, thickest part " + mm(d.tMax) +
                                 (d.tMax <= 40 ? " mm (up to 40 mm)" : " mm (40 to 80 mm)"),
         "", true},
        {"class", d.sectionClass ? std::to_string(d.sectionClass) : std::string(), "", false},
        {"class_part", d.classPart, "", true},
        {"M_Ed_max", shown(d.mEdMax, n), "Nm", false},
        {"x_M_Ed_max", shown(d.xMEdMax, n), "mm", false},
        {"M_Ed_min", shown(d.mEdMin, n), "Nm", false},
        {"x_M_Ed_min", shown(d.xMEdMin, n), "mm", false},
        {"V_Ed", shown(d.vEd, n), "N", false},
        {"x_V_Ed", shown(d.xVEd, n), "mm", false},
        {"M_c_Rd", opt(d.mcRd, false), "Nm", false},
        {"V_c_Rd", opt(d.vcRd, false), "N", false},
        {"u_bending", opt(d.uBending, true), "", false},
        {"u_shear", opt(d.uShear, true), "", false},
        {"u_bending_shear", opt(d.uBendingShear, true), "", false},
        {"u_ltb", opt(d.uLtb, true), "", false},
        {"u_deflection", opt(d.uDeflection, true), "", false},
        {"u_max", opt(d.uMax, true), "", false},
        {"governing", d.governing, "", true},
        {"annex", d.annex, "", true},
        {"gamma_M0", d.done ? FloatToStr(d.gammaM0, '.') : std::string(), "", false},
        {"gamma_M1", d.done ? FloatToStr(d.gammaM1, '.') : std::string(), "", false},
        {"selected", d.selected, "", true},
        {"candidates", d.candidates ? std::to_string(d.candidates) : std::string(), "", false},
        {"next_lighter", d.nextLighter, "", true},
        {"next_lighter_u_max", opt(d.nextLighterUMax, true), "", false},
        {"next_lighter_governing", d.nextLighterGoverning, "", true},
    };
    if (!d.done)
        for (Item &i : out)
            if (i.key != "selected" && i.key != "candidates")
                i.value.clear();
    return out;
}

struct SegmentValue {
    const char *key;
    double DesignSegment::*member;
    bool isRatio;
};
constexpr SegmentValue kSegmentValues[] = {
    {"x1", &DesignSegment::x1, false},       {"x2", &DesignSegment::x2, false},
    {"M_Ed", &DesignSegment::mEd, false},    {"M_cr", &DesignSegment::mcr, false},
    {"C1", &DesignSegment::c1, true},        {"lambda_LT", &DesignSegment::lambda, true},
    {"chi_LT", &DesignSegment::chi, true},   {"chi_LT_mod", &DesignSegment::chiMod, true},
    {"M_b_Rd", &DesignSegment::mbRd, false}, {"u_ltb", &DesignSegment::u, true},
};

// M_cr and its C1 of a segment that does not buckle are not numbers.
std::string segmentValue(const DesignSegment &s, const SegmentValue &v, int n)
{
    const bool none = !s.buckles && (v.member == &DesignSegment::mcr || v.member == &DesignSegment::c1 ||
                                     v.member == &DesignSegment::lambda);
    if (none)
        return {};
    return v.isRatio ? ratio(s.*v.member, n) : shown(s.*v.member, n);
}

std::string jsonText(std::string_view s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20)
            continue;
        out += c;
    }
    return out + '"';
}

std::string segmentNote(const DesignSegment &s)
{
    std::string t;
    if (!s.buckles)
        t = "no buckling: no moment, or the loads only stabilise";
    else if (s.ignored)
        t = "LTB may be ignored (6.3.2.2(4))";
    else
        t = std::string("curve ") + s.curve;
    if (s.buckles && !s.kcFrom.empty())
        t += ", kc " + FloatToStr(std::round(s.kc * 1000) / 1000, '.') + " (" + s.kcFrom + ")";
    return t;
}

} // namespace

std::string designNumber(double value, int precision, bool isRatio)
{
    return isRatio ? ratio(value, precision) : shown(value, precision);
}

std::vector<DesignLine> designText(const DesignRecord &d, int n)
{
    std::vector<DesignLine> out;
    for (const Item &i : items(d, n)) {
        if (i.value.empty())
            continue;
        out.push_back({i.key, i.value, i.unit});
        if (i.key == "u_ltb" && !d.segments.empty())
            for (std::size_t k = 0; k < d.segments.size(); ++k) {
                const DesignSegment &s = d.segments[k];
                std::string v;
                for (const SegmentValue &sv : kSegmentValues) {
                    const std::string t = segmentValue(s, sv, n);
                    v += std::string(v.empty() ? "" : ", ") + sv.key + " " + (t.empty() ? "-" : t);
                }
                out.push_back({"segment " + std::to_string(k + 1),
                               v + "; " + segmentNote(s) + "; " + s.combination, ""});
            }
    }
    if (d.ltbContinuous)
        out.push_back(
            {"ltb", "none: the compression flange is held throughout (--restraint continuous)", ""});
    return out;
}

std::vector<std::pair<std::string, std::string>> designUnits()
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const Item &i : items(DesignRecord(), 4))
        out.emplace_back(i.key, i.unit);
    return out;
}

std::string designCsvHeader()
{
    std::string h;
    for (const Item &i : items(DesignRecord(), 4))
        h += "," + i.key + (i.key == "u_ltb" ? ",segments" : "");
    return h;
}

std::string designCsv(const DesignRecord &d, int n)
{
    std::string row;
    for (const Item &i : items(d, n)) {
        row += ',';
        if (i.word && i.value.find_first_of(",\"\n") != std::string::npos) {
            row += '"';
            for (char c : i.value)
                row += c == '"' ? std::string("\"\"") : std::string(1, c);
            row += '"';
        } else {
            row += i.value;
        }
        if (i.key == "u_ltb") { // x1:x2:M_Ed:M_cr:C1:lambda_LT:chi_LT:chi_LT_mod:M_b_Rd:u_ltb per segment
            row += ',';
            for (std::size_t k = 0; k < d.segments.size(); ++k) {
                row += k ? ";" : "";
                for (std::size_t v = 0; v < std::size(kSegmentValues); ++v)
                    row += (v ? ":" : "") + segmentValue(d.segments[k], kSegmentValues[v], n);
            }
        }
    }
    return row;
}

std::string designJson(const DesignRecord &d, int n)
{
    std::string out;
    for (const Item &i : items(d, n)) {
        out += ",\"" + i.key + "\":" + (i.value.empty() ? "null" : i.word ? jsonText(i.value) : i.value);
        if (i.key != "u_ltb")
            continue;
        out += ",\"segments\":";
        if (!d.done || d.ltbContinuous) {
            out += d.done ? "[]" : "null";
            continue;
        }
        out += '[';
        for (std::size_t k = 0; k < d.segments.size(); ++k) {
            out += k ? ",{" : "{";
            for (std::size_t v = 0; v < std::size(kSegmentValues); ++v) {
                const std::string t = segmentValue(d.segments[k], kSegmentValues[v], n);
                out += std::string(v ? "," : "") + "\"" + kSegmentValues[v].key +
                       "\":" + (t.empty() ? "null" : t);
            }
            const DesignSegment &s = d.segments[k];
            out += ",\"curve\":" + (s.curve ? jsonText(std::string(1, s.curve)) : std::string("null"));
            out += ",\"kc\":" + (s.kcFrom.empty() ? std::string("null") : ratio(s.kc, n));
            out += ",\"kc_from\":" + (s.kcFrom.empty() ? std::string("null") : jsonText(s.kcFrom));
            out += ",\"ltb_ignored\":" + std::string(s.ignored ? "true" : "false");
            out += ",\"combination\":" + jsonText(s.combination) + "}";
        }
        out += ']';
    }
    return out;
}

} // namespace kurvex::engine
