// SPDX-License-Identifier: MIT
#pragma once
// The general beam of kurvex-calc: supports, hinges and loads anywhere, from the command
// line (--support, --hinge, --load) or one JSON object per line (--beams), solved by the
// beam library, checked, and written as text, CSV or JSON.
#include "beam/Beam.h"
#include "beam/Check.h"
#include "engine/Design.h"
#include "engine/Inputs.h"
#include "engine/Output.h"
#include "engine/Values.h"
#include "platform/NumberText.h"

#include <array>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kurvex::engine {

struct BeamInput {
    RowInput row; // section, material, precision, id and the values (L, E, rho, fy, limit, ...)
    std::vector<beam::Support> supports;
    std::vector<double> hinges;
    std::vector<beam::Load> loads;
    std::vector<double> at;
    bool selfWeight = false;
    bool shearDeformation = false;
    std::optional<double> G, nu;         // for the shear deformation
    std::deque<std::string> texts;       // what the row's views point into, for a JSON line
    Dialect dialect = Dialect::Keys;     // how its messages name the inputs
    DesignOptions designOptions;         // --design and what goes with it
    std::vector<LoadAction> actionTexts; // the action each load names, as given (for --design)
};

// Whether the command line or a JSON line describes a general beam rather than a load case.
bool isGeneralBeam(const BeamInput &in);

// Command-line items. A text not of the form is a UsageError naming it; values that do
// not fit the beam (beyond its length, K <= 0) are the beam's error when it is solved.
beam::Support parseSupport(std::string_view text); // X:pin | X:roller | X:fixed | X:spring:K
beam::Load parseLoad(std::string_view text); // point:X:F | udl:X1:X2:Q | linear:X1:X2:Q1:Q2 | moment:X:M
double parseNumber(std::string_view what, std::string_view text);

// The numbers' texts, rounded to the beam's places.
struct BeamResult {
    // The single values in kBeamValues order; empty where they do not apply.
    std::vector<NumberText> values;
    struct Reaction {
        NumberText x, R, M; // M empty unless the support is fixed
        beam::SupportType type;
    };
    std::vector<Reaction> reactions;
    struct Span {
        NumberText x1, x2, length, w, xw, limit, utilisation;
        bool overhang = false;
        // w less the line through the span's displaced supports (an overhang: less its
        // support's w), which the check measures; the same as w where no support moves.
        NumberText wRelative, xRelative;
    };
    std::vector<Span> spans;
    struct At {
        NumberText x;
        std::array<NumberText, 4> left, right; // V, M, theta, w
        bool jump = false;                     // left and right differ
    };
    std::vector<At> at;
    std::string material;      // as for a load case: "S235 (default for steel sections)"
    std::string checkGeometry; // "catalogue" (a standard section's real geometry) or "formulas"
    std::string overridden;    // a standard section's dimensions given over it, "H t"
    NumberText E, rho;         // the modulus and density the beam was solved with
    std::string governingEdge; // "top", "bottom" or "both": where |stress| is largest
    std::string verdict, warning, error;
    std::optional<beam::Solution> solution;
    double L = 0;
    DesignRecord designRecord; // with --design

    void clear(); // for the next beam, keeping the storage

    beam::Solution storage_; // the last solution's storage, for the next beam
};

struct BeamValue {
    std::string_view key;
    std::string_view unit;
};
extern const std::vector<BeamValue> kBeamValues;

// Solves and checks one beam; a fault of the input or of the model is result.error.
void solveBeam(const BeamInput &in, BeamResult &result);

// `design`: the design's columns too (--design).
void writeBeamHeader(Format format, Output &out, bool design = false);
void writeBeam(Format format, const BeamInput &in, const BeamResult &result, Output &out);

// The lines for --diagram: x, V, M, theta, w at n points plus every jump and extremum.
std::string beamDiagramCsv(const beam::Solution &solution, int precision, int points = 201);

// --beams: one JSON object per line; a bad line is that beam's error and the rest go
// on. Returns the exit status (0, or 1 when a beam has an error).
int runBeams(std::FILE *in, const BeamInput &defaults, Format format, Output &out, bool flushEachRow);

// One JSON line over the defaults; throws std::runtime_error naming what is wrong.
void beamFromJson(std::string_view line, BeamInput &beam);

} // namespace kurvex::engine
