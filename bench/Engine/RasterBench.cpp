/*
 * Times the rasterizer on a 750 x 1334 framebuffer: a frame of filled paths, the same frame with
 * its shapes rebuilt in every iteration, one triangle mesh, and one line of text. Both frame
 * benchmarks take their shapes from BuildScene, so the gap between their times is the cost of
 * building the scene. Each benchmark sets up its own framebuffer and rasterizer outside the timed
 * loop and passes the pixels to DoNotOptimize, so the drawing can't be dropped as unused.
 */
#include "Engine/Math/Color.h"
#include "Engine/Rendering/FontCache.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/Path.h"
#include "Engine/Rendering/Rasterizer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Engine;
using namespace Engine::Rendering;

namespace {

struct Shape {
    Path path;
    Color color;
    Affine2D transform;
};

// About what a busy stage draws: a sky, ground, 200 mixed shapes and a long drawn line.
std::vector<Shape> BuildScene() {
    // The fixed seed gives the same scene on each call, which keeps the two frame benchmarks
    // comparable. One more or one fewer uniform() call changes every shape after it.
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<Shape> shapes;
    for (int i = 0; i < 200; ++i) {
        Shape s;
        Vector2 at = {uniform(0, 750), uniform(0, 1334)};
        // The five kinds take turns, 40 shapes of each.
        switch (i % 5) {
        case 0:
            s.path.AddCircle(at, uniform(10, 60));
            break;
        case 1:
            s.path.AddRoundedBox(at, {uniform(40, 220), uniform(30, 120)}, 16);
            break;
        case 2:
            s.path.AddRing(at, 20, 28);
            break;
        case 3:
            s.path.AddEllipse(at, {uniform(10, 50), uniform(10, 50)});
            break;
        default: {
            std::vector<Vector2> pts;
            // Twenty points 8 apart make a wave 152 wide that starts at `at`.
            for (int k = 0; k < 20; ++k)
                pts.push_back(at + Vector2(k * 8.0f, 20 * std::sin(k * 0.5f)));
            s.path.AddPolyline(pts, 12);
        }
        }
        // Every third shape is translucent, 67 of the 200, so blending is part of the cost.
        s.color = Color(uniform(0, 1), uniform(0, 1), uniform(0, 1), i % 3 == 0 ? 0.6f : 1.0f);
        // The path already holds screen positions, so it is moved to the origin, turned and moved
        // back; a bare rotation would swing it round the screen's corner.
        s.transform =
            Affine2D::Translation(at) * Affine2D::Rotation(uniform(0, 3)) * Affine2D::Translation(-at);
        shapes.push_back(std::move(s));
    }
    Shape line;
    std::vector<Vector2> pts;
    // 151 points from x = 100 to x = 625, within 120 of y = 700.
    for (int k = 0; k <= 150; ++k)
        pts.push_back({100 + k * 3.5f, 700 + 120 * std::sin(k * 0.07f)});
    line.path.AddPolyline(pts, 18);
    line.color = Color(1.0f, 0.29f, 0.82f);
    shapes.push_back(std::move(line));
    return shapes;
}

void BM_RasterFrame(benchmark::State& state) {
    Framebuffer frame(750, 1334);
    Rasterizer r(frame);
    std::vector<Shape> shapes = BuildScene();
    for (auto _ : state) {
        r.FillVerticalGradient(0, Color(0.5f, 0.8f, 0.95f), 1334, Color(0.9f, 0.97f, 1.0f));
        for (const Shape& s : shapes)
            r.FillPath(s.path, s.color, s.transform);
        benchmark::DoNotOptimize(frame.Data());
    }
}
BENCHMARK(BM_RasterFrame)->Unit(benchmark::kMillisecond);

// Outlines rebuilt every frame, as shape components that animate would.
void BM_RasterFrameWithPaths(benchmark::State& state) {
    Framebuffer frame(750, 1334);
    Rasterizer r(frame);
    for (auto _ : state) {
        // Inside the loop on purpose: the random numbers and the vectors' allocations are timed
        // along with the path building.
        std::vector<Shape> shapes = BuildScene();
        r.FillVerticalGradient(0, Color(0.5f, 0.8f, 0.95f), 1334, Color(0.9f, 0.97f, 1.0f));
        for (const Shape& s : shapes)
            r.FillPath(s.path, s.color, s.transform);
        benchmark::DoNotOptimize(frame.Data());
    }
}
BENCHMARK(BM_RasterFrameWithPaths)->Unit(benchmark::kMillisecond);

void BM_RasterMesh(benchmark::State& state) {
    // A drawn line's mesh: a strip of 200 quads.
    std::vector<Vector2> v;
    std::vector<int> tris;
    // 201 columns of two vertices, 18 apart, give 402 vertices and bound 200 quads.
    for (int k = 0; k <= 200; ++k) {
        Vector2 c = {80 + k * 3.0f, 600 + 100 * std::sin(k * 0.05f)};
        v.push_back(c + Vector2(0, -9));
        v.push_back(c + Vector2(0, 9));
    }
    // Quad k lies between columns k and k + 1, and its two triangles share the edge 2k + 1 to 2k +
    // 2. For k = 0 they are 0, 2, 1 and 1, 2, 3; for k = 199 the last index is 401, the last
    // vertex.
    for (int k = 0; k < 200; ++k)
        tris.insert(tris.end(), {2 * k, 2 * k + 2, 2 * k + 1, 2 * k + 1, 2 * k + 2, 2 * k + 3});
    Framebuffer frame(750, 1334);
    Rasterizer r(frame);
    for (auto _ : state) {
        r.FillTriangles(v, tris, Color(1.0f, 0.29f, 0.82f));
        benchmark::DoNotOptimize(frame.Data());
    }
}
BENCHMARK(BM_RasterMesh)->Unit(benchmark::kMicrosecond);

void BM_TextRun(benchmark::State& state) {
    Framebuffer frame(750, 1334);
    Rasterizer r(frame);
    FontCache fonts;
    FontCache::Style style{36, Color::Black(), false, false};
    fonts.DrawText(r, "warm", {0, 40}, style);
    for (auto _ : state) {
        fonts.DrawText(r, "Stage 12  ステージクリア！ LEVEL 12", {20, 200}, style);
        benchmark::DoNotOptimize(frame.Data());
    }
}
BENCHMARK(BM_TextRun)->Unit(benchmark::kMicrosecond);

} // namespace
