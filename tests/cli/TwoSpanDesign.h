// SPDX-License-Identifier: MIT
#pragma once
// The beam a checker is shown the design sheet of: two spans of 6 m and 5 m, IPE 300 in
// S355, a permanent, an imposed (category B) and a wind load, self-weight, a lateral
// restraint at 3 m, the deflection limited to span/300.
#include "cli/Options.h"
#include "engine/Beams.h"

#include <string>
#include <vector>

namespace kurvex::test {

// A beam as the command line gives it, solved (and designed) in-process. The arguments are
// kept: the beam's texts point into them.
struct CommandLineBeam {
    std::vector<std::string> args;
    std::vector<char *> argv;
    engine::BeamInput in;
    engine::BeamResult result;

    explicit CommandLineBeam(std::vector<std::string> a) : args(std::move(a))
    {
        args.insert(args.begin(), "kurvex-calc");
        for (std::string &s : args)
            argv.push_back(s.data());
        const cli::Options o = cli::parseOptions(argv);
        in = o.beam;
        in.row = o.defaults;
        in.dialect = engine::Dialect::CommandLine;
        engine::solveBeam(in, result);
    }
};

inline std::vector<std::string> twoSpanDesign(const std::vector<std::string> &more = {})
{
    std::vector<std::string> a = {"--profile",
                                  "IPE 300",
                                  "--material",
                                  "S355",
                                  "L=11000",
                                  "--support",
                                  "0:pin",
                                  "--support",
                                  "6000:pin",
                                  "--support",
                                  "11000:pin",
                                  "--load",
                                  "udl:0:11000:5000@G",
                                  "--load",
                                  "udl:0:11000:8000@Q:B",
                                  "--load",
                                  "point:3000:20000@W",
                                  "--self-weight",
                                  "limit=300",
                                  "--design",
                                  "--restraint",
                                  "3000"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

} // namespace kurvex::test
