// SPDX-License-Identifier: MIT
#pragma once
// Runs the real kurvex-calc program with arguments and standard input, and collects its
// exit status, standard output and standard error.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kurvex::test {

struct CalcRun {
    int status = -1;
    std::string out, err;
};

inline std::string shellQuoted(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string slurp(const std::filesystem::path &p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// `output` redirects standard output as the shell would (e.g. ">/some/file", ">&-");
// empty: it is collected into CalcRun::out.
inline CalcRun runCalc(const std::vector<std::string> &args, const std::string &input = {},
                       const std::string &output = {})
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("kurvex-calc-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "in", std::ios::binary) << input;
    std::string command = shellQuoted(KURVEX_CALC_PATH);
    for (const std::string &a : args)
        command += " " + shellQuoted(a);
    command += " <" + shellQuoted((dir / "in").string()) + " " +
               (output.empty() ? ">" + shellQuoted((dir / "out").string()) : output) + " 2>" +
               shellQuoted((dir / "err").string());
    CalcRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = slurp(dir / "out");
    run.err = slurp(dir / "err");
    std::filesystem::remove_all(dir);
    return run;
}

// The cells of one CSV line without quoted commas (as kurvex-calc writes its results).
inline std::vector<std::string> splitPlain(const std::string &line)
{
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == ',')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

} // namespace kurvex::test
