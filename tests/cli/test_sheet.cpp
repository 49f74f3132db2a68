// SPDX-License-Identifier: MIT
// The calculation sheet and the files beside it, through the real kurvex-calc: the PDF
// is read back with pdftotext and rendered with pdftoppm (poppler-utils).
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Ran {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quote(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Sheet : public testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kurvex-sheet-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    Ran run(const std::vector<std::string> &args, const std::string &stdinText = {},
            const std::string &env = {})
    {
        std::string cmd = env + (env.empty() ? "" : " ") + quote(KURVEX_CALC);
        for (const std::string &a : args)
            cmd += ' ' + quote(a);
        const fs::path in = dir / "stdin", out = dir / "stdout", err = dir / "stderr";
        std::ofstream(in) << stdinText;
        cmd += " <" + quote(in) + " >" + quote(out) + " 2>" + quote(err);
        Ran r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        fs::remove(in), fs::remove(out), fs::remove(err);
        return r;
    }

    static std::string pdfText(const fs::path &pdf)
    {
        const fs::path txt = pdf.string() + ".txt";
        const std::string cmd = "pdftotext -enc UTF-8 " + quote(pdf) + ' ' + quote(txt);
        EXPECT_EQ(std::system(cmd.c_str()), 0)
            << "pdftotext (poppler-utils, tools/deps.sh) failed on " << pdf;
        // Lines wrap where the page is full: compare with single spaces.
        std::string t;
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

    fs::path dir;
};

// The data row of kurvex-calc's CSV output, by column name.
std::vector<std::pair<std::string, std::string>> csvRow(const std::string &out)
{
    std::istringstream lines(out);
    std::string header, row;
    std::getline(lines, header);
    std::getline(lines, row);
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
    for (std::size_t i = 0; i < names.size() && i < cells.size(); ++i)
        result.emplace_back(names[i], cells[i]);
    return result;
}

std::string cell(const std::vector<std::pair<std::string, std::string>> &row, const std::string &name)
{
    for (const auto &[n, v] : row)
        if (n == name)
            return v;
    ADD_FAILURE() << "no column " << name;
    return {};
}

struct SheetCase {
    const char *name;
    std::vector<std::string> args; // shape, case, values
    const char *lang;
};

const char *const kUnits[8][2] = {{"area", "mm²"},      {"mass", "kg"},   {"I", "mm⁴"},      {"W", "mm³"},
                                  {"deflection", "mm"}, {"moment", "Nm"}, {"stress", "MPa"}, {"strain", "%"}};

class SheetCases : public Sheet, public testing::WithParamInterface<SheetCase> {};

// Every result kurvex-calc prints stands in the sheet after its formula, as "= text unit";
// the inputs, the verdict, the diagram's labelled maxima and the warning are there too.
TEST_P(SheetCases, ShowsWhatKurvexCalcPrints)
{
    const SheetCase &c = GetParam();
    const fs::path pdf = dir / "sheet.pdf";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--format", "csv", "--report", pdf.string(), "--lang", c.lang});
    const Ran r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto row = csvRow(r.out);
    const std::string text = pdfText(pdf);

    for (const auto &[key, unit] : kUnits) {
        const std::string shown = cell(row, key);
        if (shown.empty())
            continue;
        EXPECT_NE(text.find("= " + shown + " " + unit), std::string::npos) << key << " = " << shown << "\n"
                                                                           << text;
    }
    for (const std::string &a : c.args) {
        if (a.size() > 2 && a[1] == '=' && std::string("HhBbstDd").find(a[0]) != std::string::npos) {
            EXPECT_NE(text.find(a.substr(2) + " mm"), std::string::npos) << a;
        }
    }

    const std::string moment = cell(row, "moment"), deflection = cell(row, "deflection");
    if (!moment.empty()) {
        EXPECT_NE(text.find("M max = " + moment + " Nm"), std::string::npos) << text;
        EXPECT_NE(text.find("f max = " + deflection + " mm"), std::string::npos) << text;
    }
    const bool german = std::string(c.lang) == "de";
    EXPECT_NE(text.find(german ? "Die Berechnungen stellen lediglich einen ungefähren Wert da!"
                               : "The Calculations are round about Values!"),
              std::string::npos);

    const std::string verdict = cell(row, "verdict");
    const QImage page = render(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width() / double(page.height()), 210.0 / 297.0, 0.01); // A4
    const int green = pixelsNear(page, QColor(0x1b, 0x7a, 0x2e)),
              red = pixelsNear(page, QColor(0xb3, 0x1b, 0x1b));
    if (verdict.empty()) {
        EXPECT_EQ(text.find(german ? "Ergebnis:" : "Verdict:"), std::string::npos);
    } else {
        EXPECT_NE(text.find((german ? "Ergebnis: " : "Verdict: ") + verdict), std::string::npos) << text;
        // The pictures have both colours too; the verdict box outweighs them.
        const int own = verdict == "ok" ? green : red, other = verdict == "ok" ? red : green;
        EXPECT_GT(own, 400) << "the verdict box in its colour";
        EXPECT_GT(own, 2 * other) << green << " green, " << red << " red";
    }
}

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

INSTANTIATE_TEST_SUITE_P(Rows, SheetCases, testing::ValuesIn(kSheetCases),
                         [](const testing::TestParamInfo<SheetCase> &info) { return info.param.name; });

TEST_F(Sheet, AStandardSectionShowsItsCatalogueGeometryAndWhatOverridesIt)
{
    const fs::path pdf = dir / "ipe.pdf";
    const Ran r =
        run({"--profile", "IPE 200", "--case", "1", "H=210", "--report", pdf.string(), "--lang", "en"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Section: IPE 200; given values win over the table: H"), std::string::npos) << text;
    EXPECT_NE(text.find("A_r"), std::string::npos);
    EXPECT_NE(text.find("210 mm"), std::string::npos);
    EXPECT_NE(r.out.find("A_r"), std::string::npos) << r.out;
}

// A value that is not a number: the sheet shows it as given and the fault in place of
// every result.
TEST_F(Sheet, AFaultyValueIsShownAsGiven)
{
    const fs::path pdf = dir / "nan.pdf";
    const Ran r = run({"--shape", "3", "--case", "1", "H=8o", "--report", pdf.string(), "--lang", "en"});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("H 8o mm"), std::string::npos) << text;
    // Once in each of the eight result lines, once as the error.
    int shown = 0;
    for (std::size_t at = 0;
         (at = text.find("'8o' is not a valid floating point value.", at)) != std::string::npos; ++at)
        ++shown;
    EXPECT_EQ(shown, 9) << text;
    EXPECT_EQ(text.find("M max"), std::string::npos) << "no lines without results";
}

// Drawing a sheet starts Qt, which takes on the user's locale; the rows after it are
// written exactly as without sheets, '.' and all.
TEST_F(Sheet, SheetsChangeNothingInTheBatchOutput)
{
    const std::string batch = "id,shape,case,L,q,F,H\na,5,1,1234.5,7.5,99.9,80.5\nb,7,2,2000,50.25,10,60\n"
                              "c,11,3,999.9,1,2.5,70\n";
    fs::create_directory(dir / "sheets");
    const Ran with =
        run({"--batch", "-", "--report", (dir / "sheets").string()}, batch, "LC_ALL=de_DE.UTF-8");
    const Ran without = run({"--batch", "-"}, batch, "LC_ALL=de_DE.UTF-8");
    ASSERT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(with.out, without.out);
    EXPECT_NE(with.out.find("1538,3.7973,"), std::string::npos) << with.out;
    EXPECT_TRUE(fs::exists(dir / "sheets" / "c.pdf"));
}

// Without --lang the sheet speaks the language the window starts with.
TEST_F(Sheet, TheDefaultLanguageIsTheWindowsStartLanguage)
{
    const struct {
        const char *env;
        const char *heading;
    } cases[] = {
        {"LC_ALL=de_DE.UTF-8", "Eingaben"}, {"LC_ALL=de_CH.UTF-8", "Inputs"}, {"LC_ALL=C", "Inputs"}};
    for (const auto &c : cases) {
        const fs::path pdf = dir / "lang.pdf";
        ASSERT_EQ(run({"--shape", "3", "--case", "2", "--report", pdf.string()}, {}, c.env).status, 0)
            << c.env;
        EXPECT_NE(pdfText(pdf).find(c.heading), std::string::npos) << c.env;
    }
}

// A profile column picks a row's section; NAME=VALUE cells still win.
TEST_F(Sheet, AProfileColumnInABatch)
{
    const Ran r = run({"--batch", "-", "--format", "json"},
                      "id,profile,case,H\nipe,IPE 200,1,\nflat,FL100x10,,\nhigher,HE200B,2,210\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string ipe, flat, higher;
    std::getline(lines, ipe), std::getline(lines, flat), std::getline(lines, higher);
    EXPECT_NE(ipe.find("\"shape\":5"), std::string::npos) << ipe;
    EXPECT_NE(ipe.find("\"area\":2724.8,"), std::string::npos) << ipe;
    EXPECT_NE(ipe.find("\"profile\":\"IPE 200\",\"A_r\":2848.4107"), std::string::npos) << ipe;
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
    const std::string huge = "FL" + std::string(200, '9') + "x1";
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--profile", "IPE 200", "--precision", "308", "--case", "1"},
          std::vector<std::string>{"--profile", huge, "--case", "1"}}) {
        std::vector<std::string> withReport = args;
        withReport.insert(withReport.end(), {"--format", "json", "--report", (dir / "x.pdf").string()});
        const Ran r = run(withReport);
        EXPECT_LE(r.status, 1) << r.err;
        EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("INF"), std::string::npos) << r.out;
        EXPECT_TRUE(fs::exists(dir / "x.pdf"));
    }
}

TEST_F(Sheet, APathThatCannotBeWrittenIsAUsageErrorAndLeavesNothing)
{
    std::ofstream(dir / "plain") << "x";
    for (const fs::path &bad : {dir / "missing" / "s.pdf", dir / "plain" / "s.pdf", fs::path(dir)}) {
        const Ran r = run({"--shape", "1", "--case", "1", "--report", bad.string()});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("kurvex-calc: "), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing calculated before the error: " << r.out;
    }
    const Ran r = run({"--shape", "1", "--case", "1", "--diagram", (dir / "missing" / "d.csv").string()});
    EXPECT_EQ(r.status, 2);
    // Only the file written before stays in the folder: no temporary is left behind.
    ASSERT_EQ(run({"--shape", "1", "--case", "1", "--report", (dir / "ok.pdf").string()}).status, 0);
    std::vector<std::string> left;
    for (const auto &e : fs::directory_iterator(dir))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"ok.pdf", "plain"}));
}

TEST_F(Sheet, ABatchWritesOneSheetPerRowNamedByIdOrRowNumber)
{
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
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3);
    EXPECT_TRUE(fs::exists(out / "first.pdf"));
    EXPECT_TRUE(fs::exists(out / "row2.pdf"));
    ASSERT_TRUE(fs::exists(out / "a_b.pdf"));
    // The row with E = 0 still has its sheet, with the fault where its results would be.
    const std::string text = pdfText(out / "a_b.pdf");
    EXPECT_NE(text.find("Floating point division by zero."), std::string::npos) << text;
    EXPECT_NE(text.find("A = B·H"), std::string::npos);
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
    EXPECT_EQ(line, "x,V,M,w");
    int n = 0;
    double maxM = 0, maxW = 0, lastX = -1;
    while (std::getline(in, line)) {
        ++n;
        double x, v, m, w;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf", &x, &v, &m, &w), 4) << line;
        maxM = std::max(maxM, std::abs(m));
        maxW = std::max(maxW, w);
        lastX = x;
    }
    EXPECT_EQ(n, 101);
    EXPECT_EQ(lastX, 1500);
    const auto row = csvRow(r.out);
    EXPECT_NEAR(maxM, std::stod(cell(row, "moment")), 0.5e-4);
    EXPECT_NEAR(maxW, std::stod(cell(row, "deflection")), 0.5e-4);
}

TEST_F(Sheet, UsageErrorsOfTheNewOptions)
{
    struct Bad {
        std::vector<std::string> args;
        const char *says;
    };
    const Bad bad[] = {
        {{"--shape", "1", "--diagram", "d.csv"}, "needs a load case"},
        {{"--shape", "1", "--lang", "fr"}, "unknown language"},
        {{"--batch", "-", "--report", "/dev/null"}, "names a folder"},
        {{"--batch", "-", "--diagram", "d.csv"}, "not of a batch"},
        {{"--profile", "IPE 210"}, "closest: IPE 200, IPE 220"},
        {{"--list-profiles", "XYZ"}, "unknown profile family"},
    };
    for (const Bad &b : bad) {
        const Ran r = run(b.args, "shape\n1\n");
        EXPECT_EQ(r.status, 2) << b.says;
        EXPECT_NE(r.err.find(b.says), std::string::npos) << r.err;
    }
    const Ran list = run({"--list-profiles", "hea"});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("HEA 300,5,290,300,8.5,14,27,0"), std::string::npos) << list.out;
}

} // namespace
