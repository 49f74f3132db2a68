// SPDX-License-Identifier: MIT
#include "cli/Run.h"

#include "cli/Beams.h"
#include "cli/Calculation.h"
#include "sections/Materials.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace kurvex::cli {

namespace {

std::string where(long line, std::string_view column)
{
    std::string s = "line " + std::to_string(line);
    if (!column.empty())
        s += ", column '" + std::string(column) + "'";
    return s + ": ";
}

struct Column {
    std::string name;
    Field field;
};

// What each header cell names, looked up once for the whole batch.
std::vector<Column> readHeader(CsvReader &reader)
{
    std::vector<std::string_view> cells;
    if (!reader.next(cells))
        throw UsageError("the input is empty; a batch starts with a header row");
    std::vector<Column> columns;
    for (std::string_view name : cells) {
        const auto field = fieldByName(name);
        if (!field)
            throw UsageError(where(reader.line(), name) + "unknown column (see --help for the names)");
        for (const Column &c : columns)
            if (c.name == name)
                throw UsageError(where(reader.line(), name) + "the column appears twice");
        columns.push_back({std::string(name), *field});
    }
    return columns;
}

BeamInput beamOptions(const Options &o)
{
    BeamInput b;
    b.row = o.defaults;
    b.supports = o.supports;
    b.hinges = o.hinges;
    b.loads = o.loads;
    b.at = o.at;
    b.selfWeight = o.selfWeight;
    b.shearDeformation = o.shearDeformation;
    b.G = o.G;
    b.nu = o.nu;
    return b;
}

int runBeamsFile(const Options &o, std::FILE *in, std::FILE *out)
{
    const std::string name(o.beams);
    std::FILE *file = name == "-" ? in : std::fopen(name.c_str(), "rb");
    if (!file)
        throw UsageError("cannot read '" + name + "': " + std::strerror(errno));
    struct Closer {
        std::FILE *file, *in;
        ~Closer()
        {
            if (file != in)
                std::fclose(file);
        }
    } closer{file, in};
    Output output(out);
    // A producer streaming beams into standard input sees each result as it comes.
    return runBeams(file, beamOptions(o), o.format.value_or(Format::Json), output, file == in);
}

} // namespace

int runBatch(CsvReader &reader, const RowInput &defaults, Format format, Output &out,
             const ReportOptions *reports)
{
    long rowNumber = 0;
    const std::vector<Column> columns = readHeader(reader);
    writeHeader(format, out);
    std::vector<std::string_view> cells;
    Result result;
    int status = kOk;
    while (reader.next(cells)) {
        if (cells.size() > columns.size())
            throw UsageError(where(reader.line(), {}) + "more cells (" + std::to_string(cells.size()) +
                             ") than columns (" + std::to_string(columns.size()) + ")");
        RowInput row = defaults;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].empty())
                continue; // the default
            try {
                setField(row, columns[i].field, cells[i]);
            } catch (const UsageError &e) {
                throw UsageError(where(reader.line(), columns[i].name) + e.what());
            }
        }
        if (!row.shape)
            throw UsageError(where(reader.line(), "shape") + "no shape in the row and no --shape");
        calculate(row, result);
        if (!result.error.empty())
            status = kRowError;
        writeRow(format, row, result, out);
        if (reports)
            writeReports(*reports, row, result, ++rowNumber);
    }
    return status;
}

std::string helpText(std::string_view version)
{
    std::string h =
        "kurvex-calc " + std::string(version) + R"( - bending of a straight beam, as in the Kurvex window

Usage:
  kurvex-calc --shape SHAPE [--case N] [--precision N] [--material NAME]
              [--format text|csv|json] [NAME=VALUE ...]
  kurvex-calc --batch FILE|- [--precision N] [--material NAME] [--format csv|json]
              [NAME=VALUE ...]
  kurvex-calc --list-profiles [FAMILY]
  kurvex-calc --help | --version

Shapes (number or name; the dimensions each one uses):
)";
    for (const ShapeRow &s : kShapes) {
        std::string dims;
        for (std::size_t i = 0; i < kDimensionCount; ++i)
            if (s.uses[i])
                dims += std::string(dims.empty() ? "" : " ") + kDimensions[i].letter;
        const std::string key = s.key;
        h += "  " + std::string(s.number < 10 ? " " : "") + std::to_string(s.number) + "  " + key +
             std::string(11 - key.size(), ' ') + dims + "\n";
    }
    h += R"(
Load cases (--case; without it only area, mass, I and W):
  1  two supports, point load F at mid-span     2  two supports, even load q
  3  cantilever, point load F at the free end   4  cantilever, even load q

Values (NAME=VALUE, '.' as decimal separator; the window's defaults when not given):
  H h B b s t D d  dimensions, mm        L    span, mm           rho  density, g/cm3
  E     modulus, MPa    q  load, N/m     F    point load, N
  fy    strength for the check, MPa      limit  deflection limit L/limit

--precision N  decimal places of every result, 0 to 308 (default 4); as in the window, a
               result x of the window's eight is rounded only while x·10^N < 1.8e308
               (an area of 2850 mm² up to N = 304), beyond that the row's error
               'Floating point overflow'; utilisations have at least 4 digits
--batch FILE   CSV with a header row; columns are the value names and shape, case,
               precision, material, id. One calculation per row; empty cells take the
               command line's setting or the default. '-' reads standard input.

--profile NAME  a standard section (IPE 200, HE200B, UPE 200, L100x10, RHS200x100x8,
               CHS168.3x8, FL100x10, RD20; also a profile column): sets the shape and its
               dimensions; values given as NAME=VALUE win (listed in overridden). Adds
               A_r I_r W_r, the section with its radii, and the formulas' difference %;
               e, W_top, W_bottom, the stresses and the check then use that section, and
               deflection_r is the deflection with I_r. Without --material, E= or rho=
               the section is steel S235 (its fy only when limit= asks for a check).
               --profile and --shape (or a shape column) together are a usage error.
--report FILE.pdf  a calculation sheet (one A4 page); in a batch a folder, one sheet
               per row named by id or row number
--lang de|en   the sheet's language (default: the window's start language)
--diagram FILE.csv  x, V, M, w at 101 points along the beam (needs --case); x = 0 at
               the left end as drawn (a cantilever's free end, its clamp at x = L), M
               positive where the beam sags, w positive downwards (also on the sheet)

Output: area mass I W deflection moment stress strain (the window's texts), e W_top
W_bottom stress_top stress_bottom stress_max, and with a check utilisation
deflection_limit deflection_utilisation verdict (ok or fails); error; then profile
material A_r A_r_diff I_r I_r_diff W_r W_r_diff deflection_r check_geometry
(catalogue or formulas) overridden warning (deflection over L/10, or strain over
fy/E). CSV has every column, JSON every key (null where it does not apply).
The check: characteristic bending stress against the given strength and the
deflection against L/limit; no partial factors, no self-weight unless given as q,
no shear, lateral-torsional or local buckling check; timber: f_m,k without k_mod.
A section that cannot exist (d > D, 2·s > H, ...) is the row's error.
Exit status: 0 all rows calculated, 1 a row has an error, 2 a usage error.

Materials (--material NAME or a material column; fill rho, E and fy unless given):
)";
    const std::string indent(17, ' ');
    for (const Material &m : materials()) {
        h += "  " + m.key + std::string(m.key.size() < 15 ? 15 - m.key.size() : 1, ' ') + m.name + ": rho " +
             m.rho + ", E " + m.E + ", fy " + m.fy + "\n";
        // The source, wrapped at word ends to stay within 88 columns.
        std::string line = indent;
        std::size_t at = 0;
        while (at < m.source.size()) {
            const std::size_t end = std::min(m.source.find(' ', at), m.source.size());
            const std::string_view word(m.source.data() + at, end - at);
            if (line.size() > indent.size() && line.size() + 1 + word.size() > 88) {
                h += line + "\n";
                line = indent;
            }
            if (line.size() > indent.size())
                line += ' ';
            line += word;
            at = end + 1;
        }
        h += line + "\n";
    }
    h += "\nSee kurvex-calc(1).\n";
    return h;
}

int run(std::span<char *const> args, std::string_view version, std::FILE *in, std::FILE *out, std::FILE *err)
{
    try {
        const Options o = parseOptions(args);
        switch (o.mode) {
        case Options::Mode::Help:
            std::fputs(helpText(version).c_str(), out);
            return kOk;
        case Options::Mode::Version:
            std::fprintf(out, "%.*s\n", static_cast<int>(version.size()), version.data());
            return kOk;
        case Options::Mode::ListProfiles:
            std::fputs(listProfiles(o.family).c_str(), out);
            return kOk;
        case Options::Mode::Calculate: {
            const BeamInput beam = beamOptions(o);
            if (isGeneralBeam(beam)) {
                BeamResult result;
                solveBeam(beam, result);
                Output output(out);
                const Format format = o.format.value_or(Format::Text);
                writeBeamHeader(format, output);
                writeBeam(format, beam, result, output);
                if (!o.reports.diagram.empty() && result.solution)
                    writeFile(std::string(o.reports.diagram),
                              beamDiagramCsv(*result.solution, o.defaults.precision));
                ReportOptions reports = o.reports;
                reports.version = version;
                writeBeamReport(reports, beam, result);
                return result.error.empty() ? kOk : kRowError;
            }
            Result result;
            calculate(o.defaults, result);
            Output output(out);
            const Format format = o.format.value_or(Format::Text);
            writeHeader(format, output);
            writeRow(format, o.defaults, result, output);
            ReportOptions reports = o.reports;
            reports.version = version;
            writeReports(reports, o.defaults, result, 0);
            return result.error.empty() ? kOk : kRowError;
        }
        case Options::Mode::Batch:
            break;
        case Options::Mode::Beams:
            return runBeamsFile(o, in, out);
        }
        std::FILE *file = in;
        const std::string name(o.batch);
        if (name != "-") {
            file = std::fopen(name.c_str(), "rb");
            if (!file)
                throw UsageError("cannot read '" + name + "': " + std::strerror(errno));
        }
        const std::string label = name == "-" ? "standard input" : name;
        // Closes the file however the batch ends.
        struct Closer {
            std::FILE *file, *in;
            ~Closer()
            {
                if (file != in)
                    std::fclose(file);
            }
        } closer{file, in};
        int status;
        try {
            CsvReader reader(file);
            Output output(out);
            ReportOptions reports = o.reports;
            reports.version = version;
            status = runBatch(reader, o.defaults, o.format.value_or(Format::Csv), output, &reports);
        } catch (const CsvError &e) {
            throw UsageError(label + ": line " + std::to_string(e.line()) + ": " + e.what());
        } catch (const std::system_error &e) {
            throw UsageError("cannot read '" + label + "': " + e.code().message());
        } catch (const UsageError &e) {
            throw UsageError(label + ": " + e.what());
        }
        return status;
    } catch (const UsageError &e) {
        std::fprintf(err, "kurvex-calc: %s\nTry 'kurvex-calc --help'.\n", e.what());
        return kUsage;
    }
}

} // namespace kurvex::cli
