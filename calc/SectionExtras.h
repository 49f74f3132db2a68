// SPDX-License-Identifier: MIT
#pragma once
// What the window does not show about a section: where its centroid lies and the
// section modulus to each horizontal edge of the drawing. For the channel, angle and T
// shapes the window's W refers to one named edge only; these give the other one too.
#include "calc/Profil.h"
#include "calc/Shapes.h"

namespace kurvex {

// Which horizontal edge of the drawing the shape's W operation measures to.
enum class Edge { Top, Bottom };

struct SectionExtras {
    double e;       // centroid above the bottom edge of the drawing, mm
    double wTop;    // I / distance from the centroid to the top edge, mm^3
    double wBottom; // I / distance from the centroid to the bottom edge, mm^3
};

// The edge the shape's W refers to; both edges for a symmetric shape (Top is returned).
Edge wEdge(const ShapeRow &shape);

// Needs the section of `shape` just computed into `p` (I and W are read from it). The
// edge that W refers to gets the record's W itself, so the stress there is the
// window's. Checked arithmetic: a zero distance to an edge raises the arithmetic fault.
SectionExtras sectionExtras(const profil &p, const ShapeRow &shape);

} // namespace kurvex
