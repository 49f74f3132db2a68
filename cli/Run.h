// SPDX-License-Identifier: MIT
#pragma once
// kurvex-calc from its arguments to its exit status: 0 every row calculated, 1 a row
// has an error, 2 a usage error (reported on `err`).
#include "cli/Options.h"
#include "cli/Output.h"
#include "platform/Csv.h"

#include <cstdio>
#include <span>
#include <string_view>

namespace kurvex::cli {

inline constexpr int kOk = 0, kRowError = 1, kUsage = 2;

int run(std::span<char *const> args, std::string_view version, std::FILE *in, std::FILE *out, std::FILE *err);

// Calculates every record of `reader` after its header, one at a time. Throws
// UsageError (naming the line and column) for a malformed or unknown input.
int runBatch(CsvReader &reader, const RowInput &defaults, Format format, Output &out,
             const ReportOptions *reports = nullptr);

// The --help text.
std::string helpText(std::string_view version);

} // namespace kurvex::cli
