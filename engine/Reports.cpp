// SPDX-License-Identifier: MIT
#include "engine/Reports.h"

#include "calc/BeamLines.h"
#include "engine/Design.h"
#include "engine/Output.h"
#include "engine/SheetBuilder.h"
#include "platform/NumberText.h"
#ifdef KURVEX_WITH_SHEET
#include "engine/SheetLoader.h"
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kurvex::engine {

namespace {

[[noreturn]] void cannotWrite(const std::string &path, int error)
{
    throw UsageError("cannot write '" + path + "': " + std::strerror(error));
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

// Every file kurvex-calc writes goes through here. A regular file (or a new one) is
// replaced at once through a temporary file in its folder, so a reader never sees half
// a sheet; anything else that exists (a device such as /dev/null, a FIFO, a link such as
// /dev/stdout) is written into, because replacing it would destroy it.
void writeFile(const std::string &path, std::string_view text)
{
    struct stat old {};
    const bool exists = ::lstat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        cannotWrite(path, errno);
    if (exists && S_ISDIR(old.st_mode))
        cannotWrite(path, EISDIR);
    if (exists && !S_ISREG(old.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            cannotWrite(path, errno);
        const bool ok = writeAll(fd, text);
        const int why = errno;
        if (::close(fd) != 0 || !ok)
            cannotWrite(path, ok ? errno : why);
        return;
    }
    const std::filesystem::path target(path);
    const std::string folder =
        target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    // The temporary file is created with 0666 less the umask, as the file itself would be.
    std::string tmp;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0; ++attempt) {
        tmp = folder + "/." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
              std::to_string(attempt);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            cannotWrite(path, errno);
    }
    bool ok = writeAll(fd, text);
    if (ok && exists) { // a replaced file keeps its mode and, where allowed, its owner
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // not allowed to give it away: the file stays ours
        }
    }
    ok = ok && ::fsync(fd) == 0;
    const int why = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int error = ok ? errno : why;
        std::remove(tmp.c_str());
        cannotWrite(path, error);
    }
}

// "-", or a name for the very file standard output already writes (/dev/stdout,
// /proc/self/fd/1, the file it is redirected to): written through it, in order, rather
// than through a second opening that would write over it.
bool isStandardOutput(std::string_view path, const Output *out)
{
    if (path == kStandardOutput)
        return true;
    struct stat target {
    }, standard{};
    return out && out->file() && !path.empty() && ::stat(std::string(path).c_str(), &target) == 0 &&
           ::fstat(fileno(out->file()), &standard) == 0 && target.st_dev == standard.st_dev &&
           target.st_ino == standard.st_ino;
}

namespace {

bool isFolder(std::string_view path)
{
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(path), ec);
}

} // namespace

bool sheetsAvailable()
{
#ifdef KURVEX_WITH_SHEET
    return true;
#else
    return false;
#endif
}

void checkReports(const ReportOptions &o, bool batch, const RowInput &defaults)
{
    if (!o.report.empty() && !sheetsAvailable())
        throw UsageError("this kurvex-calc was built without the calculation sheet (--report needs Qt)");
    if (!batch && !o.report.empty() && isFolder(o.report))
        throw UsageError("--report '" + std::string(o.report) +
                         "' is a folder; give a file name such as sheet.pdf");
    if (!o.diagram.empty() && batch)
        throw UsageError("--diagram writes the lines of one calculation, not of a batch");
    if (!o.diagram.empty() && !defaults.loadCase)
        throw UsageError("--diagram needs a load case (--case 1-4)");
    // A file that cannot be written is found before anything is calculated or printed:
    // an existing device, FIFO or link must be writable itself, anything else needs its folder.
    for (std::string_view file : {batch ? std::string_view() : o.report, o.diagram}) {
        if (file.empty() || file == kStandardOutput)
            continue;
        const std::string name(file);
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) { // written into, as writeFile does
            if (::access(name.c_str(), W_OK) != 0)
                cannotWrite(name, errno);
            continue;
        }
        const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        const std::string dir = folder.empty() ? "." : folder.string();
        if (!isFolder(dir))
            throw UsageError("cannot write '" + name + "': '" + dir + "' is not a folder");
        if (::access(dir.c_str(), W_OK) != 0)
            cannotWrite(name, errno);
    }
    if (!batch || o.report.empty())
        return;
    // The folder of a batch's sheets is made when missing; its parent must exist.
    const std::string folder(o.report);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(folder), ec) && !isFolder(folder))
        throw UsageError("--report in a batch names a folder for one sheet per row; '" + folder +
                         "' is not one");
    if (!isFolder(folder) && ::mkdir(folder.c_str(), 0777) != 0)
        throw UsageError("cannot make the folder '" + folder + "' for the sheets: " + std::strerror(errno));
    if (::access(folder.c_str(), W_OK) != 0)
        throw UsageError("cannot write sheets into '" + folder + "': " + std::strerror(errno));
}

bool writesToStandardOutput(const ReportOptions &o)
{
    return isStandardOutput(o.diagram, o.standardOutput) || isStandardOutput(o.report, o.standardOutput);
}

std::string SheetNames::take(const RowInput &in, long row)
{
    // Letters of any script stay; only what a file name cannot hold or would hide it goes.
    std::string name;
    bool leading = true; // leading dots would hide the file
    if (in.id)
        for (char c : *in.id) {
            const auto u = static_cast<unsigned char>(c);
            leading = leading && c == '.';
            name += c == '/' || u < 0x20 || u == 0x7f || leading ? '_' : c;
        }
    if (name.empty())
        name = "row" + std::to_string(row);
    if (name.size() > kMaxName)
        throw UsageError("the id is too long for a sheet's file name (" + std::to_string(name.size()) +
                         " bytes, at most " + std::to_string(kMaxName) + ")");
    // Two rows never share a sheet: a later one that would land on an earlier one's name
    // gets the first free number.
    std::string file = name + ".pdf";
    for (int n = 2; !taken_.insert(file).second; ++n)
        file = name + "_" + std::to_string(n) + ".pdf";
    return file;
}

std::string diagramCsv(const BeamLoad &load, int precision)
{
    // Plain decimal text ("6.7456e-05"), never the "E-5" of the result texts; to_chars
    // ignores the locale. At least six significant digits, more when --precision asks.
    const int digits = std::max(precision, 6);
    auto number = [&](double v) {
        char buf[400];
        const auto [end, ec] =
            std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0 : v, std::chars_format::general, digits);
        if (ec != std::errc())
            throw UsageError("no diagram: a value cannot be written");
        return std::string(buf, end);
    };
    std::string csv = "x,V,M,w\n";
    for (const BeamPoint &p : beamLines(load, 101)) {
        if (!std::isfinite(p.x + p.V + p.M + p.w))
            throw UsageError("no diagram: its values leave the range of a double");
        csv += number(p.x) + ',' + number(p.V) + ',' + number(p.M) + ',' + number(p.w) + '\n';
    }
    return csv;
}

void deliver(const ReportOptions &o, std::string_view path, std::string_view text)
{
    if (o.standardOutput && isStandardOutput(path, o.standardOutput))
        *o.standardOutput << text;
    else
        writeFile(std::string(path), text);
}

void writeReports(const ReportOptions &o, const RowInput &in, const Result &r, std::string_view sheet)
{
    if (!o.diagram.empty() && in.loadCase) {
        if (!r.error.empty())
            throw UsageError("no diagram: the calculation failed (" + r.error + ")");
        const profil &p = r.record;
        deliver(o, o.diagram,
                diagramCsv({in.loadCase, p.laenge, p.punktlast, p.streckenlast, p.emodul, p.traegheitsmoment},
                           in.precision));
    }
    if (o.report.empty())
        return;
    const bool german = o.german.value_or(startsGerman());
    const SheetContent content = buildSheet(in, r, r.record, german, sheetDate(), std::string(o.version));
    std::string path(o.report);
    if (!sheet.empty())
        path = (std::filesystem::path(path) / sheet).string();
#ifdef KURVEX_WITH_SHEET
    if (sheet.empty())
        deliver(o, path, renderSheetPdf(content));
    else // a batch's sheet is a file in its folder, whatever standard output is
        writeFile(path, renderSheetPdf(content));
#else
    throw UsageError("this kurvex-calc was built without the calculation sheet");
#endif
}

void writeBeamReport(const ReportOptions &o, const BeamInput &in, const BeamResult &r)
{
    if (o.report.empty())
        return;
    const bool german = o.german.value_or(startsGerman());
    const SheetContent sheet = buildBeamSheet(in, r, german, sheetDate(), std::string(o.version));
#ifdef KURVEX_WITH_SHEET
    deliver(o, o.report, renderSheetPdf(sheet));
#else
    throw UsageError("this kurvex-calc was built without the calculation sheet");
#endif
}

StandardSection parseProfile(std::string_view name)
{
    if (auto s = findSection(name))
        return std::move(*s);
    std::string near;
    for (const std::string &n : closestSections(name))
        near += (near.empty() ? "" : ", ") + n;
    throw UsageError("unknown profile '" + std::string(name) + "'; closest: " + near +
                     " (see --list-profiles)");
}

std::string listProfiles(std::string_view family)
{
    std::string out;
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
    const auto list = listSections(family);
    if (list.empty())
        throw UsageError("unknown profile family '" + std::string(family) + "' (see --list-profiles)");
    // With the design properties to six significant digits, empty where the family has none.
    out = "name,shape,h,b,tw,tf,r1,r2,W_pl,I_z,I_t,I_w,A_v\n";
    for (const StandardSection &s : list) {
        out += s.name + ',' + std::to_string(s.shape()) + ',' + FloatToStr(s.h, '.') + ',' +
               FloatToStr(s.b, '.') + ',' + FloatToStr(s.tw, '.') + ',' + FloatToStr(s.tf, '.') + ',' +
               FloatToStr(s.r1, '.') + ',' + FloatToStr(s.r2, '.');
        for (const SectionDesignValue &v : sectionDesignValues(s)) {
            out += ',';
            if (v.value.value) {
                char six[32];
                std::snprintf(six, sizeof six, "%.6g", *v.value.value);
                out += FloatToStr(std::strtod(six, nullptr), '.');
            }
        }
        out += '\n';
    }
    return out;
}

} // namespace kurvex::engine
