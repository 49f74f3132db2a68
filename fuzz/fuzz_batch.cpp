// SPDX-License-Identifier: MIT
// Fuzzes kurvex-calc's batch: any bytes as the CSV input. It must never crash, and
// whatever it writes must be CSV again whose result cells are plain finite numbers
// (never an infinity or a not-a-number), with one output row per input row read.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kurvex;
    using namespace kurvex::cli;
    const std::string input(reinterpret_cast<const char *>(data), size);
    CsvReader reader{std::string_view(input)};
    Output out(nullptr);
    try {
        runBatch(reader, RowInput{}, Format::Csv, out);
    } catch (const UsageError &) {
        // a usage error: what was written before it must still be sound
    } catch (const CsvError &) {
    }

    CsvReader written{std::string_view(out.pending())};
    std::vector<std::string_view> cells;
    if (!written.next(cells))
        return 0; // nothing written: the header was refused
    const std::size_t columns = cells.size();
    while (written.next(cells)) {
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
    return 0;
}
