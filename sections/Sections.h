// SPDX-License-Identifier: MIT
#pragma once
// Standard steel sections by name (IPE 200, HE200B, RHS200x100x8, CHS168.3x8, FL100x10,
// RD20): the table of their dimensions, the shape and dimensions the window's formulas
// take for them, and their catalogue geometry with root, toe and corner radii, which
// those formulas leave out.
#include "calc/Profil.h"
#include "calc/Shapes.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kurvex {

struct StandardSection {
    std::string family; // IPE HEA HEB HEM UPE UPN L RHS SHS CHS FL RD
    std::string name;   // as listed, e.g. "IPE 200", "RHS 200x100x8"
    double h = 0;       // height (CHS, RD: outer diameter)
    double b = 0;       // width
    double tw = 0;      // web or wall thickness
    double tf = 0;      // flange or wall thickness
    double r1 = 0;      // root radius; RHS/SHS: outer corner radius
    double r2 = 0;      // toe radius (UPN, L); RHS/SHS: inner corner radius

    // The shape (1-12) of the window it maps to.
    int shape() const;
    // The window's dimensions for it, e.g. I-sections: B = b, H = h, s = tf, t = tw.
    std::vector<std::pair<Dimension, double>> dimensions() const;
};

// The section with this name, written as engineers do: any case, with or without
// spaces, "x" or "*" between sizes, HE200B for HEB 200, L100x10 for L 100x100x10,
// SHS100x5 for SHS 100x100x5, and any FLBxH or RDD.
std::optional<StandardSection> findSection(std::string_view name);

// Up to `count` listed names closest to an unknown one, best first.
std::vector<std::string> closestSections(std::string_view name, std::size_t count = 3);

// Levenshtein distance: single-character insertions, deletions and substitutions.
std::size_t editDistance(const std::string &a, const std::string &b);

// The listed sections of one family (case-insensitive), or of all with an empty name.
std::vector<StandardSection> listSections(std::string_view family = {});
// The families in table order, FL and RD last.
std::vector<std::string> sectionFamilies();

// The section with one of the window's dimensions (of its shape) set to a value, mapped
// back onto h, b, tw and tf; the radii stay the table's. A hollow section's inner size
// sets both walls.
StandardSection withDimension(StandardSection section, Dimension dimension, double value);

// Writes the section's dimensions into the record's dimension members.
void applySection(const StandardSection &section, profil &p);

// Area, centroid height above the bottom edge, second moment about the horizontal axis
// through the centroid, the section modulus to the same edge as the window's W and to
// each edge (I/(h − e), I/e), with the radii of the real section (mm^2, mm, mm^4, mm^3).
struct CatalogueGeometry {
    double A = 0;
    double e = 0;
    double I = 0;
    double W = 0;
    double wTop = 0;
    double wBottom = 0;
};
CatalogueGeometry catalogueGeometry(const StandardSection &section);

// Why the window's formulas and the catalogue geometry differ for this family, in
// English or German; empty where only the radii differ.
std::string sectionNote(const StandardSection &section, bool german);

} // namespace kurvex
