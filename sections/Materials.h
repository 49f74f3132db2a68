// SPDX-License-Identifier: MIT
#pragma once
// The materials that --material and the material column know, read from the data file
// sections/materials.csv (compiled in): density, modulus, strength, and where each is from.
#include <span>
#include <string>
#include <string_view>

namespace kurvex {

struct Material {
    std::string key;    // as typed after --material
    std::string name;   // for people
    std::string nameDe; // the same in German, for German sheets
    // Texts in the input grammar, so a material fills a value exactly as typing it would.
    std::string rho, E, fy;
    std::string source, licence;
};

std::span<const Material> materials();

// The material with this key in any case ("s235" is S235), or nullptr.
const Material *materialByKey(std::string_view key);

// The known material whose key is nearest to the text, for an "unknown material" hint.
const Material &closestMaterial(std::string_view key);

} // namespace kurvex
