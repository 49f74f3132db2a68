// SPDX-License-Identifier: MIT
#pragma once
// Whole tables of load-case calculations for the Python module, column by column. The
// numbers come straight from the calculation's operations, unrounded and never turned
// into text, so a million rows take a fraction of a second; the texts, when asked for,
// are kurvex-calc's own JSON records.
#include "cli/Calculation.h"
#include "cli/Values.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kurvex::python {

// A column of settings (shape, case, precision, material, profile, id): each row holds an
// index into `labels`, or -1 for "not given".
struct SettingColumn {
    std::string name;
    const std::int64_t *codes = nullptr;
    std::vector<std::string> labels;
};

// A column of NAME=VALUE numbers; kValues[index] names it.
struct ValueColumn {
    std::size_t index = 0;
    const double *values = nullptr;
};

struct Table {
    std::size_t rows = 0;
    std::vector<SettingColumn> settings; // in the order given: a later one overrides
    std::vector<ValueColumn> values;
};

struct Numbers {
    // kResultCount columns of rows each; NaN where a value was not computed (the row has
    // an error, or the input asks for no load case, strength or deflection limit).
    std::vector<std::vector<double>> results;
    std::vector<std::int8_t> verdict;                        // 0: no check, 1: ok, 2: fails
    std::vector<std::pair<std::size_t, std::string>> errors; // row, message
};

// The numbers of every row. Needs no Python and holds no shared state.
Numbers calculateNumbers(const Table &table);

// kurvex-calc's JSON record of every row, or the error that kept a row from being
// calculated at all (a bad setting, no shape); the other is empty.
struct TextRow {
    std::string json;
    std::string error;
};
std::vector<TextRow> calculateTexts(const Table &table);

// The text a number is given as, as Python users expect it written: the shortest that
// reads back to the same double ("1e+20", "0.1", "nan").
std::string numberText(double v);

} // namespace kurvex::python
