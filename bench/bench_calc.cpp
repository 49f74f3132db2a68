// Time of one recalculation: the four section properties of a shape in the order the window
// computes them, then one load case. The load case rotates through all four so that each
// shape's time is the average over them.
#include "calc/Profil.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

namespace {

using kurvex::profil;
using Op = double (profil::*)();
using LoadCase = void (profil::*)();

// clang-format off
constexpr std::array<std::array<Op, 4>, 12> kShapeOps{{
    {&profil::flaecheVollstab, &profil::masseVollstab, &profil::traegheitsmomentVollstab, &profil::widerstandsmomentVollstab},
    {&profil::flaecheRohr, &profil::masseRohr, &profil::traegheitsmomentRohr, &profil::widerstandsmomentRohr},
    {&profil::flaecheFlachprofil, &profil::masseFlachprofil, &profil::traegheitsmomentFlachprofil, &profil::widerstandsmomentFlachprofil},
    {&profil::flaecheRechteckrohr, &profil::masseRechteckrohr, &profil::traegheitsmomentRechteckrohr, &profil::widerstandsmomentRechteckrohr},
    {&profil::flaecheIProfil, &profil::masseIProfil, &profil::traegheitsmomentIProfil, &profil::widerstandsmomentIProfil},
    {&profil::flaecheHProfil, &profil::masseHProfil, &profil::traegheitsmomentHProfil, &profil::widerstandsmomentHProfil},
    {&profil::flaecheUProfil, &profil::masseUProfil, &profil::traegheitsmomentUProfil, &profil::widerstandsmomentUProfil},
    {&profil::flaecheUProfilKopf, &profil::masseUProfilKopf, &profil::traegheitsmomentUProfilKopf, &profil::widerstandsmomentUProfilKopf},
    {&profil::flaecheUProfilSeitlich, &profil::masseUProfilSeitlich, &profil::traegheitsmomentUProfilSeitlich, &profil::widerstandsmomentUProfilSeitlich},
    {&profil::flaecheWinkel, &profil::masseWinkel, &profil::traegheitsmomentWinkel, &profil::widerstandsmomentWinkel},
    {&profil::flaecheTProfil, &profil::masseTProfil, &profil::traegheitsmomentTProfil, &profil::widerstandsmomentTProfil},
    {&profil::flaecheTProfilKopf, &profil::masseTProfilKopf, &profil::traegheitsmomentTProfilKopf, &profil::widerstandsmomentTProfilKopf},
}};
// clang-format on

constexpr std::array<LoadCase, 4> kLoadCases{&profil::lastfall1, &profil::lastfall2, &profil::lastfall3,
                                             &profil::lastfall4};

void BM_ShapeAndLoadCase(benchmark::State &state, std::size_t shapeIndex)
{
    const auto &ops = kShapeOps[shapeIndex];
    profil p;
    std::size_t loadCase = 0;
    for (auto _ : state) {
        for (Op op : ops) {
            double r = (p.*op)();
            benchmark::DoNotOptimize(r);
        }
        (p.*kLoadCases[loadCase])();
        loadCase = (loadCase + 1) & 3;
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(BM_ShapeAndLoadCase, 01_Vollstab, 0);
BENCHMARK_CAPTURE(BM_ShapeAndLoadCase, 02_Rohr, 1);
BENCHMARK_CAPTURE(BM_ShapeAndLoadCase, 03_Flachprofil, 2);
BENCHMARK_CAPTURE(BM_ShapeAndLoadCase, 04_Rechteckrohr, 3);
BENCHMARK_CAPTURE(BM_ShapeAndLoadCase, 05_IProfil, 4);
BENCHMARK_CAPTURE(BM_ShapeAndLoadCase, 06_HProfil, 5);
BENCHMARK_CAPTURE(BM_ShapeAndLoadCase, 07_UProfil, 6);
BENCHMARK_CAPTURE(BM_ShapeAndLoadCase, 08_UProfilKopf, 7);
BENCHMARK_CAPTURE(BM_ShapeAndLoadCase, 09_UProfilSeitlich, 8);
BENCHMARK_CAPTURE(BM_ShapeAndLoadCase, 10_Winkel, 9);
BENCHMARK_CAPTURE(BM_ShapeAndLoadCase, 11_TProfil, 10);
BENCHMARK_CAPTURE(BM_ShapeAndLoadCase, 12_TProfilKopf, 11);

} // namespace

BENCHMARK_MAIN();
