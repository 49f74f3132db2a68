// SPDX-License-Identifier: MIT
#pragma once
// What a calculation sheet says, in German or English, built from one calculation of
// kurvex-calc: the inputs with units, each result with its formula and the numbers put
// in, the extras, the check, the lines along the beam and the start-up warning. No Qt:
// cli/Sheet draws it.
#include "calc/BeamLines.h"
#include "calc/Profil.h"
#include "cli/Calculation.h"
#include "cli/Values.h"

#include <optional>
#include <string>
#include <vector>

namespace kurvex::cli {

struct SheetLine {
    std::string label; // "Area A"
    std::string text;  // "A = B·H = 80 · 80 = 6400 mm²", or the fault's message
    bool fault = false;
};

struct SheetContent {
    bool german = false;
    std::string title;
    std::string date;
    std::string version;
    std::string id;
    int shape = 0;    // picture number 1-12
    int loadCase = 0; // 1-4, 0: the section alone
    std::string shapeName;
    std::string caseName;
    std::vector<SheetLine> inputs;
    std::vector<std::string> notes; // material, profile, values that override a profile
    std::vector<SheetLine> results; // the window's eight, in its order
    std::vector<SheetLine> extras;
    std::vector<SheetLine> catalogue; // the profile's geometry with radii
    std::string verdict;              // "ok" or "fails", empty without a check
    std::string verdictText;
    std::string error;
    std::optional<BeamLoad> beam; // the lines to draw
    // The labels of their extremes, rounded as the results are: "M max = 25 Nm".
    std::string momentMark, deflectionMark, shearMark;
    int precision = 4;
    std::string warning; // the start-up warning, as footnote
    // Headings in the sheet's language.
    std::string inputsHeading, resultsHeading, extrasHeading, catalogueHeading, diagramsHeading;
};

// The results are those of `result`; `record` is the calculation's record (inputs and
// what was computed). `date` as the sheet shows it.
SheetContent buildSheet(const RowInput &input, const Result &result, const profil &record, bool german,
                        const std::string &date, const std::string &version);

// A result's text as kurvex-calc writes it (shownText with '.'), for the sheet's and the
// profile's own additions: nothing where the value is not finite or its rounding faults
// (they are left out, never written as inf or nan).
std::optional<std::string> shownIfFinite(double value, int precision);

// The start language of the window: German for the user language identifiers the
// window starts German with.
bool startsGerman();

} // namespace kurvex::cli
