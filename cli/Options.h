// SPDX-License-Identifier: MIT
#pragma once
// The command line of kurvex-calc.
#include "engine/Beams.h"
#include "engine/Output.h"
#include "engine/Reports.h"
#include "engine/Values.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kurvex::cli {

using namespace kurvex::engine;

struct Options {
    enum class Mode { Calculate, Batch, Beams, Help, Version, ListProfiles };
    Mode mode = Mode::Calculate;
    std::string_view batch; // a file name, or "-" for standard input
    std::optional<Format> format;
    // The settings of the command line; in a batch, what a row without the cell takes.
    RowInput defaults;
    ReportOptions reports;   // --report, --diagram, --lang
    std::string_view family; // --list-profiles FAMILY
    // A general beam: --support, --hinge, --load and what goes with them (its row is
    // `defaults`, set when the beam is run); --beams FILE.
    BeamInput beam;
    std::string_view beams;
};

// Every long option, without its "--"; what is not here is an unknown option.
inline constexpr std::array<std::string_view, 26> kOptionNames = {"shape",
                                                                  "profile",
                                                                  "case",
                                                                  "precision",
                                                                  "material",
                                                                  "format",
                                                                  "batch",
                                                                  "report",
                                                                  "lang",
                                                                  "diagram",
                                                                  "help",
                                                                  "version",
                                                                  "list-profiles",
                                                                  "support",
                                                                  "hinge",
                                                                  "load",
                                                                  "self-weight",
                                                                  "shear-deformation",
                                                                  "at",
                                                                  "beams",
                                                                  "design",
                                                                  "combination",
                                                                  "annex",
                                                                  "restraint",
                                                                  "load-level",
                                                                  "select"};

// Throws UsageError. The views point into args.
Options parseOptions(std::span<char *const> args);

} // namespace kurvex::cli
