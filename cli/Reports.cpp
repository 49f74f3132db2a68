// SPDX-License-Identifier: MIT
#include "cli/Reports.h"

#include "calc/BeamLines.h"
#include "cli/SheetBuilder.h"
#include "platform/NumberText.h"
#ifdef KURVEX_WITH_SHEET
#include "cli/SheetLoader.h"
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace kurvex::cli {

namespace {

// The date printed on a sheet, in the local time zone; the 16 bytes hold the ten characters of
// YYYY-MM-DD and the terminator.
std::string today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

// Writes `text` to `path` through a temporary file in the same folder, then renames it.
void writeAtomically(const std::string &path, const std::string &text)
{
    // The temporary file sits in the target's own folder, so the final rename stays within one
    // file system; a bare name such as "sheet.pdf" has an empty parent and uses ".", giving
    // "./.sheet.pdf.XXXXXX".
    const std::filesystem::path target(path);
    std::string tmp = (target.parent_path().empty() ? std::string(".") : target.parent_path().string()) +
                      "/." + target.filename().string() + ".XXXXXX";
    // mkstemp replaces the six X in place, which is why `tmp` is a mutable string, and creates the
    // file only if that name is new.
    const int fd = mkstemp(tmp.data());
    if (fd < 0)
        throw UsageError("cannot write '" + path + "': " + std::strerror(errno));
    // If fdopen fails, the descriptor is still open and is closed below; otherwise fclose closes
    // it.
    std::FILE *f = fdopen(fd, "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose is evaluated before `ok`, so the stream is closed even when the write came up short;
    // either failure leaves `ok` false.
    ok = f && std::fclose(f) == 0 && ok;
    if (!f)
        close(fd);
    // errno is saved now because rename and remove can overwrite it; it is the cause reported when
    // the write or close failed.
    const int saved = errno;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        // When writing succeeded, the failure was the rename, so errno from that call is the one
        // to report.
        const int why = ok ? errno : saved;
        // The temporary is removed on every failure, so a failed write leaves neither a partial
        // target nor a stray hidden file.
        std::remove(tmp.c_str());
        throw UsageError("cannot write '" + path + "': " + std::strerror(why));
    }
}

// A file name from a row's id: letters, digits and -_.+ kept, the rest '_'.
std::string sheetName(const RowInput &in, long row)
{
    // For example, the id "Beam 1/a" becomes "Beam_1_a.pdf"; each byte is tested on its own.
    std::string name;
    if (in.id)
        for (char c : *in.id)
            name += std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_.+", c) ? c : '_';
    // A row without an id, or with an id that yields only dots (such as ".."), is named by its
    // number instead: row 7 gives "row7.pdf".
    if (name.empty() || name.find_first_not_of('.') == std::string::npos)
        name = "row" + std::to_string(row);
    return name + ".pdf";
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool isFolder(std::string_view path)
{
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(path), ec);
}

} // namespace

// The same temporary-file-and-rename write, for callers outside this file.
void writeFile(const std::string &path, const std::string &text)
{
    writeAtomically(path, text);
}

bool sheetsAvailable()
{
#ifdef KURVEX_WITH_SHEET
    // Decided at build time by KURVEX_WITH_SHEET.
    return true;
#else
    return false;
#endif
}

// The checks run in order and throw at the first problem, before any result is written.
void checkReports(const ReportOptions &o, bool batch, const RowInput &defaults)
{
    // Without the sheet renderer, any --report is refused here, even in a batch.
    if (!o.report.empty() && !sheetsAvailable())
        throw UsageError("this kurvex-calc was built without the calculation sheet (--report needs Qt)");
    // In a batch the report path must already be a folder; one file per row goes inside it.
    if (batch && !o.report.empty() && !isFolder(o.report))
        throw UsageError("--report in a batch names a folder for one sheet per row; '" +
                         std::string(o.report) + "' is not one");
    // For one calculation the reverse holds: the report is a file, and an existing folder of that
    // name is refused.
    if (!batch && !o.report.empty() && isFolder(o.report))
        throw UsageError("--report '" + std::string(o.report) +
                         "' is a folder; give a file name such as sheet.pdf");
    // A file that cannot be written is found before anything is calculated or printed.
    for (std::string_view file : {batch ? std::string_view() : o.report, o.diagram}) {
        // In a batch the report is a folder, checked further down, so this loop sees only the
        // diagram there; an option not given is an empty view and is skipped.
        if (file.empty())
            continue;
        // A path without a folder part, such as "sheet.pdf", is checked against the current folder
        // ".".
        const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        const std::string dir = folder.empty() ? "." : folder.string();
        if (!isFolder(dir))
            throw UsageError("cannot write '" + std::string(file) + "': '" + dir + "' is not a folder");
        // access tests write permission on the folder, where the file (or its temporary) will be
        // created.
        if (access(dir.c_str(), W_OK) != 0)
            throw UsageError("cannot write '" + std::string(file) + "': " + std::strerror(errno));
    }
    // The batch folder itself must be writable, since each row's sheet is created inside it.
    if (batch && !o.report.empty() && access(std::string(o.report).c_str(), W_OK) != 0)
        throw UsageError("cannot write sheets into '" + std::string(o.report) + "': " + std::strerror(errno));
    if (!o.diagram.empty() && batch)
        throw UsageError("--diagram writes the lines of one calculation, not of a batch");
    // The diagram needs a load case; without --case there are no beam lines to sample.
    if (!o.diagram.empty() && !defaults.loadCase)
        throw UsageError("--diagram needs a load case (--case 1-4)");
}

// The diagram is built in memory, header first, then one line per sampled point.
std::string diagramCsv(const BeamLoad &load, int precision)
{
    // Plain decimal text ("6.7456e-05"), never the "E-5" of the result texts; to_chars
    // ignores the locale. At least six significant digits, more when --precision asks.
    const int digits = std::max(precision, 6);
    auto number = [&](double v) {
        // The buffer is large enough for a double written to the widest precision the options
        // allow; to_chars reports an error instead of overrunning it.
        char buf[400];
        const auto [end, ec] =
            std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0 : v, std::chars_format::general, digits);
        if (ec != std::errc())
            throw UsageError("no diagram: a value cannot be written");
        return std::string(buf, end);
    };
    std::string csv = "x,V,M,w\n";
    // Sampled at 101 points along the beam.
    for (const BeamPoint &p : beamLines(load, 101)) {
        // Checking the sum catches a NaN or infinity in any of the four values, and also a sum of
        // finite values that overflows.
        if (!std::isfinite(p.x + p.V + p.M + p.w))
            throw UsageError("no diagram: its values leave the range of a double");
        csv += number(p.x) + ',' + number(p.V) + ',' + number(p.M) + ',' + number(p.w) + '\n';
    }
    return csv;
}

void writeReports(const ReportOptions &o, const RowInput &in, const Result &r, long row)
{
    // A diagram is written only when the row has a load case; otherwise the option is silently
    // ignored here.
    if (!o.diagram.empty() && in.loadCase) {
        // A failed calculation has no values to draw, so the whole run stops with a usage error,
        // not a row error.
        if (!r.error.empty())
            throw UsageError("no diagram: the calculation failed (" + r.error + ")");
        const profil &p = r.record;
        // The record's span, loads, modulus and moment of inertia are passed in the order BeamLoad
        // takes them.
        writeAtomically(std::string(o.diagram), diagramCsv({in.loadCase, p.laenge, p.punktlast,
                                                            p.streckenlast, p.emodul, p.traegheitsmoment},
                                                           in.precision));
    }
    if (o.report.empty())
        return;
    // --lang wins; without it the sheet uses startsGerman().
    const bool german = o.german.value_or(startsGerman());
    const SheetContent sheet = buildSheet(in, r, r.record, german, today(), std::string(o.version));
    std::string path(o.report);
    // A batch row (row > 0) writes into the report folder: with report "out", row 3 and no id, the
    // path is "out/row3.pdf".
    if (row > 0)
        path = (std::filesystem::path(path) / sheetName(in, row)).string();
#ifdef KURVEX_WITH_SHEET
    writeAtomically(path, renderSheetPdf(sheet));
#else
    // In a build without the sheet, the sheet content is still built, but the run then ends here
    // with a usage error.
    throw UsageError("this kurvex-calc was built without the calculation sheet");
#endif
}

// The sheet for a beam on supports; unlike writeReports, it writes no diagram.
void writeBeamReport(const ReportOptions &o, const BeamInput &in, const BeamResult &r)
{
    if (o.report.empty())
        return;
    const bool german = o.german.value_or(startsGerman());
    // The language is chosen as in writeReports.
    const SheetContent sheet = buildBeamSheet(in, r, german, today(), std::string(o.version));
#ifdef KURVEX_WITH_SHEET
    writeAtomically(std::string(o.report), renderSheetPdf(sheet));
#else
    throw UsageError("this kurvex-calc was built without the calculation sheet");
#endif
}

StandardSection parseProfile(std::string_view name)
{
    // An exact catalogue match is returned as it is.
    if (auto s = findSection(name))
        return std::move(*s);
    std::string near;
    // The suggestions are joined with ", ", for example "IPE 200, IPE 220".
    for (const std::string &n : closestSections(name))
        near += (near.empty() ? "" : ", ") + n;
    throw UsageError("unknown profile '" + std::string(name) + "'; closest: " + near +
                     " (see --list-profiles)");
}

std::string listProfiles(std::string_view family)
{
    std::string out;
    // FL and RD sizes are not a fixed list, so these families are described by their naming
    // pattern instead of listed; both upper and lower case are accepted for these two only.
    if (family.empty() || family == "FL" || family == "fl" || family == "RD" || family == "rd") {
        if (family.empty())
            for (const std::string &f : sectionFamilies())
                out += f + (f == "RD" ? "\n" : " ");
        if (family.empty() || family == "FL" || family == "fl")
            out += "FL<B>x<H>  flat bar of any size, lying flat (B width, H thickness)\n";
        if (family.empty() || family == "RD" || family == "rd")
            out += "RD<D>      round bar of any diameter\n";
        if (family.empty())
            out += "\nkurvex-calc --list-profiles FAMILY lists the sizes of one family.\n";
        return out;
    }
    // Any other family goes to listSections as given; an empty list means that family is unknown.
    const auto list = listSections(family);
    if (list.empty())
        throw UsageError("unknown profile family '" + std::string(family) + "' (see --list-profiles)");
    // One CSV line per size, each dimension written through FloatToStr with '.'.
    out = "name,shape,h,b,tw,tf,r1,r2\n";
    for (const StandardSection &s : list)
        out += s.name + ',' + std::to_string(s.shape()) + ',' + FloatToStr(s.h, '.') + ',' +
               FloatToStr(s.b, '.') + ',' + FloatToStr(s.tw, '.') + ',' + FloatToStr(s.tf, '.') + ',' +
               FloatToStr(s.r1, '.') + ',' + FloatToStr(s.r2, '.') + '\n';
    return out;
}

} // namespace kurvex::cli
