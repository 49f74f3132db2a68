// SPDX-License-Identifier: MIT
#include "cli/Options.h"

#include "cli/Beams.h"
#include "sections/Materials.h"

#include <algorithm>
#include <string>

namespace kurvex::cli {

namespace {
const Material &parseMaterial(std::string_view text)
{
    if (const Material *m = materialByKey(text))
        return *m;
    throw UsageError("unknown material '" + std::string(text) + "'; closest: " + closestMaterial(text).key +
                     " (see --help)");
}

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

std::optional<Field> fieldByName(std::string_view name)
{
    using K = Field::Kind;
    if (name == "shape")
        return Field{K::Shape};
    if (name == "case")
        return Field{K::Case};
    if (name == "precision")
        return Field{K::Precision};
    if (name == "material")
        return Field{K::Material};
    if (name == "id")
        return Field{K::Id};
    if (name == "profile")
        return Field{K::Profile};
    if (auto i = valueIndex(name))
        return Field{K::Value, *i};
    return std::nullopt;
}

void setField(RowInput &row, Field field, std::string_view value)
{
    switch (field.kind) {
    case Field::Kind::Shape:
        if (row.profile)
            throw UsageError("a shape and a profile (" + row.profile->name +
                             ") both name the section; give one of them");
        row.shape = &parseShape(value);
        break;
    case Field::Kind::Case:
        row.loadCase = parseLoadCase(value);
        break;
    case Field::Kind::Precision:
        row.precision = parsePrecision(value);
        break;
    case Field::Kind::Material:
        row.material = &parseMaterial(value);
        break;
    case Field::Kind::Id:
        row.id = value;
        break;
    case Field::Kind::Profile:
        if (row.shape && !row.shapeFromProfile)
            throw UsageError("a profile and a shape (" + std::string(row.shape->key) +
                             ") both name the section; give one of them");
        row.profile = parseProfile(value);
        row.shape = shapeByNumber(row.profile->shape());
        row.shapeFromProfile = true;
        break;
    case Field::Kind::Value:
        row.values[field.value] = value;
        break;
    }
}

bool setField(RowInput &row, std::string_view name, std::string_view value)
{
    const auto field = fieldByName(name);
    if (field)
        setField(row, *field, value);
    return field.has_value();
}

Options parseOptions(std::span<char *const> args)
{
    Options o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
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
            if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("-"))
                o.family = args[i + 1];
            return o;
        }
        if (arg.starts_with("--")) {
            // --name VALUE or --name=VALUE
            std::string_view name = arg.substr(2), value;
            if (const auto eq = name.find('='); eq != std::string_view::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            } else if (name == "shape" || name == "case" || name == "precision" || name == "format" ||
                       name == "material" || name == "batch" || name == "profile" || name == "report" ||
                       name == "diagram" || name == "lang" || name == "support" || name == "load" ||
                       name == "hinge" || name == "at" || name == "beams") {
                if (i + 1 >= args.size())
                    throw UsageError("option --" + std::string(name) + " needs a value");
                value = args[++i];
            }
            if (std::find(kOptionNames.begin(), kOptionNames.end(), name) == kOptionNames.end())
                throw UsageError("unknown option '" + std::string(arg) + "'");
            if ((name == "report" || name == "diagram") && value.empty())
                throw UsageError("--" + std::string(name) + " needs a file name, not an empty one");
            if (name == "batch") {
                o.mode = Options::Mode::Batch;
                o.batch = value;
            } else if (name == "format") {
                o.format = parseFormat(value);
            } else if (name == "shape" || name == "case" || name == "precision" || name == "material" ||
                       name == "profile") {
                setField(o.defaults, name, value);
            } else if (name == "report") {
                o.reports.report = value;
            } else if (name == "diagram") {
                o.reports.diagram = value;
            } else if (name == "support") {
                o.supports.push_back(parseSupport(value));
            } else if (name == "load") {
                o.loads.push_back(parseLoad(value));
            } else if (name == "hinge") {
                o.hinges.push_back(parseNumber("--hinge", value));
            } else if (name == "at") {
                o.at.push_back(parseNumber("--at", value));
            } else if (name == "self-weight" && value.empty()) {
                o.selfWeight = true;
            } else if (name == "shear-deformation" && value.empty()) {
                o.shearDeformation = true;
            } else if (name == "beams") {
                o.mode = Options::Mode::Beams;
                o.beams = value;
            } else if (name == "lang") {
                if (value != "de" && value != "en")
                    throw UsageError("unknown language '" + std::string(value) + "' (de or en)");
                o.reports.german = value == "de";
            } else {
                throw UsageError("unknown option '" + std::string(arg) + "'");
            }
            continue;
        }
        const auto eq = arg.find('=');
        if (eq == std::string_view::npos)
            throw UsageError("unexpected argument '" + std::string(arg) + "' (values are NAME=VALUE)");
        const std::string_view name = arg.substr(0, eq);
        if (name == "G" || name == "nu") { // only the general beam's shear deformation uses them
            (name == "G" ? o.G : o.nu) = parseNumber(name, arg.substr(eq + 1));
            continue;
        }
        if (!valueIndex(name))
            throw UsageError("unknown value name '" + std::string(name) + "' in '" + std::string(arg) + "'");
        o.defaults.values[*valueIndex(name)] = arg.substr(eq + 1);
    }
    const bool generalBeam = !o.supports.empty() || !o.loads.empty() || !o.hinges.empty();
    if (generalBeam && o.defaults.loadCase)
        throw UsageError("--case and --support, --load or --hinge describe two different beams; give one");
    if (generalBeam && o.mode == Options::Mode::Batch)
        throw UsageError("a batch of general beams is read with --beams FILE (JSON Lines), not --batch");
    if (o.mode == Options::Mode::Beams && o.defaults.loadCase)
        throw UsageError("--beams reads beams given by supports and loads; --case does not apply");
    if (!o.at.empty() && !generalBeam && o.mode != Options::Mode::Beams)
        throw UsageError("--at needs a beam given by --support and --load");
    if (o.mode == Options::Mode::Calculate && !o.defaults.shape)
        throw UsageError("no shape: give --shape SHAPE, or --batch FILE");
    if (o.mode == Options::Mode::Beams && o.format == Format::Text)
        throw UsageError("--beams is written as json or csv, not text");
    if (o.mode == Options::Mode::Batch && o.format == Format::Text)
        throw UsageError("a batch is written as csv or json, not text");
    if (o.mode == Options::Mode::Beams && !o.reports.report.empty())
        throw UsageError("--report draws the sheet of one beam; --beams writes their results");
    if (o.mode == Options::Mode::Beams && !o.reports.diagram.empty())
        throw UsageError("--diagram writes the lines of one beam, not of --beams");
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
