#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/EdgeCollider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "LoomLib/GenerateMeshFromReferencePointsService.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {
using namespace Engine;

constexpr float kLineWidth = 0.2f;

std::vector<Vector3> Stroke(int n) {
    std::vector<Vector3> points;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        points.push_back({-2.5f + 5.0f * t, 1.0f + 0.6f * std::sin(6.0f * t), 0});
    }
    return points;
}

// The drawn line's body, built as its view builds it when the stroke ends: an edge collider along
// the inner points and a polygon collider around the mesh outline, on a dynamic body.
SceneObject* MakeLine(const std::vector<Vector3>& stroke) {
    Mesh mesh =
        LoomLib::GenerateMeshFromReferencePointsService::Generate(stroke, {0, 0, 1}, kLineWidth, 0, 0.2f);
    const auto& v = mesh.Vertices();
    std::vector<Vector2> outline;
    for (size_t i = 0; i < v.size(); i += 4)
        outline.push_back(v[i].XY());
    for (int i = static_cast<int>(v.size()) - 1; i >= 0; i -= 4)
        outline.push_back(v[static_cast<size_t>(i)].XY());
    std::vector<Vector2> inner;
    for (size_t i = 1; i + 1 < stroke.size(); ++i)
        inner.push_back(stroke[i].XY());

    auto* line = SceneObject::Create("Line");
    auto* edge = line->AddComponent<EdgeCollider2D>();
    edge->SetPoints(inner);
    edge->SetEdgeRadius(kLineWidth * 0.5f);
    line->AddComponent<PolygonCollider2D>()->SetPath(0, outline);
    auto* body = line->AddComponent<Rigidbody2D>();
    body->SetUseAutoMass(false);
    body->SetMass(1);
    body->SetAngularDrag(0.05f);
    return line;
}

void MakeScene(const std::vector<Vector3>& stroke) {
    auto wall = [](Vector2 position, Vector2 size) {
        auto* o = SceneObject::Create("Wall");
        o->GetTransform()->SetPosition(position);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
    };
    wall({0, -5}, {12, 1});
    wall({-6, 0}, {1, 12});
    wall({6, 0}, {1, 12});
    for (int i = 0; i < 40; ++i) {
        auto* o = SceneObject::Create("Body");
        o->GetTransform()->SetPosition({-4.0f + static_cast<float>(i % 8), 3.0f + static_cast<float>(i / 8)});
        o->AddComponent<Rigidbody2D>();
        if (i % 2)
            o->AddComponent<CircleCollider2D>()->SetRadius(0.35f);
        else
            o->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.5f});
    }
    MakeLine(stroke);
}

// 250 fixed steps (5 s of play) of 40 bodies and a drawn line falling into a box.
void PhysicsSteps(benchmark::State& state) {
    const auto stroke = Stroke(100);
    for (auto _ : state) {
        state.PauseTiming();
        Runtime::Reset();
        MakeScene(stroke);
        state.ResumeTiming();
        for (int step = 0; step < 250; ++step)
            Physics2D::Simulate(0.02f);
    }
    Runtime::Reset();
    state.SetItemsProcessed(state.iterations() * 250);
}

// Turning a finished stroke into a body: decomposition, fixtures, mass.
void DrawnLineBody(benchmark::State& state) {
    const auto stroke = Stroke(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SceneObject* line = MakeLine(stroke);
        Physics2D::SyncTransforms(); // shapes are built here
        Physics2D::Simulate(0.02f);  // and enter the broad phase, as in play
        benchmark::DoNotOptimize(line);
        state.PauseTiming();
        Runtime::Reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(PhysicsSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawnLineBody)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
