#include "Engine/Physics2D/PolygonDecomposer.h"
#include "Support/DrawnLineOutline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

using Tests::DrawnLineOutline;

// A wavy stroke with a loop in it, points about 0.05 apart as the line presenter accepts them.
std::vector<Vector2> Stroke(int count) {
    std::vector<Vector2> points;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * 0.05f;
        points.emplace_back(t * 0.8f + 0.6f * std::sin(t * 2.0f),
                            0.5f * std::sin(t * 3.0f) + 0.6f * std::cos(t * 2.0f));
    }
    return points;
}

void DecomposeDrawnLine(benchmark::State& state) {
    const std::vector<Vector2> outline = DrawnLineOutline(Stroke(static_cast<int>(state.range(0))), 0.15f);
    std::size_t pieces = 0;
    for (auto _ : state) {
        auto result = PolygonDecomposer::Decompose(std::span<const Vector2>(outline));
        pieces = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["outline points"] = static_cast<double>(outline.size());
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(DecomposeDrawnLine)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
