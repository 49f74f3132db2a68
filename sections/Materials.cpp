// SPDX-License-Identifier: MIT
#include "sections/Materials.h"

#include "platform/Csv.h"
#include "sections/Sections.h"

#include <cctype>

#include <vector>

namespace kurvex {

extern const char kMaterialsCsv[]; // generated from materials.csv

namespace {
std::vector<Material> load()
{
    CsvReader reader{std::string_view(kMaterialsCsv)};
    std::vector<std::string_view> f;
    std::vector<Material> rows;
    reader.next(f); // header: key,name,name_de,rho,E,fy,source,licence
    while (reader.next(f))
        rows.push_back({std::string(f.at(0)), std::string(f.at(1)), std::string(f.at(2)),
                        std::string(f.at(3)), std::string(f.at(4)), std::string(f.at(5)),
                        std::string(f.at(6)), std::string(f.at(7))});
    return rows;
}
} // namespace

std::span<const Material> materials()
{
    static const std::vector<Material> rows = load();
    return rows;
}

namespace {
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

const Material *materialByKey(std::string_view key)
{
    const std::string wanted = upper(key);
    for (const Material &m : materials())
        if (upper(m.key) == wanted)
            return &m;
    return nullptr;
}

const Material &closestMaterial(std::string_view key)
{
    const std::string wanted = upper(key);
    const Material *best = &materials().front();
    std::size_t distance = std::string::npos;
    for (const Material &m : materials())
        if (const std::size_t d = editDistance(wanted, upper(m.key)); d < distance) {
            distance = d;
            best = &m;
        }
    return *best;
}

} // namespace kurvex
