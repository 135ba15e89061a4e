/*
 * Times two ways of turning the same sine stroke into a line mesh: Generate takes all the points
 * at once, GrowingLineMesh takes the stroke as it lengthens by one point. Both count stroke points
 * as items, so their rates can be compared directly.
 */
#include "LoomLib/GenerateMeshFromReferencePointsService.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::vector<Engine::Vector3> Stroke(int n) {
    std::vector<Engine::Vector3> points;
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) * 0.05f;
        points.push_back({x, std::sin(x), 0});
    }
    return points;
}

void GenerateLineMesh(benchmark::State& state) {
    const auto points = Stroke(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Engine::Mesh mesh =
            LoomLib::GenerateMeshFromReferencePointsService::Generate(points, {0, 0, 1}, 0.2f, 0, 0.2f);
        // Together these two make the compiler treat the vertices as read, so the mesh has to be
        // written out.
        benchmark::DoNotOptimize(mesh.Vertices().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A whole stroke drawn point by point, as the line view grows its mesh.
void GrowLineMesh(benchmark::State& state) {
    const auto stroke = Stroke(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Grower and mesh start empty in each iteration, so each one times a complete stroke.
        LoomLib::GrowingLineMesh grower({0, 0, 1}, 0.2f, 0, 0.2f);
        Engine::Mesh mesh;
        // Each call gets the whole stroke so far, not just the new point: spans of 1, 2, 3 and so
        // on up to the full length.
        for (size_t n = 1; n <= stroke.size(); ++n)
            grower.Append(mesh, std::span(stroke.data(), n));
        benchmark::DoNotOptimize(mesh.Vertices().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(GenerateLineMesh)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(GrowLineMesh)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
