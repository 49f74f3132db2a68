// SPDX-License-Identifier: MIT
// Where the sheet puts a label: beside its point, never over a line drawn or another
// label, always inside the room it is given.
#include "sheet/LabelPlace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace kurvex {
namespace {

using Lines = std::vector<std::vector<LabelPoint>>;

struct Crossing {
    const char *name;
    LabelPoint a, b;
    bool crosses;
};

class Segments : public testing::TestWithParam<Crossing> {};

TEST_P(Segments, CrossABoxOnlyWhereTheyRunThroughIt)
{
    const LabelBox box{10, 10, 20, 15};
    const Crossing &c = GetParam();
    EXPECT_EQ(segmentCrossesBox(c.a, c.b, box), c.crosses);
    EXPECT_EQ(segmentCrossesBox(c.b, c.a, box), c.crosses) << "either way along";
}

INSTANTIATE_TEST_SUITE_P(Sheet, Segments,
                         testing::Values(Crossing{"Through", {0, 12}, {30, 12}, true},
                                         Crossing{"Inside", {12, 11}, {13, 14}, true},
                                         Crossing{"EndsInside", {0, 0}, {15, 12}, true},
                                         Crossing{"Diagonal", {5, 20}, {25, 5}, true},
                                         Crossing{"PassesAbove", {0, 9}, {30, 9}, false},
                                         Crossing{"StopsShort", {0, 12}, {9.5, 12}, false},
                                         Crossing{"MissesTheCorner", {18, 5}, {25, 12}, false},
                                         Crossing{"VerticalBeside", {21, 0}, {21, 30}, false},
                                         Crossing{"AlongTheEdge", {0, 10}, {30, 10}, true}),
                         [](const testing::TestParamInfo<Crossing> &info) { return info.param.name; });

bool inside(const LabelBox &b, const LabelBox &room)
{
    return b.left >= room.left && b.right <= room.right && b.top >= room.top && b.bottom <= room.bottom;
}

void expectClear(const PlacedLabel &p, const LabelBox &room, const Lines &lines,
                 const std::vector<LabelBox> &taken)
{
    EXPECT_TRUE(inside(p.box, room));
    for (const LabelBox &t : taken)
        EXPECT_FALSE(boxesOverlap(p.box, t));
    for (const auto &line : lines)
        for (std::size_t i = 1; i < line.size(); ++i)
            EXPECT_FALSE(segmentCrossesBox(line[i - 1], line[i], p.box))
                << line[i - 1].x << "," << line[i - 1].y << " - " << line[i].x << "," << line[i].y;
}

TEST(LabelPlace, BesideItsPointWhereThatIsFree)
{
    const LabelBox room{0, 0, 100, 40};
    const auto p = placeLabel({50, 20}, 20, 4, room, {}, {}, 0.5);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->leader);
    EXPECT_NEAR(p->box.left, 51, 1e-12) << "right of the point";
    EXPECT_NEAR((p->box.top + p->box.bottom) / 2, 20, 1e-12) << "level with it";

    // The preferred place wins where it is free, and is passed over where a line crosses it.
    const LabelBox above{40, 10, 60, 14};
    EXPECT_NEAR(placeLabel({50, 20}, 20, 4, room, {}, {}, 0.5, {above})->box.top, 10, 1e-12);
    const Lines through{{{30, 12}, {70, 12}}};
    const auto moved = placeLabel({50, 20}, 20, 4, room, through, {}, 0.5, {above});
    ASSERT_TRUE(moved);
    expectClear(*moved, room, through, {});
}

// A peak: the curve runs through every place level with the point; the label goes above
// it, clear of both flanks.
TEST(LabelPlace, AboveAPeakClearOfItsFlanks)
{
    const LabelBox room{0, 0, 100, 40};
    Lines lines{{}};
    for (int i = 0; i <= 100; ++i) {
        const double x = i;
        lines[0].push_back({x, 10 + 0.01 * (x - 50) * (x - 50)});
    }
    lines.push_back({{0, 30}, {100, 30}}); // the zero line
    const auto p = placeLabel({50, 10}, 30, 4, room, lines, {}, 0.5);
    ASSERT_TRUE(p);
    expectClear(*p, room, lines, {});
    EXPECT_LT(p->box.bottom, 10) << "above the peak";
}

TEST(LabelPlace, NeverOverAnotherLabelAndNothingWhereNoRoomIsLeft)
{
    const LabelBox room{0, 0, 60, 10};
    std::vector<LabelBox> taken{{0, 0, 60, 4.5}};
    const auto p = placeLabel({30, 2}, 20, 4, room, {}, taken, 0.5);
    ASSERT_TRUE(p);
    expectClear(*p, room, {}, taken);
    EXPECT_TRUE(p->leader) << "away from its point, joined to it";
    taken.push_back(p->box);
    taken.push_back({0, 5, 60, 10});
    EXPECT_FALSE(placeLabel({30, 2}, 20, 4, room, {}, taken, 0.5));
}

// Labels placed one after another among random lines: each is inside, over no line and
// over no label before it, or there is no room for it at all.
TEST(LabelPlace, RandomLinesAndLabels)
{
    std::mt19937 random(24);
    std::uniform_real_distribution<double> unit(0, 1);
    int placed = 0;
    for (int round = 0; round < 40; ++round) {
        const LabelBox room{0, 0, 170, 30};
        Lines lines(2);
        for (int i = 0; i <= 60; ++i) // a wavy line and a zigzag across the room
            lines[0].push_back({170.0 * i / 60, 15 + 8 * std::sin(i * (0.1 + unit(random)))});
        for (int i = 0; i <= 6; ++i)
            lines[1].push_back({170.0 * i / 6, 30 * unit(random)});
        std::vector<LabelBox> taken;
        for (int k = 0; k < 4; ++k) {
            const LabelPoint at{170 * unit(random), 30 * unit(random)};
            const auto p = placeLabel(at, 20 + 40 * unit(random), 3.5, room, lines, taken, 0.3);
            if (!p)
                continue;
            SCOPED_TRACE(round);
            expectClear(*p, room, lines, taken);
            taken.push_back(p->box);
            ++placed;
        }
    }
    EXPECT_GT(placed, 60) << "most labels find a place";
}

} // namespace
} // namespace kurvex
