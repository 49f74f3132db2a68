#pragma once
// The command line of kurvex-calc.
#include "cli/Output.h"
#include "cli/Reports.h"
#include "cli/Values.h"

#include <optional>
#include <span>
#include <string_view>

namespace kurvex::cli {

struct Options {
    enum class Mode { Calculate, Batch, Help, Version, ListProfiles };
    Mode mode = Mode::Calculate;
    std::string_view batch; // a file name, or "-" for standard input
    std::optional<Format> format;
    // The settings of the command line; in a batch, what a row without the cell takes.
    RowInput defaults;
    ReportOptions reports;      // --report, --diagram, --lang
    std::string_view family;    // --list-profiles FAMILY
};

// Throws UsageError. The views point into args.
Options parseOptions(std::span<char *const> args);

// Reads a header cell or NAME of NAME=VALUE into its place in a row. Returns false when
// the name is unknown. The value is checked where a row setting is concerned.
bool setField(RowInput &row, std::string_view name, std::string_view value);

} // namespace kurvex::cli
