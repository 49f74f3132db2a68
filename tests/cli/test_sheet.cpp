// SPDX-License-Identifier: MIT
// The calculation sheet and the files beside it, through the real kurvex-calc: the PDF
// is read back with pdftotext and rendered with pdftoppm (poppler-utils).
#include <QColor>
#include <QImage>

#include "TwoSpanDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The outcome of one kurvex-calc run: the exit code, or -1 when the shell did not end normally,
// and the two output streams read back from files.
struct Ran {
    int status = -1;
    std::string out, err;
};

// Reads a whole file byte for byte; a file that cannot be opened gives an empty string, which
// callers then treat as no output.
std::string slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Wraps a string in single quotes for the POSIX shell, so that a space as in "IPE 200" stays
// inside one argument; each quote within becomes '\'' (close, escaped quote, reopen), so a'b turns
// into 'a'\''b'.
std::string quote(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the built program through the shell, in a fresh temporary folder for each test; every file
// a test writes, the program's sheets included, lives in dir and is removed with it.
class Sheet : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's in place, so the template must be a writable array, not a
        // literal; if the call fails, the test stops before dir is used.
        char tmpl[] = "/tmp/kurvex-sheet-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    // Removes the folder and everything in it, whether the test passed or failed.
    void TearDown() override { fs::remove_all(dir); }

    Ran run(const std::vector<std::string> &args, const std::string &stdinText = {},
            const std::string &env = {})
    {
        // env is put in front unquoted, so it must already be shell words such as
        // LC_ALL=de_DE.UTF-8, which then set that variable for this one command only.
        std::string cmd = env + (env.empty() ? "" : " ") + quote(KURVEX_CALC);
        for (const std::string &a : args)
            cmd += ' ' + quote(a);
        const fs::path in = dir / "stdin", out = dir / "stdout", err = dir / "stderr";
        // Standard input is always a file, empty unless text is given, so the program never waits
        // on the terminal of the test runner.
        std::ofstream(in) << stdinText;
        cmd += " <" + quote(in) + " >" + quote(out) + " 2>" + quote(err);
        Ran r;
        const int raw = std::system(cmd.c_str());
        // std::system returns a wait status; a normal exit gives its code, and anything else gives
        // -1.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        // The stream files are removed after each run, so a listing of dir, as in
        // APathThatCannotBeWrittenIsAUsageErrorAndLeavesNothing, sees only what the program left
        // there.
        fs::remove(in), fs::remove(out), fs::remove(err);
        return r;
    }

    // `page` 0: every page.
    static std::string pdfText(const fs::path &pdf, int page = 0)
    {
        // The text goes to a file beside the PDF and is removed after reading, so dir again holds
        // only the program's own files.
        const fs::path txt = pdf.string() + ".txt";
        // Page 0 reads the whole document; page 2 gives "-f 2 -l 2 ", with 2 as both the first and
        // the last page.
        const std::string pages =
            page ? "-f " + std::to_string(page) + " -l " + std::to_string(page) + ' ' : "";
        const std::string cmd = "pdftotext -enc UTF-8 " + pages + quote(pdf) + ' ' + quote(txt);
        EXPECT_EQ(std::system(cmd.c_str()), 0)
            << "pdftotext (poppler-utils, tools/deps.sh) failed on " << pdf;
        // Lines wrap where the page is full: compare with single spaces.
        std::string t;
        // Each run of spaces, newlines, tabs and form feeds becomes one space, and leading ones
        // are dropped: "Load\n  case" reads "Load case", and the break between two pages is a
        // single space as well.
        for (char c : slurp(txt)) {
            const bool space = c == ' ' || c == '\n' || c == '\f' || c == '\t';
            if (!space)
                t += c;
            else if (!t.empty() && t.back() != ' ')
                t += ' ';
        }
        fs::remove(txt);
        return t;
    }

    // Renders only the first page, at 100 dpi, to one PNG; pdftoppm appends ".png" to the name it
    // is given, which is why that suffix is added when loading. A failed render leaves a null
    // image, which the caller asserts against.
    static QImage render(const fs::path &pdf)
    {
        const fs::path png = pdf.string() + ".render";
        const std::string cmd = "pdftoppm -r 100 -png -singlefile " + quote(pdf) + ' ' + quote(png);
        EXPECT_EQ(std::system(cmd.c_str()), 0) << "pdftoppm failed on " << pdf;
        QImage image(QString::fromStdString(png.string() + ".png"));
        fs::remove(png.string() + ".png");
        return image;
    }

    // Pixels close to a colour, e.g. the verdict's green or red.
    static int pixelsNear(const QImage &image, QColor c)
    {
        // Counts pixels whose colour is near c by the sum of the three channel differences, below
        // 60: against the green (27, 122, 46), a pixel (40, 130, 50) differs by 13 + 8 + 4 = 25
        // and counts. Alpha is ignored.
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
                        std::abs(p.blue() - c.blue()) <
                    60)
                    ++n;
            }
        return n;
    }

    // The test's temporary folder, set in SetUp and removed in TearDown.
    fs::path dir;
};

// The data row of kurvex-calc's CSV output, by column name.
std::vector<std::pair<std::string, std::string>> csvRow(const std::string &out)
{
    // Only the header and the first data row are read; any later rows are ignored.
    std::istringstream lines(out);
    std::string header, row;
    std::getline(lines, header);
    std::getline(lines, row);
    // Splits on every comma, with no quoting; the appended comma makes the last cell count, so
    // "a,,b" gives three cells with an empty one in the middle.
    auto split = [](const std::string &s) {
        std::vector<std::string> cells;
        std::string cell;
        for (char c : s + ',') {
            if (c == ',') {
                cells.push_back(cell);
                cell.clear();
            } else {
                cell += c;
            }
        }
        return cells;
    };
    const auto names = split(header), cells = split(row);
    std::vector<std::pair<std::string, std::string>> result;
    // Pairs names and cells up to the shorter list, so a short row leaves out its trailing
    // columns.
    for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i)
        result.emplace_back(names[i], cells[i]);
    return result;
}

// Returns the value of the first column with that name; a missing column is a non-fatal failure
// and returns "", which callers read as a value not shown.
std::string cell(const std::vector<std::pair<std::string, std::string>> &row, const std::string &name)
{
    for (const auto &[n, v] : row)
        if (n == name)
            return v;
    ADD_FAILURE() << "no column " << name;
    return {};
}

// A number kurvex-calc prints as the sheet writes it: a real minus sign, and in German
// the decimal comma.
std::string onSheet(std::string number, bool german)
{
    // In German every '.' first becomes ','; then a leading '-' becomes the minus sign U+2212, so
    // "-12.5" in German reads "−12,5". A minus anywhere but at the start is left as it is.
    if (german)
        std::replace(number.begin(), number.end(), '.', ',');
    if (!number.empty() && number[0] == '-')
        number = "−" + number.substr(1);
    return number;
}

// One sheet to draw: the arguments for kurvex-calc and the language, "en" or "de", passed to
// --lang.
struct SheetCase {
    const char *name;
    std::vector<std::string> args; // shape, case, values
    const char *lang;
};

// Pairs each CSV column of kurvex-calc with the unit the sheet writes after its value.
const char *const kUnits[8][2] = {{"area", "mm²"},      {"mass", "kg"},   {"I", "mm⁴"},      {"W", "mm³"},
                                  {"deflection", "mm"}, {"moment", "Nm"}, {"stress", "MPa"}, {"strain", "%"}};

// Joins the temporary folder and runner of Sheet with a SheetCase parameter.
class SheetCases : public Sheet, public testing::WithParamInterface<SheetCase> {};

// Every result kurvex-calc prints stands in the sheet after its formula, as "= text unit";
// the inputs, the verdict, the diagram's labelled maxima and the warning are there too.
TEST_P(SheetCases, ShowsWhatKurvexCalcPrints)
{
    const SheetCase &c = GetParam();
    const fs::path pdf = dir / "sheet.pdf";
    std::vector<std::string> args = c.args;
    // With csv, standard output is one header and one row for csvRow; the sheet is written in the
    // same run, so both come from one calculation.
    args.insert(args.end(), {"--format", "csv", "--report", pdf.string(), "--lang", c.lang});
    const Ran r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto row = csvRow(r.out);
    const std::string text = pdfText(pdf);
    const bool german = std::string(c.lang) == "de";

    // Each result column that has a value must appear as "= value unit"; a column left empty in
    // the CSV is skipped.
    for (const auto &[key, unit] : kUnits) {
        const std::string shown = cell(row, key);
        if (shown.empty())
            continue;
        EXPECT_NE(text.find("= " + onSheet(shown, german) + " " + unit), std::string::npos)
            << key << " = " << shown << "\n"
            << text;
    }
    for (const std::string &a : c.args) {
        // Arguments of the form X=value, with X one of H, h, B, b, s, t, D, d, are dimensions:
        // "s=8.5" must appear in German as "8,5 mm". A size above 2 skips a bare "X=".
        if (a.size() > 2 && a[1] == '=' && std::string("HhBbstDd").find(a[0]) != std::string::npos) {
            EXPECT_NE(text.find(onSheet(a.substr(2), german) + " mm"), std::string::npos) << a;
        }
    }

    // The window's moment is a size; the line's extreme carries its sign: a cantilever hogs.
    const std::string moment = cell(row, "moment"), deflection = cell(row, "deflection");
    // Load cases 3 and 4 are the cantilevers. Their moment, printed as a size, is labelled as the
    // minimum with a minus sign: a moment of "12.5" in case 3 is looked for as "M min = −12.5 Nm".
    const bool cantilever = cell(row, "case") == "3" || cell(row, "case") == "4";
    if (!moment.empty()) {
        const std::string mark = cantilever ? "M min = " + onSheet("-" + moment, german) + " Nm"
                                            : "M max = " + onSheet(moment, german) + " Nm";
        EXPECT_NE(text.find(mark), std::string::npos) << mark << "\n" << text;
        // f max is checked only where a moment is printed, so a section without a load needs
        // neither line.
        EXPECT_NE(text.find("f max = " + onSheet(deflection, german) + " mm"), std::string::npos) << text;
    }
    // The window's start-up warning as a sheet says it, and a load case by its name.
    EXPECT_NE(text.find(german ? "Näherungswerte: linear-elastische Balkentheorie, kleine Verformungen."
                               : "Approximate values: linear elastic beam theory, small deflections."),
              std::string::npos);
    // Wordings that must not appear on the sheet in either language.
    for (const char *never : {"round about", "ungefähren Wert", "Loading Case"})
        EXPECT_EQ(text.find(never), std::string::npos) << never;
    // A load case is named by its number and a colon, for example "Load case 2:" or "Lastfall 2:".
    if (const std::string loadCase = cell(row, "case"); !loadCase.empty()) {
        EXPECT_NE(text.find((german ? "Lastfall " : "Load case ") + loadCase + ":"), std::string::npos)
            << text;
    }

    const std::string verdict = cell(row, "verdict");
    const QImage page = render(pdf);
    ASSERT_FALSE(page.isNull());
    // A4 is 210 by 297 mm; the rendered width over height must be within 0.01 of about 0.707.
    EXPECT_NEAR(page.width() / double(page.height()), 210.0 / 297.0, 0.01); // A4
    const int green = pixelsNear(page, QColor(0x1b, 0x7a, 0x2e)),
              red = pixelsNear(page, QColor(0xb3, 0x1b, 0x1b));
    // Without a check there is no verdict cell, and the sheet must then have no verdict line.
    if (verdict.empty()) {
        EXPECT_EQ(text.find(german ? "Ergebnis:" : "Verdict:"), std::string::npos);
    } else {
        const std::string said =
            german ? (verdict == "ok" ? "Ergebnis: Nachweis erfüllt" : "Ergebnis: Nachweis nicht erfüllt")
                   : "Verdict: " + verdict;
        EXPECT_NE(text.find(said), std::string::npos) << text;
        // The pictures have both colours too; the verdict box outweighs them.
        const int own = verdict == "ok" ? green : red, other = verdict == "ok" ? red : green;
        // The diagrams use both colours too, so the verdict box is told apart by quantity: over
        // 400 pixels of its own colour, and more than twice as many as of the other.
        EXPECT_GT(own, 400) << "the verdict box in its colour";
        EXPECT_GT(own, 2 * other) << green << " green, " << red << " red";
    }
}

// Both languages, sections with and without a check, the cantilever cases 3 and 4, several
// --precision values, and one section with no load case at all.
const SheetCase kSheetCases[] = {
    {"IBeamChecksOk",
     {"--shape", "i", "--case", "1", "B=100", "H=200", "s=8.5", "t=5.6", "E=210000", "L=4000", "F=5000",
      "fy=235", "limit=300"},
     "en"},
    {"AngleFailsGerman",
     {"--shape", "angle", "--case", "2", "--precision", "3", "B=60", "H=60", "s=6", "L=2500", "q=2000",
      "E=70000", "fy=160", "limit=250"},
     "de"},
    {"THeadCantilever",
     {"--shape", "t-head", "--case", "3", "--precision", "6", "B=90", "H=70", "s=7", "t=9"},
     "en"},
    {"TubeEvenLoadGerman", {"--shape", "tube", "--case", "4", "--precision", "2", "D=60.3", "d=52.3"}, "de"},
    {"SectionAlone", {"--shape", "rect-tube", "B=50", "b=40", "H=100", "h=90"}, "en"},
};

// Each case's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(Rows, SheetCases, testing::ValuesIn(kSheetCases),
                         [](const testing::TestParamInfo<SheetCase> &info) { return info.param.name; });

TEST_F(Sheet, AStandardSectionShowsItsCatalogueGeometryAndWhatOverridesIt)
{
    const fs::path pdf = dir / "ipe.pdf";
    const Ran r =
        run({"--profile", "IPE 200", "--case", "1", "H=210", "--report", pdf.string(), "--lang", "en"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = pdfText(pdf);
    // The sheet names the profile and each value that is given over its table, here H.
    EXPECT_NE(text.find("Section: IPE 200; given values win over the table: H"), std::string::npos) << text;
    EXPECT_NE(text.find("A_r"), std::string::npos);
    EXPECT_NE(text.find("210 mm"), std::string::npos);
    // The A_r figures are printed on standard output too, where the loop below reads them.
    EXPECT_NE(r.out.find("A_r"), std::string::npos) << r.out;
    // The catalogue values are those of the section as changed, the ones the check used.
    for (const char *key : {"\nA_r ", "\nI_r ", "\nW_r "}) {
        // The key starts with a newline, so only a line that begins with it matches; at + 4 is
        // past "\nA_r", the padding spaces are skipped, and the number runs up to the next space.
        // A line "A_r   2848.4 ..." gives "2848.4", and the sheet must then hold "A_r 2848.4".
        const std::size_t at = r.out.find(key);
        ASSERT_NE(at, std::string::npos) << key << r.out;
        const std::size_t value = r.out.find_first_not_of(' ', at + 4);
        const std::string number = r.out.substr(value, r.out.find(' ', value) - value);
        EXPECT_NE(text.find(std::string(key).substr(1, 3) + " " + number), std::string::npos)
            << key << number << "\n"
            << text;
    }
}

// A value that is not a number: the sheet shows it as given and the fault in place of
// every result.
TEST_F(Sheet, AFaultyValueIsShownAsGiven)
{
    const fs::path pdf = dir / "nan.pdf";
    // Shape "3" is given by number; "8o" is not a number, so the run ends with status 1 and still
    // writes the sheet.
    const Ran r = run({"--shape", "3", "--case", "1", "H=8o", "--report", pdf.string(), "--lang", "en"});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("H 8o mm"), std::string::npos) << text;
    // Once in each of the eight result lines, once as the error.
    int shown = 0;
    // After each hit the search resumes one character past its start, so each occurrence is
    // counted exactly once.
    for (std::size_t at = 0;
         (at = text.find("'8o' is not a valid floating point value.", at)) != std::string::npos; ++at)
        ++shown;
    EXPECT_EQ(shown, 9) << text;
    // With no results, none of the diagram's labels are drawn.
    EXPECT_EQ(text.find("M max"), std::string::npos) << "no lines without results";
}

// Drawing a sheet starts Qt, which takes on the user's locale; the rows after it are
// written exactly as without sheets, '.' and all.
TEST_F(Sheet, SheetsChangeNothingInTheBatchOutput)
{
    // Both runs, with sheets and without, use a German locale; equal output, and the '.' in
    // "1538,3.7973," show that the rows keep '.' either way.
    const std::string batch = "id,shape,case,L,q,F,H\na,5,1,1234.5,,99.9,80.5\nb,7,2,2000,50.25,,60\n"
                              "c,11,3,999.9,,2.5,70\n";
    fs::create_directory(dir / "sheets");
    const Ran with =
        run({"--batch", "-", "--report", (dir / "sheets").string()}, batch, "LC_ALL=de_DE.UTF-8");
    const Ran without = run({"--batch", "-"}, batch, "LC_ALL=de_DE.UTF-8");
    ASSERT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(with.out, without.out);
    EXPECT_NE(with.out.find("1538,3.7973,"), std::string::npos) << with.out;
    // One sheet per row, named by the row's id: row c gives c.pdf.
    EXPECT_TRUE(fs::exists(dir / "sheets" / "c.pdf"));
}

// Without --lang the sheet speaks the language the window starts with.
TEST_F(Sheet, TheDefaultLanguageIsTheWindowsStartLanguage)
{
    // de_DE gives the German heading, while de_CH and the C locale both give the English one.
    const struct {
        const char *env;
        const char *heading;
    } cases[] = {
        {"LC_ALL=de_DE.UTF-8", "Eingaben"}, {"LC_ALL=de_CH.UTF-8", "Inputs"}, {"LC_ALL=C", "Inputs"}};
    for (const auto &c : cases) {
        // Each pass of the loop overwrites the same lang.pdf.
        const fs::path pdf = dir / "lang.pdf";
        ASSERT_EQ(run({"--shape", "3", "--case", "2", "--report", pdf.string()}, {}, c.env).status, 0)
            << c.env;
        EXPECT_NE(pdfText(pdf).find(c.heading), std::string::npos) << c.env;
    }
}

// A profile column picks a row's section; NAME=VALUE cells still win.
TEST_F(Sheet, AProfileColumnInABatch)
{
    // The output has one JSON object per line, in row order, so three getline calls take the three
    // rows.
    const Ran r = run({"--batch", "-", "--format", "json"},
                      "id,profile,case,H\nipe,IPE 200,1,\nflat,FL100x10,,\nhigher,HE200B,2,210\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string ipe, flat, higher;
    std::getline(lines, ipe), std::getline(lines, flat), std::getline(lines, higher);
    // The IPE row is shape 5. Its area and the catalogue's A_r are separate fields with different
    // values, 2724.8 and 2848.4107.
    EXPECT_NE(ipe.find("\"shape\":5"), std::string::npos) << ipe;
    EXPECT_NE(ipe.find("\"area\":2724.8,"), std::string::npos) << ipe;
    EXPECT_NE(ipe.find("\"profile\":\"IPE 200\","), std::string::npos) << ipe;
    EXPECT_NE(ipe.find("\"A_r\":2848.4107,"), std::string::npos) << ipe;
    // An empty case cell leaves the flat bar a section alone: FL100x10 is shape 3, with area 100 ×
    // 10 = 1000. In the third row, H = 210 is given over HE200B's height, so its area is 1620 +
    // 6000 = 7620.
    EXPECT_NE(flat.find("\"shape\":3"), std::string::npos) << flat;
    EXPECT_NE(flat.find("\"area\":1000,"), std::string::npos) << flat;
    // HEB 200 with H = 210: (210 - 2*15)*9 + 2*200*15
    EXPECT_NE(higher.find("\"area\":7620,"), std::string::npos) << higher;
    const Ran bad = run({"--batch", "-"}, "profile\nIPE 210\n");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("line 2, column 'profile': unknown profile 'IPE 210'; closest: IPE 200"),
              std::string::npos)
        << bad.out;
}

// Where rounding a section's own figure faults (precision 308) or a bar is beyond any
// size, the figure is left out: never a crash, never inf or nan.
TEST_F(Sheet, FiguresThatCannotBeShownAreLeftOut)
{
    // A flat bar whose width is 200 nines, about 10^200 mm.
    const std::string huge = "FL" + std::string(200, '9') + "x1";
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--profile", "IPE 200", "--precision", "308", "--case", "1"},
          std::vector<std::string>{"--profile", huge, "--case", "1"}}) {
        std::vector<std::string> withReport = args;
        withReport.insert(withReport.end(), {"--format", "json", "--report", (dir / "x.pdf").string()});
        const Ran r = run(withReport);
        // Status 0 or 1 is accepted; inf, nan and INF must not appear in the JSON output, and the
        // sheet must still be written.
        EXPECT_LE(r.status, 1) << r.err;
        EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("INF"), std::string::npos) << r.out;
        EXPECT_TRUE(fs::exists(dir / "x.pdf"));
    }
}

TEST_F(Sheet, APathThatCannotBeWrittenIsAUsageErrorAndLeavesNothing)
{
    // plain is a file, so plain/s.pdf cannot be created; a missing folder, and dir, which is
    // itself a folder, make three paths where no sheet can be written.
    std::ofstream(dir / "plain") << "x";
    for (const fs::path &bad : {dir / "missing" / "s.pdf", dir / "plain" / "s.pdf", fs::path(dir)}) {
        const Ran r = run({"--shape", "1", "--case", "1", "--report", bad.string()});
        EXPECT_EQ(r.status, 2) << bad;
        // Status 2 with the program's prefix on standard error, and nothing on standard output:
        // the path is refused before any result is printed.
        EXPECT_NE(r.err.find("kurvex-calc: "), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing calculated before the error: " << r.out;
    }
    // A --diagram path in a missing folder is a usage error in the same way.
    const Ran r = run({"--shape", "1", "--case", "1", "--diagram", (dir / "missing" / "d.csv").string()});
    EXPECT_EQ(r.status, 2);
    // Only the file written before stays in the folder: no temporary is left behind.
    ASSERT_EQ(run({"--shape", "1", "--case", "1", "--report", (dir / "ok.pdf").string()}).status, 0);
    // After one good run the folder must hold only ok.pdf and plain; this relies on run and
    // pdfText removing their own files.
    std::vector<std::string> left;
    for (const auto &e : fs::directory_iterator(dir))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"ok.pdf", "plain"}));
}

TEST_F(Sheet, ABatchWritesOneSheetPerRowNamedByIdOrRowNumber)
{
    // The trailing '/' in the report path names the folder.
    const fs::path out = dir / "sheets";
    fs::create_directory(out);
    const Ran r =
        run({"--batch", "-", "--report", out.string() + "/", "--lang", "en"}, "id,shape,case,L,E\n"
                                                                              "first,1,1,1000,\n"
                                                                              ",2,2,2000,\n"
                                                                              "a/b,3,3,500,0\n"
                                                                              "..,profile-less,,,\n");
    // The last row has an unknown shape: that row's error, and no sheet for it.
    EXPECT_EQ(r.status, 1) << r.err;
    // Four data rows give three sheets: first.pdf by its id, row2.pdf for the second data row,
    // whose id is empty, and a_b.pdf, with the '/' of "a/b" replaced.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3);
    EXPECT_TRUE(fs::exists(out / "first.pdf"));
    EXPECT_TRUE(fs::exists(out / "row2.pdf"));
    ASSERT_TRUE(fs::exists(out / "a_b.pdf"));
    // The row with E = 0 still has its sheet, with the fault where its results would be.
    const std::string text = pdfText(out / "a_b.pdf");
    // With E = 0, the division error stands where the results would be, while formulas such as A =
    // B·H are still shown.
    EXPECT_NE(text.find("Floating point division by zero."), std::string::npos) << text;
    EXPECT_NE(text.find("A = B·H"), std::string::npos);
}

// The largest sheet a row can make: a standard section with a value over it, a
// material, a check and a load far beyond small deflections, at six places; and shapes
// without a profile. Each must stay one A4 page with every word on it, none on another.
struct FullSheet {
    // A test name, and the arguments that choose the section and the load.
    const char *name;
    std::vector<std::string> args;
};

// Fifteen sections, each with one value given over its catalogue or dimensions, and a huge F=1e8
// or q=1e9, so that the deflection exceeds L/10; load cases 1 to 4 are spread over them.
const FullSheet kFullSheets[] = {
    {"IPE", {"--profile", "IPE 200", "s=9.5", "--case", "1", "F=1e8"}},
    {"HEA", {"--profile", "HEA 300", "t=9.5", "--case", "2", "q=1e9"}},
    {"HEB", {"--profile", "HE200B", "H=210.5", "--case", "3", "F=1e8"}},
    {"HEM", {"--profile", "HEM 300", "s=39.5", "--case", "4", "q=1e9"}},
    {"UPE", {"--profile", "UPE 200", "s=6.5", "--case", "3", "F=1e8"}},
    {"UPN", {"--profile", "UPN 200", "H=210", "--case", "4", "q=1e9"}},
    {"L", {"--profile", "L100x10", "s=10.5", "--case", "3", "F=1e8"}},
    {"RHS", {"--profile", "RHS200x100x8", "b=84.5", "--case", "2", "q=1e9"}},
    {"SHS", {"--profile", "SHS100x5", "b=90.5", "--case", "1", "F=1e8"}},
    {"CHS", {"--profile", "CHS168.3x8", "d=152.5", "--case", "4", "q=1e9"}},
    {"FL", {"--profile", "FL100x10", "H=10.5", "--case", "3", "F=1e8"}},
    {"RD", {"--profile", "RD20", "D=20.5", "--case", "2", "q=1e9"}},
    {"T", {"--shape", "t", "H=80", "B=80", "s=8", "t=4.5", "--case", "3", "F=1e8"}},
    {"THead", {"--shape", "t-head", "H=70", "B=90", "s=7", "t=9.5", "--case", "4", "q=1e9"}},
    {"U", {"--shape", "u", "H=100", "h=8.5", "B=50", "s=6", "--case", "1", "F=1e8"}},
};

// One word and its box as pdftotext -bbox reports them, in PDF points.
struct Word {
    double x0, y0, x1, y1;
    std::string text;
};

// pages is the page count of the whole document, from pdfinfo; width, height and words belong to
// the one page that was read.
struct PdfPage {
    int pages = 0;
    double width = 0, height = 0;
    std::vector<Word> words;
};

// The words of one page (1 the first).
PdfPage readPdf(const fs::path &pdf, int pageNumber = 1)
{
    PdfPage page;
    const fs::path info = pdf.string() + ".info", html = pdf.string() + ".html";
    // pdfinfo's "Pages: N" line gives the count; without a match, pages stays 0 and the page-count
    // check fails.
    EXPECT_EQ(std::system(("pdfinfo " + quote(pdf) + " >" + quote(info)).c_str()), 0) << "pdfinfo failed";
    std::smatch m;
    const std::string infoText = slurp(info);
    if (std::regex_search(infoText, m, std::regex(R"(Pages:\s+(\d+))")))
        page.pages = std::stoi(m[1]);
    // -f and -l both set to pageNumber limit the -bbox output to that page, so the first <page>
    // element matched below is that page.
    const std::string only = " -f " + std::to_string(pageNumber) + " -l " + std::to_string(pageNumber) + ' ';
    EXPECT_EQ(std::system(("pdftotext -bbox -enc UTF-8" + only + quote(pdf) + ' ' + quote(html)).c_str()), 0);
    const std::string boxes = slurp(html);
    if (std::regex_search(boxes, m, std::regex(R"re(<page width="([\d.]+)" height="([\d.]+)")re")))
        page.width = std::stod(m[1]), page.height = std::stod(m[2]);
    const std::regex word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    // Each <word> element gives four coordinates and its text; the pattern allows negative
    // coordinates, so a word placed off the page is still read and then caught by expectReadable.
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it)
        page.words.push_back(
            {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    fs::remove(info), fs::remove(html);
    return page;
}

// An A4 page of a sheet of `pages`, every word on it and none drawn over another (the
// boxes of neighbouring lines may touch).
void expectReadable(const PdfPage &page, int pages)
{
    // The document must have exactly pages pages; 595.28 by 841.89 points is A4.
    EXPECT_EQ(page.pages, pages);
    EXPECT_NEAR(page.width, 595.28, 0.5);
    EXPECT_NEAR(page.height, 841.89, 0.5);
    // At least 150 words, so a page that lost most of its text fails here; ASSERT stops the
    // function before the loops below.
    ASSERT_GT(page.words.size(), 150u);
    for (const Word &w : page.words) {
        EXPECT_TRUE(w.x0 >= 0 && w.y0 >= 0 && w.x1 <= page.width && w.y1 <= page.height)
            << "'" << w.text << "' at " << w.x0 << "," << w.y0 << " - " << w.x1 << "," << w.y1;
    }
    // Compares every pair, n(n−1)/2 comparisons for n words. Two boxes clash only if they share
    // more than 0.5 pt across and more than 1.5 pt up and down, so words on neighbouring lines
    // whose boxes share 1 pt vertically pass.
    for (std::size_t i = 0; i < page.words.size(); ++i)
        for (std::size_t j = i + 1; j < page.words.size(); ++j) {
            const Word &a = page.words[i], &b = page.words[j];
            const double dx = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
            const double dy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            EXPECT_FALSE(dx > 0.5 && dy > 1.5) << "'" << a.text << "' overlaps '" << b.text << "'";
        }
}

// A readable sheet that is a single page.
void expectOnePageReadable(const PdfPage &page)
{
    expectReadable(page, 1);
}

// Each full sheet in each language.
class FullSheets : public Sheet, public testing::WithParamInterface<std::tuple<FullSheet, const char *>> {};

TEST_P(FullSheets, FitOnePageAndSpeakTheirLanguage)
{
    const auto &[c, lang] = GetParam();
    const bool german = std::string(lang) == "de";
    const fs::path pdf = dir / "full.pdf";
    std::vector<std::string> args = c.args;
    // Added after each case's own arguments: a material, a check with fy and limit, L = 5000 and
    // six places, making the sheet as large as a row can.
    args.insert(args.end(), {"--material", "S235", "fy=235", "limit=300", "L=5000", "--precision", "6",
                             "--format", "csv", "--report", pdf.string(), "--lang", lang});
    const Ran r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto row = csvRow(r.out);
    // Beyond L/10: the sheet has its warning line too (the check fails as well).
    ASSERT_GT(std::stod(cell(row, "deflection")), 500) << r.out;

    expectOnePageReadable(readPdf(pdf));

    const std::string text = pdfText(pdf);
    const std::string deflection = cell(row, "deflection");
    EXPECT_NE(text.find("f max = " + onSheet(deflection, german) + " mm"), std::string::npos) << text;
    const std::string caseNumber = cell(row, "case");
    if (caseNumber == "3" || caseNumber == "4") {
        EXPECT_NE(text.find("M min = −"), std::string::npos) << text;
    }
    // The CSV verdict is "fails" in both languages; only the sheet is translated.
    EXPECT_EQ(cell(row, "verdict"), "fails");
    if (german) {
        EXPECT_NE(text.find("Ergebnis: Nachweis nicht erfüllt"), std::string::npos) << text;
        EXPECT_NE(text.find("Werkstoff: Baustahl S235"), std::string::npos) << text;
        EXPECT_EQ(text.find("fails"), std::string::npos) << text;
        // A point between digits only in names: the profile's and the program's version.
        const std::string version = run({"--version"}).out;
        // The profile as typed less its family: "CHS168.3x8" is "CHS 168.3x8" on the sheet.
        const auto given = std::find(c.args.begin(), c.args.end(), "--profile");
        // A --shape case has no --profile and gets an empty size, which excuses nothing.
        const std::string size =
            given == c.args.end() ? "" : std::regex_replace(given[1], std::regex("^[A-Za-z ]+"), "");
        std::vector<std::string> names;
        // Splits the size and the --version text into whitespace-separated words, each a name that
        // may excuse a decimal point.
        for (const std::string &n : {size, version}) {
            std::istringstream parts(n);
            for (std::string part; parts >> part;)
                names.push_back(part);
        }
        std::istringstream words(text);
        // Each word of the sheet with a digit, a point and a digit must contain a name that itself
        // has such a point, so a name without one, like the "200" of IPE 200, excuses nothing.
        for (std::string w; words >> w;) {
            if (!std::regex_search(w, std::regex(R"(\d\.\d)")))
                continue;
            const bool name = std::any_of(names.begin(), names.end(), [&](const std::string &n) {
                return std::regex_search(n, std::regex(R"(\d\.\d)")) && w.find(n) != std::string::npos;
            });
            EXPECT_TRUE(name) << "a decimal point on a German sheet: " << w;
        }
        // S235's density of 7.85 shown on the German sheet as "7,85 g/cm³".
        EXPECT_NE(text.find(onSheet("7.85", true) + " g/cm³"), std::string::npos) << text;
    } else {
        EXPECT_NE(text.find("Verdict: fails"), std::string::npos) << text;
        EXPECT_NE(text.find("Material: structural steel S235"), std::string::npos) << text;
        EXPECT_NE(text.find("7.85 g/cm³"), std::string::npos) << text;
    }
}

// Fifteen sheets in two languages make 30 tests, named like IPE_de.
INSTANTIATE_TEST_SUITE_P(Families, FullSheets,
                         testing::Combine(testing::ValuesIn(kFullSheets), testing::Values("de", "en")),
                         [](const testing::TestParamInfo<FullSheets::ParamType> &info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

// The formula lines and the edge table give one e: above the bottom edge, the output's.
TEST_F(Sheet, TheCentroidIsMeasuredFromTheBottomEdgeEverywhere)
{
    // Shapes given without dimensions. e is taken as the CSV prints it and looked for on the
    // English sheet, so no conversion with onSheet is needed.
    for (const char *shape : {"u", "u-head", "angle", "t", "t-head"}) {
        SCOPED_TRACE(shape);
        const fs::path pdf = dir / "e.pdf";
        const Ran r = run({"--shape", shape, "--format", "csv", "--report", pdf.string(), "--lang", "en"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string e = cell(csvRow(r.out), "e");
        const std::string text = pdfText(pdf);
        EXPECT_NE(text.find("= " + e + " mm above the bottom edge"), std::string::npos) << e << "\n" << text;
    }
}

TEST_F(Sheet, DiagramCsvHasTheLinesAndTheirMaximaAreThePrintedResults)
{
    const fs::path csv = dir / "lines.csv";
    const Ran r =
        run({"--shape", "h", "--case", "4", "--format", "csv", "--diagram", csv.string(), "L=1500", "q=800"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    // The diagram file's header must be exactly these four column names.
    EXPECT_EQ(line, "x,V,M,w");
    int n = 0;
    // maxM takes the largest |M|; maxW takes the largest w as signed, starting from 0.
    double maxM = 0, maxW = 0, lastX = -1;
    while (std::getline(in, line)) {
        ++n;
        double x, v, m, w;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf", &x, &v, &m, &w), 4) << line;
        maxM = std::max(maxM, std::abs(m));
        maxW = std::max(maxW, w);
        lastX = x;
    }
    // 101 rows, the last one at x = L = 1500.
    EXPECT_EQ(n, 101);
    EXPECT_EQ(lastX, 1500);
    const auto row = csvRow(r.out);
    // Within half a unit of the fourth decimal place of the printed moment and deflection.
    EXPECT_NEAR(maxM, std::stod(cell(row, "moment")), 0.5e-4);
    EXPECT_NEAR(maxW, std::stod(cell(row, "deflection")), 0.5e-4);
}

// A stiff cantilever: tiny deflections are written as plain decimals with their digits
// (never the result texts' "E-7" or a rounded 0), x = 0 at the free end as drawn.
TEST_F(Sheet, DiagramCsvWritesPlainDecimalsFromTheFreeEnd)
{
    const fs::path csv = dir / "lines.csv";
    // Shape 1 with D = 10, load case 3, F = 1 and L = 10: a short, stiff cantilever whose
    // deflections are of the order of 1e-6 mm.
    const Ran r =
        run({"--shape", "1", "--case", "3", "F=1", "L=10", "D=10", "E=210000", "--diagram", csv.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    // For a circle, I = πD⁴/64 = π·10⁴/64 ≈ 490.87 mm⁴, so EI ≈ 1.031e8.
    const double I = 3.14159265358979323846 * 1e4 / 64, EI = 210000 * I;
    int n = 0;
    while (std::getline(in, line)) {
        SCOPED_TRACE(line);
        // No 'E' anywhere on the line, so no number uses exponent notation.
        EXPECT_EQ(line.find('E'), std::string::npos);
        double x, v, m, w;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf", &x, &v, &m, &w), 4);
        // Row n lies at x = 0.1n, so the 101 rows run from 0 to 10 in steps of 0.1 mm.
        EXPECT_DOUBLE_EQ(x, 0.1 * n);
        // The shear is −1 along the whole cantilever, from the single load of 1.
        EXPECT_EQ(v, -1);
        // F·x in N·mm, read in Nm: at x = 10 the moment is −0.01 Nm.
        EXPECT_NEAR(m, -0.001 * x, 1e-12); // hogging, zero at the free end
        // The cantilever deflection F(2L³ − 3L²x + x³)/(6EI) with F = 1 and L = 10: at the free
        // end it is 2000/(6·1.031e8) ≈ 3.23e-6 mm, and at x = 10 it is 0, where the tolerance is 0
        // as well.
        const double expected = (2 * 1000 - 3 * 100 * x + x * x * x) / (6 * EI);
        EXPECT_NEAR(w, expected, 5.01e-6 * std::abs(expected)) << "six significant digits";
        ++n;
    }
    EXPECT_EQ(n, 101);
}

TEST_F(Sheet, UsageErrorsOfTheNewOptions)
{
    struct Bad {
        std::vector<std::string> args;
        const char *says;
    };
    // Each case is a usage error, with status 2 and its message on standard error; /dev/null is
    // not a folder, so it cannot take a batch's sheets.
    const Bad bad[] = {
        {{"--shape", "1", "--diagram", "d.csv"}, "needs a load case"},
        {{"--shape", "1", "--lang", "fr"}, "unknown language"},
        {{"--batch", "-", "--report", "/dev/null"}, "names a folder"},
        {{"--batch", "-", "--diagram", "d.csv"}, "not of a batch"},
        {{"--profile", "IPE 210"}, "closest: IPE 200, IPE 220"},
        {{"--list-profiles", "XYZ"}, "unknown profile family"},
    };
    for (const Bad &b : bad) {
        // The same small CSV goes to every run, so the --batch cases have input to read.
        const Ran r = run(b.args, "shape\n1\n");
        EXPECT_EQ(r.status, 2) << b.says;
        EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
    }
    // The family is matched regardless of case: "hea" lists the HEA profiles, one CSV line each.
    const Ran list = run({"--list-profiles", "hea"});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("HEA 300,5,290,300,8.5,14,27,0"), std::string::npos) << list.out;
}

// Beams given by supports, hinges and loads: the beam drawn with its loads, reactions
// and extremes as the program prints them, on one page in either language.
struct BeamSheet {
    // A beam given by supports, hinges and loads; labels must appear on the sheet, and texts in
    // never must not.
    const char *name;
    std::vector<std::string> args;
    std::vector<std::string> labels; // drawn beside the loads: their sizes
    std::vector<std::string> never;  // a load's value with its sign
};

// Support positions need not come in order: the third beam lists 0, 1600 and then 400.
const BeamSheet kBeamSheets[] = {
    {"continuous",
     {"--profile",
      "IPE 200",
      "--material",
      "S235",
      "L=9000",
      "--support",
      "0:pin",
      "--support",
      "5000:pin",
      "--support",
      "9000:fixed",
      "--hinge",
      "6500",
      "--load",
      "udl:0:9000:6000",
      "--load",
      "point:2500:15000",
      "--load",
      "linear:5000:9000:0:4000",
      "--load",
      "moment:7000:1200",
      "--self-weight",
      "fy=235",
      "limit=300",
      "--at",
      "2500",
      "--at",
      "7000"},
     {"15000 N", "6000 N/m", "0 N/m", "4000 N/m", "1200 Nm"},
     {}},
    // Three spans and an overhang: a settling spring, a partly fixed pin, an upward point
    // load, a trapezoid, moments both ways, self-weight and the shear deformation.
    {"three_spans_and_an_overhang",
     {"--profile",
      "IPE 240",
      "--material",
      "S235",
      "L=14000",
      "--support",
      "0:pin",
      "--support",
      "4000:spring:5000:settle=3",
      "--support",
      "8000:pin",
      "--support",
      "12000:pin:kr=2e6",
      "--load",
      "udl:0:8000:6000",
      "--load",
      "point:2500:-4000",
      "--load",
      "point:10000:12000",
      "--load",
      "linear:8000:14000:2000:5000",
      "--load",
      "moment:6000:3500",
      "--load",
      "moment:13000:-1500",
      "--self-weight",
      "--shear-deformation",
      "nu=0.3",
      "fy=235",
      "limit=300"},
     {"4000 N", "12000 N", "6000 N/m", "2000 N/m", "5000 N/m", "3500 Nm", "1500 Nm", "301.2281 N/m"},
     {"−4000", "−1500"}},
    {"overhang_on_a_spring",
     {"--shape",
      "t",
      "H=80",
      "B=80",
      "s=8",
      "t=4",
      "L=2400",
      "--material",
      "S355",
      "--support",
      "0:spring:150",
      "--support",
      "1600:pin",
      "--support",
      "400:pin",
      "--load",
      "point:2400:-300.5",
      "--load",
      "udl:0:1600:750",
      "limit=250"},
     {"300.5 N", "750 N/m"},
     {"−300"}},
};

class BeamSheets : public Sheet, public testing::WithParamInterface<std::tuple<BeamSheet, const char *>> {};

TEST_P(BeamSheets, DrawTheBeamAndShowItsNumbers)
{
    const auto &[c, lang] = GetParam();
    const bool german = std::string(lang) == "de";
    const fs::path pdf = dir / "beam.pdf";
    std::vector<std::string> args = c.args;
    // The JSON output supplies the reactions, and the largest moment with its position, for
    // comparison.
    args.insert(args.end(), {"--format", "json", "--report", pdf.string(), "--lang", lang});
    const Ran r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    expectOnePageReadable(readPdf(pdf));
    const std::string text = pdfText(pdf);
    for (const std::string &label : c.labels) {
        std::string shown = label;
        // German labels use ',' for '.': "300.5 N" is looked for as "300,5 N".
        if (german)
            std::replace(shown.begin(), shown.end(), '.', ',');
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    }
    for (const std::string &signed_ : c.never) {
        const std::string shown = german ? std::regex_replace(signed_, std::regex(R"(\.)"), ",") : signed_;
        EXPECT_EQ(text.find(shown), std::string::npos) << shown << " in " << text;
    }
    // Every reaction, in the supports' table, and the extremes as the JSON output has them.
    const std::regex reaction(R"re("R":(-?[0-9.]+))re");
    int reactions = 0;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), reaction); it != std::sregex_iterator();
         ++it, ++reactions)
        EXPECT_NE(text.find(" " + onSheet((*it)[1], german) + " "), std::string::npos) << (*it)[1];
    EXPECT_GE(reactions, 3);
    std::smatch m;
    // The first M_max of the output, directly followed by its x_M_max; the sheet shows them as
    // "value Nm at x = position", with "bei" in German.
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"re("M_max":(-?[0-9.]+),"x_M_max":(-?[0-9.]+))re")));
    EXPECT_NE(
        text.find(onSheet(m[1], german) + " Nm " + (german ? "bei" : "at") + " x = " + onSheet(m[2], german)),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(german ? "Verlauf über den Träger" : "Along the beam"), std::string::npos) << text;
    // Each line's largest and smallest labelled on one line: "M max = 25 Nm at x = 10 mm".
    const PdfPage page = readPdf(pdf);
    int labels = 0;
    const std::vector<Word> &w = page.words;
    // A label spans ten words, from its name to "mm": index 1 is max or min, 2 is "=", 6 is "x"
    // and 9 is "mm". All ten must lie within 0.5 pt of the first word's top, so no label wraps.
    for (std::size_t i = 0; i + 9 < w.size(); ++i) {
        if ((w[i + 1].text != "max" && w[i + 1].text != "min") || w[i + 2].text != "=" ||
            w[i + 6].text != "x" || w[i + 9].text != "mm")
            continue;
        ++labels;
        for (std::size_t j = i + 1; j <= i + 9; ++j)
            EXPECT_NEAR(w[j].y0, w[i].y0, 0.5)
                << "'" << w[i].text << " " << w[i + 1].text << "' wraps at '" << w[j].text << "'";
    }
    // Exactly six such labels: the largest and smallest of M, V and w.
    EXPECT_EQ(labels, 6) << "M, V and w: largest and smallest" << text;
    if (german) { // a point between digits only in the program's version
        std::string version = run({"--version"}).out;
        // The trailing newlines of --version are cut, and its points are escaped, so the version
        // is matched literally and removed from the text before the search for a decimal point.
        version.erase(version.find_last_not_of('\n') + 1);
        const std::string rest = std::regex_replace(
            text, std::regex(std::regex_replace(version, std::regex(R"(\.)"), R"(\.)")), "");
        EXPECT_FALSE(std::regex_search(rest, std::regex(R"(\d\.\d)"))) << rest;
    }
}

// More loads, supports and spans than one page holds with the lines: still one page, the
// tables whole, the beam drawn, and a word on where the lines are.
TEST_F(Sheet, ABeamTooLongForItsLinesKeepsOnePage)
{
    // Pins every 5000 from 0 to 25000, six of them, plus a spring with a settlement and a
    // rotational stiffness at 30000: seven supports and six spans.
    std::vector<std::string> args{"--profile", "HEA300", "--material", "S355", "L=30000", "--precision", "6"};
    for (int x = 0; x <= 25000; x += 5000)
        args.insert(args.end(), {"--support", std::to_string(x) + ":pin"});
    args.insert(args.end(), {"--support", "30000:spring:2000:settle=5:kr=1e6"});
    // Ten point loads at 2700·i, each of 1000·i − 5000: i = 1 gives −4000 at 2700, i = 5 gives 0,
    // and i = 10 gives 5000 at 27000, the last load.
    for (int i = 1; i <= 10; ++i)
        args.insert(args.end(),
                    {"--load", "point:" + std::to_string(2700 * i) + ":" + std::to_string(1000 * i - 5000)});
    args.insert(args.end(), {"--load", "udl:0:30000:3000", "--load", "linear:2000:9000:-500:1500", "--load",
                             "moment:12500:4000", "--self-weight", "--hinge", "17000", "fy=355", "limit=250",
                             "--at", "100", "--at", "2000"});
    const fs::path pdf = dir / "long.pdf";
    args.insert(args.end(), {"--report", pdf.string(), "--lang", "en"});
    const Ran r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    expectOnePageReadable(readPdf(pdf));
    // The kr=1e6 of the last support appears as 1000000, and the sixth span runs from 25000 to
    // 30000.
    const std::string text = pdfText(pdf);
    // pdftotext reads a table's columns one after another: each cell is there.
    for (const char *shown : {"self-weight g", " 1000000 ", "span 6 25000 – 30000", "Verdict: ok",
                              "kurvex-calc --diagram FILE.csv writes them"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    // The last load in its table and beside its arrow.
    int shown = 0;
    // " 5000 N " needs a space on both sides, so neither 15000 N nor 5000 N/m matches; the load
    // for i = 10 must appear exactly twice.
    for (std::size_t at = 0; (at = text.find(" 5000 N ", at)) != std::string::npos; ++at)
        ++shown;
    EXPECT_EQ(shown, 2) << "the beam drawn with its loads\n" << text;
}

// Three beams in two languages, named like continuous_de.
INSTANTIATE_TEST_SUITE_P(Beams, BeamSheets,
                         testing::Combine(testing::ValuesIn(kBeamSheets), testing::Values("de", "en")),
                         [](const testing::TestParamInfo<BeamSheets::ParamType> &info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

// With --design the beam's page stays first and the design follows on a second page: every
// check with its clause, the numbers of the record's JSON, the verdict, in either language.
class DesignSheets : public Sheet, public testing::WithParamInterface<const char *> {};

TEST_P(DesignSheets, TheDesignOnASecondPage)
{
    const bool german = std::string(GetParam()) == "de";
    const fs::path pdf = dir / "design.pdf";
    // The arguments come from twoSpanDesign, which is handed the output options.
    std::vector<std::string> args =
        kurvex::test::twoSpanDesign({"--format", "json", "--report", pdf.string(), "--lang", GetParam()});
    const Ran r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // Both pages must be readable, in a document of exactly two pages.
    expectReadable(readPdf(pdf, 1), 2);
    expectReadable(readPdf(pdf, 2), 2);
    // The first page still belongs to the beam, with its lines along the beam.
    EXPECT_NE(pdfText(pdf, 1).find(german ? "Verlauf über den Träger" : "Along the beam"), std::string::npos);
    const std::string text = pdfText(pdf, 2);
    // Each of these clause references must appear on page 2.
    for (const char *clause : {"(EN 1993-1-1 5.5,", "(EN 1993-1-1 6.2.5)", "(EN 1993-1-1 6.2.6)",
                               "(EN 1993-1-1 6.2.8)", "(EN 1993-1-1 6.3.2)", "(EN 1993-1-1 7.2)", "3.1, "})
        EXPECT_NE(text.find(clause), std::string::npos) << clause << " in " << text;
    // Returns the first value of key in the JSON output, written as the sheet writes numbers; a
    // missing key fails the test.
    auto json = [&](const std::string &key) {
        std::smatch m;
        EXPECT_TRUE(std::regex_search(r.out, m, std::regex("\"" + key + "\":(-?[0-9.]+)"))) << key;
        return onSheet(m[1], german);
    };
    EXPECT_NE(text.find("= " + json("M_c_Rd") + " Nm"), std::string::npos) << text;
    EXPECT_NE(text.find("= " + json("V_c_Rd") + " N"), std::string::npos) << text;
    // The first M_cr match in the output belongs to the first segment.
    EXPECT_NE(text.find(json("M_cr")), std::string::npos) << text; // the first segment's
    EXPECT_NE(text.find("u_max = " + json("u_max")), std::string::npos) << text;
    EXPECT_NE(text.find(german ? "Ergebnis: alle Nachweise erfüllt" : "Verdict: ok"), std::string::npos)
        << text;
    EXPECT_NE(text.find(german ? "GZT 6.10, Q:B führend" : "ULS 6.10, Q:B leading"), std::string::npos)
        << text;
}

// Five supports, five actions, ten segments: more than the page holds. Lines may be left
// out (and it says so), never the governing check and the verdict, never a third page.
TEST_F(Sheet, ACrowdedDesignKeepsItsVerdictOnTwoPages)
{
    // Each load carries its action after '@' (G, Q:B, Q:C, S or W); six restraint positions and
    // combination 6.10ab add to what the design page must hold.
    const fs::path pdf = dir / "crowded.pdf";
    std::vector<std::string> args = {
        "--profile",     "HEA 240",   "--material", "S235",          "L=20000",   "--support",
        "1000:pin",      "--support", "6000:pin",   "--support",     "11000:pin", "--support",
        "15500:pin",     "--support", "19000:pin",  "--self-weight", "limit=300", "--design",
        "--combination", "6.10ab",    "--report",   pdf.string(),    "--lang",    "en"};
    for (const char *load : {"udl:0:20000:6000@G", "udl:0:20000:5000@Q:B", "udl:0:20000:2000@S",
                             "point:3000:15000@W", "point:8000:10000@Q:C", "linear:11000:15500:1000:4000@Q:B",
                             "point:17000:8000@G", "udl:0:6000:1000@W"})
        args.insert(args.end(), {"--load", load});
    for (const char *x : {"0", "3000", "8500", "13000", "17000", "20000"})
        args.insert(args.end(), {"--restraint", x});
    const Ran r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // The second page, in a document of exactly two pages.
    expectReadable(readPdf(pdf, 2), 2);
    const std::string text = pdfText(pdf, 2);
    EXPECT_NE(text.find("Governing: "), std::string::npos) << text;
    EXPECT_NE(text.find("Verdict: ok"), std::string::npos) << text;
}

// The two tests are named de and en.
INSTANTIATE_TEST_SUITE_P(Languages, DesignSheets, testing::Values("de", "en"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

} // namespace
