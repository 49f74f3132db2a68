// SPDX-License-Identifier: MIT
// Time of one recalculation: the four section properties of a shape in the order the window
// computes them, then one load case. The load case rotates through all four so that each
// shape's time is the average over them.
#include "calc/Profil.h"
#include "calc/Shapes.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdio>

namespace {

using kurvex::kLoadCases;
using kurvex::kShapes;
using kurvex::profil;

void BM_ShapeAndLoadCase(benchmark::State &state, const kurvex::ShapeRow &shape)
{
    profil p;
    std::size_t loadCase = 0;
    for (auto _ : state) {
        for (auto op : shape.operations) {
            double r = (p.*op)();
            benchmark::DoNotOptimize(r);
        }
        (p.*kLoadCases[loadCase].operation)();
        loadCase = (loadCase + 1) % kLoadCases.size();
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
}

// One benchmark a shape, named like 05_IProfil.
const bool registered = [] {
    for (const kurvex::ShapeRow &shape : kShapes) {
        char name[64];
        std::snprintf(name, sizeof name, "BM_ShapeAndLoadCase/%02d_%s", shape.number, shape.suffix);
        benchmark::RegisterBenchmark(name, BM_ShapeAndLoadCase, shape);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
