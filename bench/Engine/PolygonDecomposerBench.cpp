#include "Engine/Physics2D/PolygonDecomposer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

// The collider outline of a drawn line, as the line view builds it from the line's mesh: per box the
// corners A0 A1 A1 B1 B1 A0 going along, then A1 B1 A1 B1 A1 A0 per box coming back.
std::vector<Vector2> DrawnLineOutline(const std::vector<Vector2>& points, float width) {
    const std::size_t n = points.size();
    std::vector<Vector2> a(n), b(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 sum = (i > 0 ? points[i] - points[i - 1] : Vector2()) +
                      (i + 1 < n ? points[i + 1] - points[i] : Vector2());
        float m = sum.Magnitude();
        Vector2 dir = m > 0.00001f ? sum / m : Vector2();
        Vector2 off = Vector2(-dir.y, dir.x) * width * 0.5f;
        a[i] = points[i] - off;
        b[i] = points[i] + off;
    }
    std::vector<Vector2> outline;
    for (std::size_t i = 1; i < n; ++i)
        outline.insert(outline.end(), {a[i - 1], a[i], a[i], b[i], b[i], a[i - 1]});
    for (std::size_t i = n - 1; i >= 1; --i)
        outline.insert(outline.end(), {a[i], b[i], a[i], b[i], a[i], a[i - 1]});
    return outline;
}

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
