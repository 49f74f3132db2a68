// SPDX-License-Identifier: MIT
#include "sections/Materials.h"

#include "platform/Csv.h"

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

const Material *materialByKey(std::string_view key)
{
    for (const Material &m : materials())
        if (m.key == key)
            return &m;
    return nullptr;
}

} // namespace kurvex
