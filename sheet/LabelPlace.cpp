// SPDX-License-Identifier: MIT
#include "sheet/LabelPlace.h"

#include <algorithm>
#include <cmath>

namespace kurvex {

bool boxesOverlap(const LabelBox &a, const LabelBox &b)
{
    // Strict comparisons: boxes that only share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool segmentCrossesBox(LabelPoint a, LabelPoint b, const LabelBox &box)
{
    // Liang-Barsky: clip the segment's parameter range to the box's four slabs.
    double t0 = 0, t1 = 1;
    // Example: a (0, 5) to b (10, 5) and a box from x 2 to 4, y 0 to 10: the x slabs give t0 0.2
    // and t1 0.4, dy is 0 with both y tests met, so the segment crosses for t 0.2 to 0.4.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this slab; a segment of zero length ends up true only when its point lies in
        // or on the box.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false; // parallel to this slab and outside it
            continue;
        }
        const double t = q[i] / p[i];
        // Negative p enters the slab at t, positive p leaves it.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

namespace {

bool isFree(const LabelBox &b, const LabelBox &room, const std::vector<std::vector<LabelPoint>> &lines,
            const std::vector<LabelBox> &taken, double gap)
{
    // The box itself must lie in room; only its copy grown by gap on every side is tested against
    // taken boxes and lines, so gap is the least clearance.
    if (b.left < room.left || b.right > room.right || b.top < room.top || b.bottom > room.bottom)
        return false;
    const LabelBox clear{b.left - gap, b.top - gap, b.right + gap, b.bottom + gap};
    for (const LabelBox &t : taken)
        if (boxesOverlap(clear, t))
            return false;
    // A polyline of one point has no segments and blocks nothing.
    for (const auto &line : lines)
        for (std::size_t i = 1; i < line.size(); ++i)
            if (segmentCrossesBox(line[i - 1], line[i], clear))
                return false;
    return true;
}

} // namespace

std::optional<PlacedLabel> placeLabel(LabelPoint at, double w, double h, const LabelBox &room,
                                      const std::vector<std::vector<LabelPoint>> &lines,
                                      const std::vector<LabelBox> &taken, double gap,
                                      const std::vector<LabelBox> &preferred)
{
    // Preferred boxes pass through the same test as every other candidate.
    for (const LabelBox &b : preferred)
        if (isFree(b, room, lines, taken, gap))
            return PlacedLabel{b, false};
    // Beside the point first: right or left of it, level with it, above or below.
    const double off = 2 * gap;
    // Order tried: level right, level left, above right, above left, below right, below left.
    const double xs[2] = {at.x + off, at.x - off - w};
    const double ys[3] = {at.y - h / 2, at.y - off - h, at.y + off};
    for (double y : ys)
        for (double x : xs) {
            const LabelBox b{x, y, x + w, y + h};
            if (isFree(b, room, lines, taken, gap))
                return PlacedLabel{b, false};
        }
    // Otherwise the free place nearest to the point, searched on a fine grid.
    std::optional<PlacedLabel> best;
    double bestDistance = INFINITY;
    // h / 4 per step, kept above zero when h is 0. d is the distance from the point to the box's
    // nearest point, zero where the box covers it.
    const double step = std::max(h / 4, 1e-9 * (room.width() + room.height()));
    for (double y = room.top; y + h <= room.bottom; y += step)
        for (double x = room.left; x + w <= room.right; x += step) {
            const LabelBox b{x, y, x + w, y + h};
            const double cx = std::clamp(at.x, b.left, b.right), cy = std::clamp(at.y, b.top, b.bottom);
            const double d = std::hypot(cx - at.x, cy - at.y);
            // Strict < keeps the first of equal distances, scanning rows from the top left; isFree
            // runs only for a nearer box.
            if (d < bestDistance && isFree(b, room, lines, taken, gap)) {
                bestDistance = d;
                best = PlacedLabel{b, true};
            }
        }
    // Empty when no grid box is free, and whenever w or h exceeds the room, since the loops then
    // do not run.
    return best;
}

} // namespace kurvex
