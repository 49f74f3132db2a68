// SPDX-License-Identifier: MIT
#include "cli/Options.h"

#include "engine/Beams.h"
#include "sections/Materials.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kurvex::cli {

namespace {
// Names are matched exactly, so case counts and 'CSV' is unknown.
Format parseFormat(std::string_view text)
{
    if (text == "text")
        return Format::Text;
    if (text == "csv")
        return Format::Csv;
    if (text == "json")
        return Format::Json;
    throw UsageError("unknown format '" + std::string(text) + "' (text, csv or json)");
}
} // namespace

namespace {

// CLI11 hands out copies; the row's views must point into the arguments themselves, which
// live as long as the program: a whole argument, or what follows "=" in --name=VALUE.
std::string_view stable(std::span<char *const> args, const std::string &value)
{
    // Index 0, the program name, is skipped. The first argument whose text matches is returned; a
    // value given twice has the same text either way, and the substring keeps pointing into argv.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == value)
            return arg;
        if (arg.starts_with("--") && arg.ends_with("=" + value))
            return arg.substr(arg.size() - value.size());
    }
    return {}; // not reached: every value is one of the arguments
}

// CLI11's messages in the program's words.
[[noreturn]] void usage(const CLI::ParseError &e, const CLI::App &app, std::span<char *const> args)
{
    // The first leftover argument is named; only when none remain is CLI11's own message passed
    // on.
    if (const auto *extras = dynamic_cast<const CLI::ExtrasError *>(&e)) {
        for (const std::string &arg : app.remaining())
            throw UsageError("unknown option '" + arg + "'");
        throw UsageError(extras->what());
    }
    std::string what = e.what();
    // The option's name is cut from the message at the first ':'; an argument written exactly as
    // '--name=' is told it gave an empty value, anything else that the value is missing.
    if (dynamic_cast<const CLI::ArgumentMismatch *>(&e) && what.starts_with("--")) {
        const std::string option = what.substr(0, what.find(':'));
        if (std::find(args.begin(), args.end(), option + "=") != args.end())
            throw UsageError(option + " needs a file name, not an empty one");
        throw UsageError("option " + option + " needs a value");
    }
    throw UsageError(what);
}

} // namespace

// The steps run in order: the early modes, CLI11 parsing, copying values into Options, then the
// conflict checks, whose first failure is the UsageError the caller sees.
Options parseOptions(std::span<char *const> args)
{
    Options o;
    // Help, version and the list of sections answer whatever else is on the line.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The first of these in argument order wins: '--version --help' gives Version.
        if (arg == "--help" || arg == "-h") {
            o.mode = Options::Mode::Help;
            return o;
        }
        if (arg == "--version") {
            o.mode = Options::Mode::Version;
            return o;
        }
        if (arg == "--list-profiles") {
            o.mode = Options::Mode::ListProfiles;
            // The next argument becomes the family unless it starts with '-', so '--list-profiles
            // --format json' leaves the family unset.
            if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("-"))
                o.family = args[i + 1];
            return o;
        }
    }

    CLI::App app{"kurvex-calc"};
    app.set_help_flag();                       // --help is answered above, with the program's own text
    std::map<std::string, std::string> single; // option name -> its value, the last given
    // Every other name becomes a single-valued option bound to its entry in single; std::map keeps
    // references stable as entries are added, which these bindings rely on. TakeLast means '--case
    // 1 --case 3' keeps 3. The skipped names are answered by the scan above or registered below.
    for (std::string_view name : kOptionNames) {
        if (name == "help" || name == "version" || name == "list-profiles" || name == "self-weight" ||
            name == "shear-deformation" || name == "support" || name == "hinge" || name == "load" ||
            name == "at" || name == "design" || name == "restraint")
            continue;
        app.add_option("--" + std::string(name), single[std::string(name)])
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    std::vector<std::string> supports, hinges, loads, at, values, restraints;
    // Each occurrence takes one value and all are kept, so several points need '--at 1 --at 2'; in
    // '--at 1 2' the 2 falls to the positional values and is refused there for lacking '='.
    auto repeatable = [&](const char *name, std::vector<std::string> &into) {
        app.add_option(name, into)
            ->allow_extra_args(false)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    };
    repeatable("--support", supports);
    repeatable("--hinge", hinges);
    repeatable("--load", loads);
    repeatable("--at", at);
    repeatable("--restraint", restraints);
    app.add_flag("--design", o.beam.designOptions.on);
    app.add_flag("--self-weight", o.beam.selfWeight);
    app.add_flag("--shear-deformation", o.beam.shearDeformation);
    // Whatever no option takes lands here as positional text, read as NAME=VALUE further down.
    app.add_option("values", values); // NAME=VALUE
    try {
        // usage never returns: each parse error leaves as a UsageError.
        app.parse(static_cast<int>(args.size()), args.data());
    } catch (const CLI::ParseError &e) {
        usage(e, app, args);
    }

    auto given = [&](const char *name) -> std::optional<std::string_view> {
        const CLI::Option *option = app.get_option(std::string("--") + name);
        // An option not on the line gives nullopt, so given(name) also tells whether it was given
        // at all; otherwise its last value is found again in args.
        if (option->count() == 0)
            return std::nullopt;
        return stable(args, single[name]);
    };
    // The section first, in the order given, so that a shape and a profile clash either way.
    auto position = [&](std::string_view name) {
        // The index of the first occurrence, or args.size() when absent: with neither given, or
        // with '--shape u --profile X', the shape counts as first.
        for (std::size_t i = 1; i < args.size(); ++i)
            if (const std::string_view a = args[i];
                a == "--" + std::string(name) || a.starts_with("--" + std::string(name) + "="))
                return i;
        return args.size();
    };
    const bool profileFirst = position("profile") < position("shape");
    // Whichever of profile and shape came first is set first, then case, precision and material,
    // each as a view into argv.
    for (const char *name : {profileFirst ? "profile" : "shape", profileFirst ? "shape" : "profile", "case",
                             "precision", "material"})
        if (auto v = given(name))
            setField(o.defaults, name, *v);
    // Both --batch and --beams are recorded; with both on the line the mode ends as Beams, being
    // set last.
    if (auto v = given("batch")) {
        o.mode = Options::Mode::Batch;
        o.batch = *v;
    }
    if (auto v = given("beams")) {
        o.mode = Options::Mode::Beams;
        o.beams = *v;
    }
    if (auto v = given("format"))
        o.format = parseFormat(*v);
    // An empty file name is refused; otherwise the view goes to the report or the diagram.
    for (const char *name : {"report", "diagram"})
        if (auto v = given(name)) {
            if (v->empty())
                throw UsageError("--" + std::string(name) + " needs a file name, not an empty one");
            (std::string_view(name) == "report" ? o.reports.report : o.reports.diagram) = *v;
        }
    // Only de and en are accepted; de sets german, en clears it.
    if (auto v = given("lang")) {
        if (*v != "de" && *v != "en")
            throw UsageError("unknown language '" + std::string(*v) + "' (de or en)");
        o.reports.german = *v == "de";
    }
    // The parsers run in the order of the option groups here, not of the line, so with several bad
    // options the one reported follows this order.
    for (const std::string &s : supports)
        o.beam.supports.push_back(parseSupport(s));
    // An action after '@' is read by the design, and let be without it.
    for (const std::string &l : loads) {
        // splitAction works on the view into argv, so the action text kept for the design outlives
        // the loop's copy; each load gets exactly one action entry, keeping the two lists the same
        // length.
        const auto [load, action] = splitAction(stable(args, l));
        o.beam.loads.push_back(parseLoad(load));
        o.beam.actionTexts.push_back({action, {}});
    }
    for (const std::string &r : restraints)
        o.beam.designOptions.restraints.push_back(stable(args, r));
    // These design texts are set only when given; absent ones keep their defaults in Options.
    for (auto [name, into] : {std::pair{"combination", &o.beam.designOptions.combination},
                              std::pair{"annex", &o.beam.designOptions.annex},
                              std::pair{"load-level", &o.beam.designOptions.loadLevel},
                              std::pair{"select", &o.beam.designOptions.select}})
        if (auto v = given(name))
            *into = *v;
    // parseNumber gets the option name for use in its messages.
    for (const std::string &h : hinges)
        o.beam.hinges.push_back(parseNumber("--hinge", h));
    for (const std::string &x : at)
        o.beam.at.push_back(parseNumber("--at", x));
    for (const std::string &value : values) {
        const std::string_view arg = stable(args, value);
        // Only the first '=' splits, so 'L=1=2' has the name L and the value '1=2'.
        const auto eq = arg.find('=');
        if (eq == std::string_view::npos)
            throw UsageError("unexpected argument '" + std::string(arg) + "' (values are NAME=VALUE)");
        const std::string_view name = arg.substr(0, eq);
        if (name == "G" || name == "nu") { // only the general beam's shear deformation uses them
            (name == "G" ? o.beam.G : o.beam.nu) = parseNumber(name, arg.substr(eq + 1));
            continue;
        }
        // An unknown name is refused, with the closest known input suggested when closestInput
        // finds one.
        if (!valueIndex(name)) {
            std::string why = "unknown value name '" + std::string(name) + "' in '" + std::string(arg) + "'";
            if (const std::string_view close = closestInput(name); !close.empty())
                why += "; did you mean " + nameOf(close, Dialect::CommandLine) + "?";
            throw UsageError(why);
        }
        // The value stays text here; for a load-case row calculate converts it, so a negative
        // value is reported in the row's error, not as a usage error.
        o.defaults.values[*valueIndex(name)] = arg.substr(eq + 1);
    }
    // The conflict checks below run in this order and the first that holds is reported; moving one
    // changes which message a mixed command line gets.
    const bool generalBeam = isGeneralBeam(o.beam);
    if (o.mode == Options::Mode::Beams && generalBeam)
        throw UsageError(
            "--beams reads each beam's supports, loads and hinges from its line; --support, --load "
            "and --hinge describe one beam on the command line");
    // What only a beam on supports uses, given to a load case.
    if (!generalBeam && o.mode != Options::Mode::Beams)
        for (const auto &[given, name] :
             {std::pair{o.beam.selfWeight, "--self-weight"},
              std::pair{o.beam.shearDeformation, "--shear-deformation"}, std::pair{o.beam.G.has_value(), "G"},
              std::pair{o.beam.designOptions.on, "--design"}, std::pair{o.beam.nu.has_value(), "nu"}})
            if (given)
                throw UsageError(
                    std::string(name) +
                    " applies to a beam on supports (--support, --load); the load cases (--case) "
                    "have none");
    if (generalBeam && o.defaults.loadCase)
        throw UsageError("--case and --support, --load or --hinge describe two different beams; give one");
    if (generalBeam && o.mode == Options::Mode::Batch)
        throw UsageError("a batch of general beams is read with --beams FILE (JSON Lines), not --batch");
    if (o.mode == Options::Mode::Beams && o.defaults.loadCase)
        throw UsageError("--beams reads beams given by supports and loads; --case does not apply");
    if (!o.beam.at.empty() && !generalBeam && o.mode != Options::Mode::Beams)
        throw UsageError("--at needs a beam given by --support and --load");
    // Calculate mode needs a shape unless a design selection is given.
    if (o.mode == Options::Mode::Calculate && !o.defaults.shape && !o.beam.designOptions.select)
        throw UsageError("no shape: give --shape SHAPE, or --batch FILE");
    if (generalBeam && o.mode == Options::Mode::Calculate) { // its inputs are the command line's fault
        // A copy carries the row defaults, so checkBeam reports faults in command-line terms
        // before anything is calculated.
        BeamInput b = o.beam;
        b.row = o.defaults;
        checkBeam(b, Dialect::CommandLine);
    }
    if (o.mode == Options::Mode::Beams && o.format == Format::Text)
        throw UsageError("--beams is written as json or csv, not text");
    if (o.mode == Options::Mode::Batch && o.format == Format::Text)
        throw UsageError("a batch is written as csv or json, not text");
    if (o.mode == Options::Mode::Beams && !o.reports.report.empty())
        throw UsageError("--report draws the sheet of one beam; --beams writes their results");
    if (o.mode == Options::Mode::Beams && !o.reports.diagram.empty())
        throw UsageError("--diagram writes the lines of one beam, not of --beams");
    // Case 1 is set only on the copy for the check; o.defaults keeps no case.
    if (generalBeam) { // the diagram of a general beam needs no load case
        RowInput withCase = o.defaults;
        withCase.loadCase = 1;
        checkReports(o.reports, false, withCase);
    } else {
        checkReports(o.reports, o.mode == Options::Mode::Batch, o.defaults);
    }
    return o;
}

} // namespace kurvex::cli
