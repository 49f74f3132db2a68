// SPDX-License-Identifier: MIT
#pragma once
// The steel design of a beam on supports (--design): the loads' actions combined to EN 1990,
// the envelope of M, V and w over every combination and pattern, and the checks of
// EN 1993-1-1 (classification, bending, shear, bending and shear, lateral-torsional buckling
// of each segment between restraints, deflection), with the lightest section of some
// families (--select). The inputs are kept as texts and read when the beam is designed, so
// that a bad one is that beam's error.
#include "beam/Beam.h"
#include "calc/Profil.h"
#include "design/Annex.h"
#include "design/Combinations.h"
#include "design/Resistance.h"
#include "sections/DesignProperties.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kurvex::engine {

struct BeamInput;
struct BeamResult;
enum class Dialect;

// The design's options as given (the command line's texts or a JSON line's).
struct DesignOptions {
    bool on = false; // --design, "design": true
    std::optional<std::string_view> combination, annex, loadLevel, select;
    std::vector<std::string_view> restraints; // "X" in mm, or "continuous"
};

// The action a load names: "G", "Q", "Q:B", "S", "W"; a JSON line may give the imposed
// load's category apart ("category": "B"). Empty: not given.
struct LoadAction {
    std::string_view action, category;
};

// The design options given without --design are an error naming them (UsageError).
void checkDesignOptions(const BeamInput &in, Dialect dialect);

// "udl:0:9000:5000@Q:B": the load's text and its action's; no '@': the action is empty.
std::pair<std::string_view, std::string_view> splitAction(std::string_view loadText);

// One segment between lateral restraints, checked under the combination and pattern that
// gives its largest |M_Ed|. Moments in Nm, x in mm.
struct DesignSegment {
    double x1 = 0, x2 = 0;
    double mEd = 0; // largest |M| in the segment under that combination
    double mcr = 0; // with the loads at the chosen level; 0 where it does not buckle
    double c1 = 0;  // M_cr with the loads at the centroid over M_cr of a uniform moment
    double lambda = 0, chi = 1, chiMod = 1, mbRd = 0, u = 0;
    bool ignored = false; // 6.3.2.2(4): LTB may be ignored
    bool buckles = true;  // false: no moment, or the loads only stabilise
    char curve = 0;       // 'a' .. 'd'
    double kc = 1;
    double f = 1;       // the modification factor of 6.3.2.3(2)
    std::string kcFrom; // the diagram of Table 6.6 it matched, or "1/sqrt(C1)"
    std::string combination;
};

// Everything the design found, as numbers; the texts are made when it is written.
struct DesignRecord {
    bool done = false;     // designed (no error before the checks)
    bool written = false;  // since the last clear(): a beam without design need not clear it
    std::string section;   // the section designed, "IPE 300"
    std::string grade;     // "S355"
    double fy = 0;         // MPa
    double tMax = 0;       // mm, the thickest part, which fy goes by
    int sectionClass = 0;  // 1–4
    std::string classPart; // the part that sets the class: "web" or "flange"
    double webCt = 0, flangeCt = 0, epsilon = 0;
    double mEdMax = 0, xMEdMax = 0, mEdMin = 0, xMEdMin = 0, vEd = 0, xVEd = 0;
    std::string mMaxCombination, mMinCombination, vCombination;
    std::optional<double> mcRd, vcRd; // nothing where not covered
    std::optional<double> uBending, uShear, uBendingShear, uLtb, uDeflection;
    double xBendingShear = 0;
    std::vector<DesignSegment> segments;
    bool ltbContinuous = false; // --restraint continuous: no LTB
    std::string deflectionWhere, deflectionCombination;
    std::optional<double> uMax;          // nothing where no check could be made
    std::string governing;               // the check, where and the combination, in words
    std::vector<std::string> notCovered; // checks not covered, in plain words
    std::string annex;
    double gammaM0 = 1, gammaM1 = 1;
    std::string verdict; // "ok", "fails" or "not covered"
    // For drawing (the sheet): the action of each load of the solved beam (self-weight last),
    // and the combinations with their rule, whose curve() and extreme() give the envelope.
    std::vector<kurvex::design::Action> actions;
    kurvex::design::Rule rule = kurvex::design::Rule::Uls610;
    std::shared_ptr<const kurvex::design::Combinations> combinations;

    // The numbers put in, for the calculation sheet to show every step.
    design::PlateGeometry geometry;
    bool welded = false;
    double A = 0, Wpl = 0, Wel = 0, W = 0, Av = 0, eta = 0;             // mm², mm³; W: by the class
    double vEdBendingShear = 0, mEdBendingShear = 0, rho = 0, mvRd = 0; // at xBendingShear
    struct Span {
        std::string name;
        double x1 = 0, x2 = 0, w = 0, x = 0, allowed = 0, u = 0;
        std::string combination;
    };
    std::vector<Span> spans; // the deflection of each span and overhang
    double limit = 0;
    // --select
    std::string selected;
    int candidates = 0;
    std::string nextLighter, nextLighterGoverning;
    std::optional<double> nextLighterUMax;

    void clear() { *this = DesignRecord(); }
};

// Designs the beam `solved` (the beam as solved, self-weight last when given) of `in` into
// result.designRecord, and sets result.verdict; `record` is the section as the calculation
// read it (the plain I's dimensions). Throws std::runtime_error naming a bad input or what
// is not covered before any check could be made.
void designBeam(const BeamInput &in, const beam::Beam &solved, double E, const profil &record,
                BeamResult &result);

// --select: every section of the families, lightest first, designed as `in` (without its
// section) until one passes; result is that one's, with selected, candidates and next_lighter.
void selectSection(const BeamInput &in, BeamResult &result);

// The design properties of a standard section in its record (--list-profiles FAMILY,
// kurvex.section): W_pl (mm³), I_z (mm⁴), I_t (mm⁴), I_w (mm⁶), A_v (mm², 6.2.6(3) without
// η), each with the reason where the family has none.
struct SectionDesignValue {
    std::string_view key, unit;
    DesignValue value;
};
std::vector<SectionDesignValue> sectionDesignValues(const StandardSection &section);

// The record's keys in text, CSV and JSON, beside the beam's; `precision` as the beam's.
struct DesignLine {
    std::string key, value, unit;
};
std::vector<DesignLine> designText(const DesignRecord &d, int precision);
std::string designCsvHeader();
// The unit of each of the record's single values ("" for a ratio or a word), for a front
// end that labels them.
std::vector<std::pair<std::string, std::string>> designUnits();
std::string designCsv(const DesignRecord &d, int precision);
std::string designJson(const DesignRecord &d, int precision);
// A number of the record as its text, CSV and JSON write it: `precision` places, a ratio
// (a utilisation, C1, λ̄LT, χ_LT) with four significant digits at least.
std::string designNumber(double value, int precision, bool isRatio);

} // namespace kurvex::engine
