#include "Engine/Physics2D/PolygonDecomposer.h"
#include "Support/DrawnLineOutline.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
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
BENCHMARK(DecomposeDrawnLine)->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Every shipped reference stroke (design pixels, 100 a world unit) as the line view outlines it.
void DecomposeReferenceStrokes(benchmark::State& state) {
    std::vector<std::vector<Vector2>> outlines;
    std::size_t points = 0;
    for (const auto& entry : std::filesystem::directory_iterator(INKGUARD_CONTENT_DIR "/Solutions")) {
        std::ifstream in(entry.path());
        const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        if (!json.is_object() || !json.contains("stroke")) continue;
        std::vector<Vector2> stroke;
        for (const auto& p : json["stroke"])
            stroke.emplace_back((p[0].get<float>() - 375.0f) / 100.0f, (p[1].get<float>() - 667.0f) / 100.0f);
        points += stroke.size();
        outlines.push_back(DrawnLineOutline(stroke, 0.25f));
    }
    std::size_t pieces = 0;
    for (auto _ : state) {
        pieces = 0;
        for (const auto& outline : outlines)
            pieces += PolygonDecomposer::Decompose(std::span<const Vector2>(outline)).size();
    }
    state.counters["strokes"] = static_cast<double>(outlines.size());
    state.counters["stroke points"] = static_cast<double>(points);
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(DecomposeReferenceStrokes)->Unit(benchmark::kMicrosecond);

// Random closed paths of n points in a 10 m square: scribbles that cross themselves everywhere, the
// worst a fuzzer or a broken content file hands over. Reports the mean and the slowest path.
void DecomposeScribble(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coord(-5, 5);
    std::vector<std::vector<Vector2>> paths(16);
    for (auto& path : paths)
        for (int i = 0; i < n; ++i)
            path.emplace_back(coord(random), coord(random) * (&path - paths.data() < 8 ? 1.0f : 0.05f));
    double worst = 0;
    for (auto _ : state) {
        for (const auto& path : paths) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(PolygonDecomposer::Decompose(std::span<const Vector2>(path)));
            worst = std::max(
                worst,
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(paths.size()));
    state.counters["worst us"] = worst;
}
// One path weaving a k x k grid: k^2 crossings (up to the refusal limit) and about as many holes, the
// costliest shape per point there is.
void DecomposeGrid(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    std::vector<Vector2> path;
    for (int i = 0; i < k; ++i) { // across, row by row
        const float y = static_cast<float>(i) + 0.5f;
        path.emplace_back(i % 2 ? static_cast<float>(k) : 0.0f, y);
        path.emplace_back(i % 2 ? 0.0f : static_cast<float>(k), y);
    }
    for (int i = 0; i < k; ++i) { // then down, column by column
        const float x = static_cast<float>(i) + 0.25f;
        path.emplace_back(x, i % 2 ? 0.0f : static_cast<float>(k) + 0.5f);
        path.emplace_back(x, i % 2 ? static_cast<float>(k) + 0.5f : 0.0f);
    }
    std::size_t pieces = 0;
    for (auto _ : state)
        pieces = PolygonDecomposer::Decompose(std::span<const Vector2>(path)).size();
    state.counters["points"] = static_cast<double>(path.size());
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(DecomposeGrid)->Arg(8)->Arg(16)->Arg(31)->Unit(benchmark::kMillisecond);

BENCHMARK(DecomposeScribble)->Arg(30)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
