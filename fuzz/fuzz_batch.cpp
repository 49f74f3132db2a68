// SPDX-License-Identifier: MIT
// Fuzzes kurvex-calc's batch: any bytes as the CSV input. It must never crash, and
// whatever it writes must be CSV again whose result cells are plain finite numbers
// (never an infinity or a not-a-number), with exactly one output row per input row: a
// row that cannot be read or calculated is an error row, never a lost one.
#include "cli/Run.h"
#include "platform/Csv.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// The number text the window writes: -?digits(.digits)?(E-?digits)?
bool numberText(std::string_view s)
{
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        return i > start;
    };
    if (i < s.size() && s[i] == '-')
        ++i;
    if (!digits())
        return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < s.size() && s[i] == 'E') {
        ++i;
        if (i < s.size() && s[i] == '-')
            ++i;
        if (!digits())
            return false;
    }
    return i == s.size() && std::isfinite(std::strtod(std::string(s).c_str(), nullptr));
}

// The records of the input, a malformed one counted as one (it becomes an error row).
std::size_t recordsIn(std::string_view input)
{
    kurvex::CsvReader reader{input};
    std::vector<std::string_view> cells;
    std::size_t records = 0;
    for (;;) {
        try {
            if (!reader.next(cells))
                return records;
        } catch (const kurvex::CsvError &) {
        }
        ++records;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kurvex;
    using namespace kurvex::cli;
    using kurvex::CsvError, kurvex::CsvReader;
    const std::string input(reinterpret_cast<const char *>(data), size);
    CsvReader reader{std::string_view(input)};
    Output out(nullptr);
    bool refused = false;
    try {
        runBatch(reader, RowInput{}, Format::Csv, out);
    } catch (const UsageError &) {
        refused = true; // the header: nothing may have been written
    } catch (const CsvError &) {
        refused = true;
    }
    check(!refused || out.pending().empty());

    CsvReader written{std::string_view(out.pending())};
    std::vector<std::string_view> cells;
    if (!written.next(cells))
        return 0; // nothing written: the header was refused
    const std::size_t columns = cells.size();
    std::size_t rows = 0;
    while (written.next(cells)) {
        ++rows;
        check(cells.size() == columns);
        // id, shape, case, the numeric results, verdict, error, then the words and figures
        // that apply to some rows
        constexpr std::size_t verdict = 3 + kResultCount;
        check(columns == verdict + 2 + kMoreCount);
        for (std::size_t i = 3; i < verdict; ++i)
            check(cells[i].empty() || numberText(cells[i]));
        check(cells[verdict].empty() || cells[verdict] == "ok" || cells[verdict] == "fails");
        for (std::size_t i = 0; i < kMoreCount; ++i)
            check(kMore[i].word || cells[verdict + 2 + i].empty() || numberText(cells[verdict + 2 + i]));
    }
    // Every row after the header, good or bad, gives exactly one output row.
    check(rows + 1 == recordsIn(input));
    return 0;
}
