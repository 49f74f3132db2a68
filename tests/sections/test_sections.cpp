// SPDX-License-Identifier: MIT
#include "sections/Sections.h"

#include "calc/Profil.h"
#include "calc/Shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace kurvex {
namespace {

// ------------------------------------------------------------------ published figures

// A and I about the strong axis as the makers publish them (cm^2, cm^4), against the
// geometry computed from the table's dimensions with their radii. Sources:
//  IPE, HEA, HEB: ArcelorMittal Sections table (as in gist.github.com/PedroBiel/
//    980d8bc914d8abffca6d); IPE 300's I also on pypi.org/project/steel-sections.
//  UPE 200: amesweb.info/Profiles/UPE-Profile-Parallel-Flange-Channel-Sizes.aspx.
//  L 100x100x10: ArcelorMittal sales programme, equal angles (EN 10056-1).
//  UPN 200: the figures quoted for EN 10365 (A 32.2 cm², I 1910 cm⁴).
//  RHS 200x100x8 and CHS 168.3x8: Corus/Tata Celsius hot-finished tables, EN 10210-2
//    (CHS as in documents.pub/document/chs-design-tables-55844dedf1e1d.html).
struct Published {
    const char *name;
    double A_cm2;
    double I_cm4;
};

const Published kPublished[] = {
    {"IPE 200", 28.48, 1943},      {"IPE 300", 53.81, 8356},    {"HEB 200", 78.08, 5696},
    {"HEA 300", 112.5, 18260},     {"UPE 200", 29.0, 1910},     {"L 100x100x10", 19.2, 177},
    {"RHS 200x100x8", 44.8, 2234}, {"CHS 168.3x8", 40.3, 1300}, {"UPN 200", 32.2, 1910},
};

class PublishedSection : public testing::TestWithParam<Published> {};

TEST_P(PublishedSection, RootRadiusGeometryWithinHalfAPercent)
{
    const Published &p = GetParam();
    const auto section = findSection(p.name);
    ASSERT_TRUE(section) << p.name;
    const CatalogueGeometry g = catalogueGeometry(*section);
    EXPECT_NEAR(g.A / 100, p.A_cm2, 0.005 * p.A_cm2);
    EXPECT_NEAR(g.I / 1e4, p.I_cm4, 0.005 * p.I_cm4);
}

// A test name from a row's section name, e.g. IPE_200.
template <typename Row> std::string sectionTestName(const testing::TestParamInfo<Row> &info)
{
    std::string n;
    for (const char *c = info.param.name; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Makers, PublishedSection, testing::ValuesIn(kPublished), sectionTestName<Published>);

TEST(SlopingFlanges, UpnSectionModulusAsPublished)
{
    const CatalogueGeometry g = catalogueGeometry(*findSection("UPN 200"));
    EXPECT_NEAR(g.W / 1e3, 191, 0.005 * 191); // EN 10365: W 191 cm³
    EXPECT_DOUBLE_EQ(g.wTop, g.W);
    EXPECT_DOUBLE_EQ(g.wBottom, g.W);
}

// Every UPN against parallel flanges as thick as its flanges at half their width (the
// UPE way, same root radius): the slope moves flange material from the tips to the
// root and the toes are rounded, so the area is a little smaller, I within a few per
// cent, and the centroid stays at mid-height.
TEST(SlopingFlanges, EveryUpnCloseToParallelFlangesOfItsMidThickness)
{
    for (StandardSection s : listSections("UPN")) {
        SCOPED_TRACE(s.name);
        const CatalogueGeometry sloping = catalogueGeometry(s);
        StandardSection parallel = s;
        parallel.family = "UPE";
        parallel.r2 = 0;
        const CatalogueGeometry flat = catalogueGeometry(parallel);
        EXPECT_NEAR(sloping.e, s.h / 2, 1e-9 * s.h);
        EXPECT_NEAR(sloping.A / flat.A, 1, 0.05);
        EXPECT_NEAR(sloping.I / flat.I, 1, 0.05);
        EXPECT_LT(sloping.A, flat.A); // the toe roundings take material away
    }
}

// -------------------------------------------------- the window's formulas, mapped dimensions

struct Mapping {
    const char *name;
    int shape;
    std::map<char, double> dims; // letter -> value, the rest keep the record's defaults
};

const Mapping kMappings[] = {
    {"IPE 200", 5, {{'B', 100}, {'H', 200}, {'s', 8.5}, {'t', 5.6}}},
    {"IPE 300", 5, {{'B', 150}, {'H', 300}, {'s', 10.7}, {'t', 7.1}}},
    {"HEB 200", 5, {{'B', 200}, {'H', 200}, {'s', 15}, {'t', 9}}},
    {"HEA 300", 5, {{'B', 300}, {'H', 290}, {'s', 14}, {'t', 8.5}}},
    {"UPE 200", 9, {{'B', 80}, {'H', 200}, {'h', 11}, {'s', 6}}},
    {"L 100x100x10", 10, {{'B', 100}, {'H', 100}, {'s', 10}}},
    {"RHS 200x100x8", 4, {{'B', 100}, {'b', 84}, {'H', 200}, {'h', 184}}},
    {"CHS 168.3x8", 2, {{'D', 168.3}, {'d', 152.3}}},
};

class MappedSection : public testing::TestWithParam<Mapping> {};

// The window's four values for the section are exactly those of the shape's formulas
// with the dimensions typed in by hand.
TEST_P(MappedSection, FormulaValuesAreTheWindowsForTheMappedDimensions)
{
    const Mapping &m = GetParam();
    const auto section = findSection(m.name);
    ASSERT_TRUE(section);
    ASSERT_EQ(section->shape(), m.shape);

    profil byHand;
    for (const DimensionRow &row : kDimensions)
        if (auto it = m.dims.find(row.letter[0]); it != m.dims.end())
            byHand.*row.member = it->second;
    profil mapped;
    applySection(*section, mapped);
    for (const DimensionRow &row : kDimensions)
        EXPECT_EQ(mapped.*row.member, byHand.*row.member) << row.letter;

    const ShapeRow &shape = *shapeByNumber(m.shape);
    computeSection(byHand, shape, [](Quantity, double) {});
    computeSection(mapped, shape, [](Quantity, double) {});
    for (double profil::*member : kSectionMembers)
        EXPECT_EQ(mapped.*member, byHand.*member);
    // Leaving out root fillets errs on the safe side; sharp corners instead of rounded
    // ones (hollow sections, the angle's toes) on the other. Up to some 5 % either way.
    const CatalogueGeometry g = catalogueGeometry(*section);
    if (m.shape == 5 || m.shape == 9) {
        EXPECT_LE(mapped.traegheitsmoment, g.I);
    } else if (m.shape != 2) {
        EXPECT_GT(mapped.traegheitsmoment, g.I);
    }
    EXPECT_NEAR(mapped.traegheitsmoment, g.I, 0.08 * g.I);
}

INSTANTIATE_TEST_SUITE_P(Families, MappedSection, testing::ValuesIn(kMappings), sectionTestName<Mapping>);

// ------------------------------------------------------------------------ names

struct Spelling {
    const char *typed;
    const char *listed;
};

class SectionName : public testing::TestWithParam<Spelling> {};

TEST_P(SectionName, EngineersSpellingsFindTheListedSection)
{
    const auto s = findSection(GetParam().typed);
    ASSERT_TRUE(s) << GetParam().typed;
    EXPECT_EQ(s->name, GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, SectionName,
    testing::Values(Spelling{"IPE 200", "IPE 200"}, Spelling{"ipe200", "IPE 200"},
                    Spelling{" Ipe  200 ", "IPE 200"}, Spelling{"HE200B", "HEB 200"},
                    Spelling{"he 200 b", "HEB 200"}, Spelling{"HEB200", "HEB 200"},
                    Spelling{"HE300A", "HEA 300"}, Spelling{"HE 1000 M", "HEM 1000"},
                    Spelling{"unp200", "UPN 200"}, Spelling{"L100x10", "L 100x100x10"},
                    Spelling{"L 100 x 100 x 10", "L 100x100x10"}, Spelling{"l100X50x8", "L 100x50x8"},
                    Spelling{"RHS200x100x8", "RHS 200x100x8"}, Spelling{"rhs 200*100*8.0", "RHS 200x100x8"},
                    Spelling{"RHS100x100x5", "SHS 100x100x5"}, Spelling{"SHS100x5", "SHS 100x100x5"},
                    Spelling{"CHS168.3x8", "CHS 168.3x8"}, Spelling{"chs 168,3 x 8", "CHS 168.3x8"},
                    Spelling{"FL100x10", "FL 100x10"}, Spelling{"RD20", "RD 20"},
                    Spelling{"rd 12.5", "RD 12.5"}),
    [](const testing::TestParamInfo<Spelling> &info) { return "Case" + std::to_string(info.index); });

TEST(SectionNames, UnknownNamesAreNotGuessed)
{
    for (const char *bad : {"", "IPE", "IPE 210", "HE200", "HE200X", "XYZ 1", "200", "IPE 200 B", "FL100",
                            "RD20x5", "RD-0", "CHS168.3", "IPE 1e9"})
        EXPECT_FALSE(findSection(bad)) << '"' << bad << '"';
}

TEST(SectionNames, ClosestNamesComeFromTheSameFamilyAndSize)
{
    const auto near = closestSections("IPE 210");
    ASSERT_EQ(near.size(), 3u);
    EXPECT_EQ(near[0], "IPE 200");
    EXPECT_EQ(near[1], "IPE 220");
    EXPECT_EQ(closestSections("HE210B").front(), "HEB 200");
    EXPECT_EQ(closestSections("RHS 200x100x9").front().rfind("RHS 200x100", 0), 0u);
    // A size far beyond any integer still ranks its family first (and is no overflow).
    for (const char *huge : {"IPE 2E299", "IPE 1e308", "HEB 1e-300"})
        EXPECT_EQ(closestSections(huge).front().rfind(huge[0] == 'I' ? "IPE" : "HEB", 0), 0u) << huge;
}

TEST(SectionNames, FlatAndRoundBarsBySize)
{
    const auto fl = findSection("FL100x10");
    ASSERT_TRUE(fl);
    EXPECT_EQ(fl->shape(), 3);
    profil p;
    applySection(*fl, p);
    EXPECT_EQ(p.breite1, 100); // lying flat: B is the width, H the thickness
    EXPECT_EQ(p.hoehe1, 10);
    const auto rd = findSection("RD20");
    ASSERT_TRUE(rd);
    EXPECT_EQ(rd->shape(), 1);
    applySection(*rd, p);
    EXPECT_EQ(p.durchmesser1, 20);
}

TEST(SectionTable, EveryFamilyIsListedAndEveryRowIsFound)
{
    const auto families = sectionFamilies();
    for (const char *f : {"IPE", "HEA", "HEB", "HEM", "UPE", "UPN", "L", "RHS", "SHS", "CHS", "FL", "RD"})
        EXPECT_NE(std::find(families.begin(), families.end(), f), families.end()) << f;
    EXPECT_EQ(listSections("ipe").size(), 18u);
    const auto all = listSections();
    EXPECT_GT(all.size(), 500u);
    for (const StandardSection &s : all) {
        const auto found = findSection(s.name);
        ASSERT_TRUE(found) << s.name;
        EXPECT_EQ(found->name, s.name);
        EXPECT_GT(catalogueGeometry(s).A, 0) << s.name;
        EXPECT_GT(catalogueGeometry(s).I, 0) << s.name;
    }
}

// The formulas take UPN flanges parallel: the note says so.
TEST(SectionTable, NotesForWhatTheFormulasCannotShow)
{
    EXPECT_NE(sectionNote(*findSection("UPN 200"), false).find("sloping"), std::string::npos);
    EXPECT_NE(sectionNote(*findSection("UPN 200"), true).find("geneigte"), std::string::npos);
    EXPECT_NE(sectionNote(*findSection("RHS 200x100x8"), false).find("not on the safe side"),
              std::string::npos);
    EXPECT_NE(sectionNote(*findSection("L 100x10"), false).find("not on the safe side"), std::string::npos);
    EXPECT_TRUE(sectionNote(*findSection("IPE 200"), false).empty());
}

} // namespace
} // namespace kurvex
