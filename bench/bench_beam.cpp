// SPDX-License-Identifier: MIT
// Beams solved per second, extrema included: random beams of 1-4 spans and 1-6 loads,
// drawn once with a fixed seed so that every run times the same work.
#include "beam/Beam.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace kurvex::beam;

std::vector<Beam> randomBeams(std::size_t count)
{
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> spansOf(1, 4), loadsOf(1, 6), kindOf(0, 3), supportOf(0, 5);
    std::vector<Beam> beams;
    beams.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        Beam b;
        b.L = 2000 + 10000 * unit(rng);
        b.E = 210000;
        b.I = 1e7 + 1e8 * unit(rng);
        const int spans = spansOf(rng);
        const double start = unit(rng) < 0.3 ? 0.1 * b.L * unit(rng) : 0;
        const double end = unit(rng) < 0.3 ? b.L * (1 - 0.1 * unit(rng)) : b.L;
        for (int i = 0; i <= spans; ++i) {
            const int kind = supportOf(rng);
            const SupportType type = kind < 4    ? SupportType::Pin
                                     : kind == 4 ? SupportType::Fixed
                                                 : SupportType::Spring;
            b.supports.push_back(
                {i == spans ? end : start + (end - start) * i / spans, type, 1e3 + 1e5 * unit(rng)});
        }
        const int loads = loadsOf(rng);
        for (int i = 0; i < loads; ++i) {
            const double x1 = b.L * unit(rng), x2 = x1 + (b.L - x1) * (0.05 + 0.95 * unit(rng));
            switch (kindOf(rng)) {
            case 0:
                b.loads.push_back({LoadType::Point, x1, 0, 50000 * unit(rng), 0});
                break;
            case 1:
                b.loads.push_back({LoadType::Udl, x1, x2, 20000 * unit(rng), 0});
                break;
            case 2:
                b.loads.push_back({LoadType::Linear, x1, x2, 20000 * unit(rng), 20000 * unit(rng)});
                break;
            default:
                b.loads.push_back({LoadType::Moment, x1, 0, 40000 * (unit(rng) - 0.5), 0});
                break;
            }
        }
        beams.push_back(std::move(b));
    }
    return beams;
}

void BM_SolveRandomBeams(benchmark::State &state)
{
    const std::vector<Beam> beams = randomBeams(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        Solution s = solve(beams[i]);
        benchmark::DoNotOptimize(s.mMax());
        benchmark::DoNotOptimize(s.wMax());
        benchmark::ClobberMemory();
        i = (i + 1) % beams.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SolveRandomBeams);

} // namespace

BENCHMARK_MAIN();
