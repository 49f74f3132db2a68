// SPDX-License-Identifier: MIT
#pragma once
// Where a diagram's labels go: beside the point they name, clear of every line drawn and
// of the labels placed before. Plain geometry in any one length unit, y downwards, so
// that it is tested without drawing.
#include <optional>
#include <vector>

namespace kurvex {

struct LabelPoint {
    double x = 0, y = 0;
};

struct LabelBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// Whether the two boxes share more than an edge.
bool boxesOverlap(const LabelBox &a, const LabelBox &b);

// Whether the segment from a to b runs through the box (touching its edge counts).
bool segmentCrossesBox(LabelPoint a, LabelPoint b, const LabelBox &box);

struct PlacedLabel {
    LabelBox box;
    bool leader = false; // away from its point: a line joins them
};

// A box of w x h for the label of `at`, inside `room`, crossing no segment of `lines`
// (each a polyline) and overlapping none of `taken`, kept `gap` from all of them. Beside
// the point where that is free (`preferred` first, in its order), otherwise the free place
// nearest to it (with a leader). Nothing where the room has no free place of that size.
std::optional<PlacedLabel> placeLabel(LabelPoint at, double w, double h, const LabelBox &room,
                                      const std::vector<std::vector<LabelPoint>> &lines,
                                      const std::vector<LabelBox> &taken, double gap,
                                      const std::vector<LabelBox> &preferred = {});

} // namespace kurvex
