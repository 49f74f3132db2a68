// SPDX-License-Identifier: MIT
#include "cli/Run.h"

#include "engine/Beams.h"
#include "engine/Calculation.h"
#include "sections/Materials.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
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

// The header text is kept as written for messages; `field` is what setField fills for that column.
struct Column {
    std::string name;
    // Filled from fieldByName, either directly or through the case-insensitive lookup.
    Field field;
};

// Equal length and equal letters apart from case; the four-iterator std::equal returns false on
// different lengths. Each char goes through unsigned char because tolower is undefined for
// negative values.
bool sameLetters(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A header cell's column, in any case as long as that names one column: "Shape", "RHO"
// and "FY" do, but "H" and "h" stay two dimensions.
std::optional<Field> headerField(std::string_view name)
{
    // An exact name wins first, so "H" and "h" each find their own dimension and never reach the
    // case-insensitive search.
    if (auto field = fieldByName(name))
        return field;
    // Otherwise every known key is compared without case, and the matches are counted.
    std::optional<Field> found;
    int matches = 0;
    auto consider = [&](std::string_view known) {
        if (sameLetters(name, known)) {
            found = fieldByName(known);
            ++matches;
        }
    };
    for (std::string_view key : {"shape", "case", "precision", "material", "id", "profile"})
        consider(key);
    for (const ValueRow &v : kValues)
        consider(v.name);
    // Only a single match is accepted; two or more leave the name unknown, so the column is
    // rejected instead of guessed.
    return matches == 1 ? found : std::nullopt;
}

// What each header cell names, looked up once for the whole batch. A last empty cell
// (spreadsheets end every line with a comma) names nothing.
std::vector<Column> readHeader(CsvReader &reader, std::size_t &cellCount)
{
    std::vector<std::string_view> cells;
    if (!reader.next(cells))
        throw UsageError("the input is empty; a batch starts with a header row");
    // The cell count is taken before the trailing empty cell is dropped: "H,B,L," gives a
    // cellCount of 4 and three columns, and readRow accepts rows of either length.
    cellCount = cells.size();
    // A header that is a single empty cell keeps it, and that cell then fails as an unknown
    // column.
    if (cells.size() > 1 && cells.back().empty())
        cells.pop_back();
    std::vector<Column> columns;
    for (std::string_view name : cells) {
        const auto field = headerField(name);
        // A header such as "H;B;L" reads as one unknown cell, so the semicolon gets its own hint.
        if (!field && name.find(';') != std::string_view::npos)
            throw UsageError(where(reader.line(), name) +
                             "unknown column; the header looks separated by semicolons: use commas");
        if (!field) {
            // closestInput gives a near name to suggest, or an empty view, which falls back to
            // pointing at --help.
            const std::string_view close = closestInput(name);
            throw UsageError(where(reader.line(), name) + "unknown column" +
                             (close.empty() ? std::string(" (see --help for the names)")
                                            : "; did you mean " + std::string(close) + "?"));
        }
        // Duplicates are compared by field, not by text, so "fy" and "FY" in one header are caught
        // as the same column.
        for (const Column &c : columns)
            if (c.field.kind == field->kind && c.field.value == field->value)
                throw UsageError(where(reader.line(), name) + "the column appears twice");
        // The order of `columns` is the order of the cells; readRow pairs them by index.
        columns.push_back({std::string(name), *field});
    }
    return columns;
}

// A row that could not be calculated: nothing but the error.
void rowError(Result &result, std::string error)
{
    // The strings are emptied but the vectors keep their sizes, so writeRow still writes every
    // column, with empty cells.
    for (std::string &t : result.texts)
        t.clear();
    for (std::string &t : result.more)
        t.clear();
    result.verdict = {};
    // The error is the only content left in the row.
    result.error = std::move(error);
}

// Reads the next record into `row`; false at the end. A fault of the record or of one of
// its cells becomes the row's error, so that the batch goes on with the next row.
bool readRow(CsvReader &reader, const std::vector<Column> &columns, std::size_t cellCount,
             std::vector<std::string_view> &cells, RowInput &row, std::string &error)
{
    // Cleared for every row, because the caller reuses one string for the whole batch.
    error.clear();
    try {
        if (!reader.next(cells))
            return false;
    } catch (const CsvError &e) {
        // A record the CSV reader rejects is reported as that row's error, and true keeps the
        // batch going.
        error = where(e.line(), {}) + e.what();
        return true;
    }
    // Cells under the last, empty header cell must be empty too.
    if (cells.size() == cellCount && cellCount > columns.size() && !cells.back().empty())
        error = where(reader.line(), {}) + "a value in the last column, which has no name in the header";
    else if (cells.size() != cellCount && cells.size() != columns.size())
        error = where(reader.line(), {}) + std::to_string(cells.size()) + " cells, but the header has " +
                std::to_string(columns.size()) + (columns.size() == 1 ? " column" : " columns");
    // With a wrong cell count no cell is read; for example, with the header "H,B,L,", the row
    // "1,2" gives "2 cells, but the header has 3 columns".
    if (!error.empty())
        return true;
    // Both accepted counts are at least columns.size(), so cells[i] is in range; any cell past the
    // columns is the empty trailing one.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // An empty cell leaves what `row` already holds from the command line or the defaults.
        if (cells[i].empty())
            continue; // the default
        try {
            // The first bad cell stops the row; its message names the column as written in the
            // header.
            setField(row, columns[i].field, cells[i]);
        } catch (const UsageError &e) {
            error = where(reader.line(), columns[i].name) + e.what();
            return true;
        }
    }
    // Checked after all cells, since a shape column can supply the shape that --shape did not.
    if (!row.shape)
        error = where(reader.line(), "shape") + "no shape in the row and no --shape";
    return true;
}

} // namespace

// The header is read and checked before anything is written, so a bad header produces no output
// rows.
int runBatch(CsvReader &reader, const RowInput &defaults, Format format, Output &out,
             const ReportOptions *reports, bool flushEachRow)
{
    std::size_t cellCount = 0;
    const std::vector<Column> columns = readHeader(reader, cellCount);
    // Written once, before the first row.
    writeHeader(format, out);
    std::vector<std::string_view> cells;
    Result result;
    SheetNames sheets;
    std::string error;
    int status = kOk;
    for (long rowNumber = 1;; ++rowNumber) {
        // Each row starts again from the command line's settings, so a cell in one row never
        // carries into the next.
        RowInput row = defaults;
        if (!readRow(reader, columns, cellCount, cells, row, error))
            break;
        const bool calculated = error.empty();
        if (calculated) {
            // `result` is reused across rows; calculate fills it for this row.
            calculate(row, result);
        } else {
            rowError(result, std::move(error));
            row.profile.reset(); // its catalogue values would be results of a row that has none
        }
        std::string sheet;
        if (calculated && reports && !reports->report.empty()) {
            try {
                // A sheet name is taken only for a row that was read; a failure becomes this row's
                // error and no sheet is written for it.
                sheet = sheets.take(row, rowNumber);
            } catch (const UsageError &e) {
                rowError(result, e.what());
            }
        }
        // Once a row has an error, the batch's status stays kRowError, but the remaining rows are
        // still calculated.
        if (!result.error.empty())
            status = kRowError;
        // The row is written before its sheet.
        writeRow(format, row, result, out);
        if (!sheet.empty())
            writeReports(*reports, row, result, sheet);
        // The push is skipped while the reader still holds buffered input, so rows already read go
        // out together and only a read that may block forces them out.
        if (flushEachRow && !reader.buffered()) // the next read may wait for the writer
            out.push();
    }
    return status;
}

// The usage text: the fixed parts with the shape and material tables built from their data, so
// these lists follow the tables.
std::string helpText(std::string_view version)
{
    std::string h =
        "kurvex-calc " + std::string(version) + R"( - bending of a straight beam, as in the Kurvex window

Usage:
  kurvex-calc --shape SHAPE|--profile NAME [--case N] [--precision N] [--material NAME]
              [--format text|csv|json] [--report FILE.pdf] [--lang de|en]
              [--diagram FILE.csv|-] [NAME=VALUE ...]
  kurvex-calc --batch FILE|- [--shape SHAPE|--profile NAME] [--case N] [--precision N]
              [--material NAME] [--format csv|json] [--report FOLDER] [--lang de|en]
              [NAME=VALUE ...]
  kurvex-calc --shape SHAPE|--profile NAME --support X:TYPE ... [--hinge X ...]
              [--load KIND:... ...] [--self-weight] [--shear-deformation] [--at X ...]
              [--precision N] [--material NAME] [--format text|csv|json]
              [--report FILE.pdf] [--lang de|en] [--diagram FILE.csv|-] [NAME=VALUE ...]
              [--design [--combination 6.10|6.10ab] [--annex EN|DE|UK] [--restraint X|continuous ...]
               [--load-level top|centroid|bottom] [--select FAMILIES]]
  kurvex-calc --beams FILE|- [--shape SHAPE|--profile NAME] [--precision N]
              [--material NAME] [--format json|csv] [--design] [NAME=VALUE ...]
  kurvex-calc --list-profiles [FAMILY]
  kurvex-calc --help | --version

Shapes (number or name; the dimensions each one uses):
)";
    // One line per shape: the number right-aligned in two places, the key padded to 11 columns,
    // then the dimension letters that shape uses.
    for (const ShapeRow &s : kShapes) {
        std::string dims;
        for (std::size_t i = 0; i < kDimensionCount; ++i)
            if (s.uses[i])
                dims += std::string(dims.empty() ? "" : " ") + kDimensions[i].letter;
        const std::string key = s.key;
        h += "  " + std::string(s.number < 10 ? " " : "") + std::to_string(s.number) + "  " + key +
             std::string(11 - key.size(), ' ') + dims;
        // Which letter is which part where the names alone do not tell.
        static constexpr std::array<std::string_view, 6> kParts = {
            "channel open upwards",   "channel open downwards",       "channel open to the side", "",
            "flange s on top, web t", "flange t at the bottom, web s"};
        // Shapes 7 to 12 map to entries 0 to 5 of kParts; an empty entry adds nothing, and a note
        // starts 10 columns after the start of the letters.
        if (s.number >= 7 && !kParts[static_cast<std::size_t>(s.number - 7)].empty())
            h += std::string(10 - dims.size(), ' ') + "(" +
                 std::string(kParts[static_cast<std::size_t>(s.number - 7)]) + ")";
        h += "\n";
    }
    h += R"(
Load cases (--case; without it only area, mass, I and W):
  1  two supports, point load F at mid-span     2  two supports, even load q
  3  cantilever, point load F at the free end   4  cantilever, even load q

Values (NAME=VALUE, '.' as decimal separator; a load case takes the window's defaults
for what is not given, a beam on supports none; what the row does not use is its error):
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
--report FILE.pdf  a calculation sheet (one A4 page, with --design a second with the
               design); in a batch a folder (made when missing), one sheet per row named
               by its id or row number, a number added where two rows would share a name
--lang de|en   the sheet's language (default: the window's start language)
--diagram FILE.csv  x, V, M, w at 101 points along the beam (needs --case); x = 0 at
               the left end as drawn (a cantilever's free end, its clamp at x = L), M
               positive where the beam sags, w positive downwards (also on the sheet);
               '-' (or /dev/stdout, also for --report) writes them to standard output
               instead of the results
               A regular file is replaced whole; a device or a FIFO (/dev/null,
               /dev/stdout) is written into.

Beams on supports (instead of --case): any number of each, x in mm from the left end.
They take no defaults: L, the shape's every dimension (or --profile) and E or --material.
--support X:pin|X:roller|X:fixed|X:spring:K|X:rotspring:KR[:kr=KR][:settle=MM]
               K in N/mm; KR a rotational spring in Nm/rad (rotspring: rotation only;
               kr= on a pin or spring: partly fixed); settle= a settlement in mm
               downwards (not of a rotspring); a roller is a pin
--hinge X      a hinge (no moment there), also over a pin or spring
--load point:X:F | udl:X1:X2:Q | linear:X1:X2:Q1:Q2 | moment:X:M[:left|right]
               N, N/m, Nm; downwards and clockwise positive; a moment at a hinge
               says which side of it it turns
--self-weight  adds rho·g·A over the whole length (g = 9.81 m/s²); needs rho or a
               material
--shear-deformation  adds the shear part of the deflection; needs G=MPa (G > 0) or
               nu= (-1 < nu <= 0.5), not both
--at X         V, M, theta, w at X (both sides where they jump)
--design       the steel design to EN 1990 and EN 1993-1-1 (S235, S355): every load
               names its action, --load udl:0:9000:5000@G, point:2500:15000@Q:B
               (G permanent, Q or Q:A..Q:H imposed, S snow, W wind; JSON "action",
               "category"); self-weight is G. ULS 6.10 with pattern loading span by
               span, the exact envelope of M, V, w with the combination of each
               extreme; the class, M_c_Rd, V_c_Rd, bending and shear, lateral-
               torsional buckling per segment (M_cr by eigenvalue analysis), the
               deflection (characteristic, limit=). Keys: section steel fy fy_rule
               class class_part M_Ed_max x_M_Ed_max M_Ed_min x_M_Ed_min V_Ed x_V_Ed
               M_c_Rd V_c_Rd u_bending u_shear u_bending_shear u_ltb segments (x1 x2
               M_Ed M_cr C1 lambda_LT chi_LT chi_LT_mod M_b_Rd u_ltb) u_deflection
               u_max governing annex gamma_M0 gamma_M1; verdict ok, fails or "not
               covered" (class 4, shear buckling, LTB other than of I and H sections;
               timber, aluminium: not covered yet), which is exit status 1
--combination 6.10|6.10ab  6.10 (default) or the less favourable of 6.10a and 6.10b
--annex EN|DE|UK  the nationally determined parameters (default EN, recommended)
--restraint X|continuous  a lateral restraint of the compression flange at X (mm);
               supports are forks; continuous: held throughout, no LTB
--load-level top|centroid|bottom  where the loads act for M_cr (default top)
--select FAMILIES  IPE or IPE,HEA,...: the lightest section that passes, with
               selected, candidates, next_lighter (next_lighter_u_max,
               next_lighter_governing); none passes: the beam's error
--beams FILE   one JSON object per line (id, shape or profile, dimensions, material, L,
               E, rho, supports [{x, type, k, kr, settle}], hinges [x], loads [{type,
               x or x1 x2, F, q, q1 q2 or M, side, action, category}], self_weight,
               shear_deformation, G, nu, fy, limit, at [x], precision, design,
               combination, annex, restraints [x] or "continuous", load_level,
               select); a bad line, an unknown key at any
               depth, is that beam's error. '-' reads standard input, each beam
               answered as its line comes.
               A beam's results: its section (shape, profile, overridden), E, rho;
               reactions (R upwards positive, M of a clamp or rotational spring
               clockwise), M_max M_min (sagging positive) V_max_abs w_max w_min
               (downwards positive), each with its x, exact (not sampled); the stresses
               at both edges, tension positive, where |M| is largest (and at the
               largest moment of the other sign), governing_edge (top, bottom or both);
               per span the largest |w| and, where supports move (springs,
               settlements), w_relative from the line through its supports, which is
               checked against span/limit (an overhang 2·length/limit, from its
               support's w); at: V, M, theta (four significant digits at least), w on
               both sides (CSV: x:V:M:theta:w left then V:M:theta:w right). A value
               below 1e-12 of the beam's largest of its kind is rounding and written 0.
               --diagram writes x, V, M, theta, w at 201 points plus every jump and
               extreme. A beam that can move is its error.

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
A row that cannot be read (a bad cell, too few or too many cells) is that row's error;
the batch goes on. A UTF-8 byte-order mark, CRLF line ends, header names in any case and
a last empty header cell (as spreadsheets save) are fine.
Exit status: 0 all rows calculated, 1 a row has an error, 2 a usage error, 3 standard
output could not be written.

Materials (--material NAME or a material column; fill rho, E and fy unless given):
)";
    // Each material's source is indented by 17 spaces under its line.
    const std::string indent(17, ' ');
    for (const Material &m : materials()) {
        // The key is padded to 15 columns, with at least one space when it is longer.
        h += "  " + m.key + std::string(m.key.size() < 15 ? 15 - m.key.size() : 1, ' ') + m.name + ": rho " +
             m.rho + ", E " + m.E + ", fy " + m.fy + "\n";
        // The source, wrapped at word ends to stay within 88 columns.
        std::string line = indent;
        // The source is split at single spaces; the 88 columns include the indent.
        std::size_t at = 0;
        while (at < m.source.size()) {
            const std::size_t end = std::min(m.source.find(' ', at), m.source.size());
            const std::string_view word(m.source.data() + at, end - at);
            // A word that would pass column 88 starts a new line, unless the line is still empty:
            // a line already at 85 characters with a three-letter word next reaches 89 and wraps.
            // A word longer than a line is kept whole.
            if (line.size() > indent.size() && line.size() + 1 + word.size() > 88) {
                h += line + "\n";
                line = indent;
            }
            if (line.size() > indent.size())
                line += ' ';
            line += word;
            // This skips the space; after the last word `end` equals the size, so `at` passes it
            // and the loop ends.
            at = end + 1;
        }
        // The last line is always added, even when it is only the indent because the source is
        // empty.
        h += line + "\n";
    }
    h += "\nSee kurvex-calc(1).\n";
    return h;
}

namespace {

// A pipe, socket or terminal: someone may be reading as the rows come.
bool isStream(std::FILE *file)
{
    // Anything that is not a regular file or block device counts, including character devices such
    // as a terminal; if fstat fails, the answer is false.
    struct stat st {};
    return ::fstat(fileno(file), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode);
}

BeamInput beamOptions(const Options &o)
{
    // The beam carries the command line's row settings as its own row.
    BeamInput b = o.beam;
    b.row = o.defaults;
    // Only a single calculation from the command line gets the command-line dialect; the --beams
    // mode keeps the one in o.beam.
    if (o.mode == Options::Mode::Calculate)
        b.dialect = Dialect::CommandLine;
    return b;
}

// The sheets and diagram asked for, with the program's version and where "-" goes.
ReportOptions reportsOf(const Options &o, std::string_view version, Output &output)
{
    ReportOptions reports = o.reports;
    reports.version = version;
    // The Output used for results, so that "-" writes go through the same buffer.
    reports.standardOutput = &output;
    return reports;
}

// One beam given by supports and loads: its results, diagram and sheet.
int runBeam(const Options &o, const BeamInput &beam, std::string_view version, Output &output)
{
    // The beam is solved before anything is written; errors end up in `result`.
    BeamResult result;
    solveBeam(beam, result);
    const ReportOptions reports = reportsOf(o, version, output);
    // When a diagram or sheet goes to standard output, the results table is left out so that it
    // does not mix with them.
    if (!writesToStandardOutput(reports)) {
        const Format format = o.format.value_or(Format::Text);
        writeBeamHeader(format, output, beam.designOptions.on);
        writeBeam(format, beam, result, output);
    }
    // A diagram needs a solution; without one, none is written and the beam's error is in its
    // results.
    if (!o.reports.diagram.empty() && result.solution)
        deliver(reports, o.reports.diagram, beamDiagramCsv(*result.solution, o.defaults.precision));
    writeBeamReport(reports, beam, result);
    // A check not covered has no result to stand on.
    return result.error.empty() && result.verdict != "not covered" ? kOk : kRowError;
}

// Help, version and the profile list only write text; Calculate handles one row or one beam; Batch
// and Beams fall through to reading their input below.
int runOptions(const Options &o, std::string_view version, std::FILE *in, Output &output)
{
    switch (o.mode) {
    case Options::Mode::Help:
        output << helpText(version);
        return kOk;
    case Options::Mode::Version:
        output << version << '\n';
        return kOk;
    case Options::Mode::ListProfiles:
        output << listProfiles(o.family);
        return kOk;
    case Options::Mode::Calculate: {
        // Supports and loads given on the command line make a general beam; otherwise the
        // load-case calculation below runs.
        if (const BeamInput beam = beamOptions(o); isGeneralBeam(beam))
            return runBeam(o, beam, version, output);
        Result result;
        calculate(o.defaults, result);
        const ReportOptions reports = reportsOf(o, version, output);
        // A diagram or sheet on standard output is all that goes there.
        if (!writesToStandardOutput(reports)) {
            const Format format = o.format.value_or(Format::Text);
            writeHeader(format, output);
            writeRow(format, o.defaults, result, output);
        }
        // Sheets and the diagram are written after the results, so a failure to write them comes
        // after the table.
        writeReports(reports, o.defaults, result);
        // A failed calculation is reported through the exit status, not as a usage error.
        return result.error.empty() ? kOk : kRowError;
    }
    case Options::Mode::Batch:
    case Options::Mode::Beams:
        break;
    }
    std::FILE *file = in;
    // The input named by --beams or --batch, depending on the mode.
    const std::string name(o.mode == Options::Mode::Beams ? o.beams : o.batch);
    // The name that stands for standard input reads from `in` instead of opening a file.
    const bool standardInput = name == kStandardOutput;
    // Outlives the file, which the closer below closes first. A file's own buffer is a
    // block of 4 KiB: a batch of a million lines would make 80,000 calls to read it.
    std::unique_ptr<char[]> readBuffer;
    if (!standardInput) {
        file = std::fopen(name.c_str(), "rb");
        if (!file)
            throw UsageError("cannot read '" + name + "': " + std::strerror(errno));
        constexpr std::size_t kReadBuffer = 1 << 18;
        // Left uninitialised; setvbuf must be set before the first read from the stream, which
        // follows only later.
        readBuffer = std::make_unique_for_overwrite<char[]>(kReadBuffer);
        std::setvbuf(file, readBuffer.get(), _IOFBF, kReadBuffer);
    }
    // The name used in every message about this input.
    const std::string label = standardInput ? "standard input" : name;
    // Closes the file however the batch ends.
    struct Closer {
        std::FILE *file, *in;
        ~Closer()
        {
            // `in` was not opened here and is never closed.
            if (file != in)
                std::fclose(file);
        }
    } closer{file, in};
    // Read or write errors while reading beams become usage errors that name the input.
    if (o.mode == Options::Mode::Beams)
        try {
            // A producer streaming beams into standard input sees each result as it comes.
            return runBeams(file, beamOptions(o), o.format.value_or(Format::Json), output,
                            isStream(file) && isStream(output.file()));
        } catch (const std::system_error &e) {
            // The system error's message, such as a read fault, follows the input's name.
            throw UsageError("cannot read '" + label + "': " + e.code().message());
        }
    try {
        // Everything up to the end of the batch runs inside this try, so errors from the header,
        // from reading, and usage errors during the batch all end the run with the input's name in
        // front.
        CsvReader reader(file);
        ReportOptions reports = o.reports;
        reports.version = version;
        // Rows from a pipe may come slowly; whoever reads ours gets each at once. Files
        // keep the large buffer.
        const bool flushEachRow = isStream(file) && isStream(output.file());
        // A batch writes CSV unless --format says otherwise; a single calculation defaults to text
        // and --beams to JSON.
        return runBatch(reader, o.defaults, o.format.value_or(Format::Csv), output, &reports, flushEachRow);
    } catch (const CsvError &e) {
        // A CSV fault the batch did not absorb stops the run, with the line number.
        throw UsageError(label + ": line " + std::to_string(e.line()) + ": " + e.what());
    } catch (const std::system_error &e) {
        throw UsageError("cannot read '" + label + "': " + e.code().message());
    } catch (const UsageError &e) {
        throw UsageError(label + ": " + e.what());
    }
}

} // namespace

// Output is created inside the outer try, so a failed write anywhere, including the final push, is
// caught there.
int run(std::span<char *const> args, std::string_view version, std::FILE *in, std::FILE *out, std::FILE *err)
{
    int status = kOk;
    try {
        Output output(out);
        try {
            status = runOptions(parseOptions(args), version, in, output);
        } catch (const UsageError &e) {
            // Usage errors go to `err`; whatever was already written to the output is kept.
            std::fprintf(err, "kurvex-calc: %s\nTry 'kurvex-calc --help'.\n", e.what());
            status = kUsage;
        }
        // Runs after a usage error too, so that rows written before a batch stopped still reach
        // the file.
        output.push();
    } catch (const OutputError &e) {
        // A reader that has gone (`| head`) wants no more and no message.
        if (e.error() != EPIPE)
            std::fprintf(err, "kurvex-calc: cannot write standard output: %s\n", e.what());
        // A closed pipe (EPIPE) ends the run quietly; other write errors are reported. Both return
        // kOutputError.
        return kOutputError;
    }
    return status;
}

} // namespace kurvex::cli
