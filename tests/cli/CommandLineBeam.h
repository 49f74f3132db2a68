// SPDX-License-Identifier: MIT
#pragma once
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

} // namespace kurvex::test
