// SPDX-License-Identifier: MIT
#pragma once
// What a calculation sheet says, in its language and with every number already written:
// the drawing code only lays it out. Plain data, no Qt, so front ends fill it without
// loading the drawing code.
#include "calc/BeamLines.h"

#include <optional>
#include <string>
#include <vector>

namespace kurvex {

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
    std::vector<std::string> notes;   // material, profile, values that override a profile
    std::vector<SheetLine> results;   // the window's eight, in its order
    std::vector<SheetLine> extras;    // both edges
    std::vector<SheetLine> checks;    // the check against fy and the deflection limit
    std::vector<SheetLine> catalogue; // the profile's geometry with radii
    std::string verdict;              // "ok" or "fails", empty without a check
    std::string verdictText;
    std::string error;
    std::optional<BeamLoad> beam; // the lines to draw
    // The labels of their extremes with the sign the line has, rounded as the results
    // are: "M max = 25 Nm", "M min = −400 Nm".
    std::string momentMark, deflectionMark, shearMark;
    std::string diagramNote; // where x starts and which way each line is positive
    int precision = 4;
    std::string warning; // the start-up warning, as footnote
    // Headings in the sheet's language.
    std::string inputsHeading, resultsHeading, extrasHeading, catalogueHeading, diagramsHeading;
};

} // namespace kurvex
