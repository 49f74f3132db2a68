// SPDX-License-Identifier: MIT
// The steel design's speed: one beam of four spans with ten loads in three actions and a
// restraint in each span (two segments a span), the lightest IPE for it, and a batch of
// such beams read from JSON Lines, designed and written, as kurvex-calc --beams --design.
#include "engine/Beams.h"
#include "engine/Output.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

using namespace kurvex::engine;

// 4 spans of 5 m: G over all and a linear G on the last span, Q:B on each span and two
// point loads, snow on two spans: ten loads in three actions.
std::string line(int variant, bool select, bool restrained = true)
{
    const double q = 4000 + 100 * (variant % 17);
    std::string l = "{\"id\":" + std::to_string(variant) + ",";
    if (!select)
        l += "\"profile\":\"IPE 400\",";
    l += R"("material":"S355","L":20000,"self_weight":true,"limit":300,"design":true,)"
         R"("supports":[{"x":0},{"x":5000},{"x":10000},{"x":15000},{"x":20000}],)"
         R"("loads":[)";
    l += R"({"type":"udl","x1":0,"x2":20000,"q":)" + std::to_string(q) + R"(,"action":"G"},)";
    for (int s = 0; s < 4; ++s)
        l += R"({"type":"udl","x1":)" + std::to_string(5000 * s) + R"(,"x2":)" +
             std::to_string(5000 * s + 5000) + R"(,"q":6000,"action":"Q","category":"B"},)";
    l += R"({"type":"point","x":2000,"F":20000,"action":"Q","category":"B"},)"
         R"({"type":"point","x":12000,"F":15000,"action":"Q","category":"B"},)"
         R"({"type":"udl","x1":0,"x2":10000,"q":3000,"action":"S"},)"
         R"({"type":"udl","x1":10000,"x2":20000,"q":2000,"action":"S"},)"
         R"({"type":"linear","x1":15000,"x2":20000,"q1":0,"q2":2000,"action":"G"}]})";
    if (restrained) // two segments a span
        l.insert(l.size() - 1, R"(,"restraints":[2500,7500,12500,17500])");
    if (select)
        l.insert(l.size() - 1, R"(,"select":"IPE")");
    return l;
}

BeamInput input(const std::string &text)
{
    BeamInput b;
    beamFromJson(text, b);
    return b;
}

void check(const BeamResult &r, std::size_t segments = 8)
{
    if (!r.error.empty() || r.designRecord.segments.size() != segments)
        throw std::runtime_error("the benchmark's beam is not what it should be: " + r.error);
}

// Arg 1: a restraint at each mid-span, 8 segments; 0: the supports alone, 4 segments.
void BM_DesignOneBeam(benchmark::State &state)
{
    const bool restrained = state.range(0) == 1;
    const std::string text = line(0, false, restrained);
    const BeamInput b = input(text);
    BeamResult r;
    solveBeam(b, r);
    check(r, restrained ? 8 : 4);
    for (auto _ : state) {
        solveBeam(b, r);
        benchmark::DoNotOptimize(r.designRecord.uMax);
    }
}
BENCHMARK(BM_DesignOneBeam)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_SelectIpe(benchmark::State &state)
{
    const std::string text = line(0, true);
    const BeamInput b = input(text);
    BeamResult r;
    solveBeam(b, r);
    check(r);
    for (auto _ : state) {
        solveBeam(b, r);
        benchmark::DoNotOptimize(r.designRecord.uMax);
    }
    state.counters["candidates"] = r.designRecord.candidates;
}
BENCHMARK(BM_SelectIpe)->Unit(benchmark::kMillisecond);

// --beams --design over 1000 lines: read, designed and written as JSON to /dev/null
// (Arg as for one beam).
void BM_BeamsDesignBatch(benchmark::State &state)
{
    std::string all;
    const int count = 1000;
    for (int i = 0; i < count; ++i)
        all += line(i, false, state.range(0) == 1) + "\n";
    std::FILE *sink = std::fopen("/dev/null", "w");
    BeamInput defaults;
    defaults.designOptions.on = true;
    for (auto _ : state) {
        std::FILE *in = fmemopen(all.data(), all.size(), "r");
        Output out(sink);
        if (runBeams(in, defaults, Format::Json, out, false) != 0)
            throw std::runtime_error("a beam of the batch has an error");
        out.push();
        std::fclose(in);
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BeamsDesignBatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
