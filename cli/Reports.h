// SPDX-License-Identifier: MIT
#pragma once
// What kurvex-calc writes besides its table: the calculation sheet (--report), the lines
// along the beam as CSV (--diagram), the list of standard sections (--list-profiles)
// and, for a standard section, its catalogue geometry next to the window's results.
#include "calc/BeamLines.h"
#include "cli/Calculation.h"
#include "cli/Values.h"
#include "sections/Sections.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kurvex::cli {

struct ReportOptions {
    std::string_view report;    // one calculation: FILE.pdf; a batch: a folder, one sheet per row
    std::string_view diagram;   // FILE.csv: x, V, M, w at 101 points
    std::optional<bool> german; // --lang; otherwise the window's start language
    std::string_view version;
};

// Whether this build can draw sheets (it needs Qt).
bool sheetsAvailable();

// Checks the options before anything is calculated; throws UsageError.
void checkReports(const ReportOptions &options, bool batch, const RowInput &defaults);

// Writes what the options ask for one calculation; `row` counts batch rows from 1 (0 for
// one calculation) and names the sheet when the row has no id. A path that cannot be
// written is a UsageError; nothing is left behind.
void writeReports(const ReportOptions &options, const RowInput &input, const Result &result, long row);

struct BeamInput;
struct BeamResult;
// The sheet of a beam given by supports and loads, for --report.
void writeBeamReport(const ReportOptions &options, const BeamInput &input, const BeamResult &result);

// Writes an output file the user named (a sheet, a diagram); throws UsageError.
void writeFile(const std::string &path, const std::string &text);

// The diagram CSV for a load case of the record, x from the left end as the load case
// is drawn, numbers to `precision` significant digits (at least six).
std::string diagramCsv(const BeamLoad &load, int precision);

// The named section, or a UsageError naming the closest known ones.
StandardSection parseProfile(std::string_view name);

// --list-profiles [FAMILY]
std::string listProfiles(std::string_view family);

} // namespace kurvex::cli
