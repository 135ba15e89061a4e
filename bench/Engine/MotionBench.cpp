// A swarm stage stepped through ten seconds of play, and the cost of building a navigation mesh.
#include "../Support/AllocationCounter.h"
#include "App/Game/View/IPlayerPlayStartView.h"
#include "App/Game/View/IStageObjectView.h"
#include "App/Game/View/PlayerPositionView.h"
#include "Engine/AI/NavMesh.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Application.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The frame rate of play once a line is down: one 0.02 s physics step per frame at 50.
constexpr int kStepsIn10Seconds = 500;

// Stage102 holds two hives of fifteen bees each. Builds it with the Boy and the ground, and
// releases it as the first finished line would.
bool SetUpSwarm() {
    Engine::Runtime::Reset();
    Engine::Runtime::SetClockMode(Engine::ClockMode::Simulated);
    Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
    Engine::Application::SetTargetFrameRate(50);
    auto stageTemplate = Engine::Resources::LoadTemplate("Stage/Stage102");
    auto boyTemplate = Engine::Resources::LoadTemplate("Player/Boy");
    if (!stageTemplate || !boyTemplate) return false;
    auto* stage = Engine::Instantiate(*stageTemplate);
    auto* ground = Engine::SceneObject::Create("Ground", stage->GetTransform());
    ground->GetTransform()->SetPosition({0, -4.6f, 0});
    auto* box = ground->AddComponent<Engine::BoxCollider2D>();
    box->SetSize({12, 3});
    box->SetOffset({0, -1.5f});
    auto* marker = stage->GetComponentInChildren<App::Game::View::PlayerPositionView>();
    if (!marker) return false;
    auto* boy = Engine::Instantiate(*boyTemplate, stage->GetTransform(), marker->GetTransform()->Position());
    if (!boy) return false;
    Engine::Runtime::RunFrames(2);
    for (auto* view : stage->GetComponentsInChildren<App::Game::View::IStageObjectView>())
        view->PlayStart();
    if (auto* release = boy->GetComponentInChildren<App::Game::View::IPlayerPlayStartView>())
        release->Execute();
    return true;
}

void BM_SwarmStage10Seconds(benchmark::State& state) {
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!SetUpSwarm()) {
            state.SkipWithError("Stage102 or the Boy could not be built");
            return;
        }
        std::size_t before = Bench::AllocationCount();
        state.ResumeTiming();
        Engine::Runtime::RunFrames(kStepsIn10Seconds);
        state.PauseTiming();
        allocations += Bench::AllocationCount() - before;
        Engine::Runtime::Reset();
        state.ResumeTiming();
    }
    const double steps = static_cast<double>(state.iterations()) * kStepsIn10Seconds;
    // Seconds per step (shown with an SI prefix, e.g. 80u = 80 µs).
    state.counters["per_step"] = benchmark::Counter(
        kStepsIn10Seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    state.SetLabel("30 bees, 500 steps");
}
BENCHMARK(BM_SwarmStage10Seconds)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 20 × 20 floor with a row of crates and a wall, at the default agent size and 0.1 cells.
void BM_NavMeshBuild(benchmark::State& state) {
    std::vector<Engine::Vector3> v;
    std::vector<int> t;
    auto addBox = [&](Engine::Vector3 c, Engine::Vector3 half) {
        int base = static_cast<int>(v.size());
        for (int i = 0; i < 8; ++i)
            v.push_back({c.x + ((i & 1) ? half.x : -half.x), c.y + ((i & 2) ? half.y : -half.y),
                         c.z + ((i & 4) ? half.z : -half.z)});
        static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (const auto& f : kFaces) {
            t.insert(t.end(), {base + f[0], base + f[2], base + f[1]});
            t.insert(t.end(), {base + f[0], base + f[3], base + f[2]});
        }
    };
    addBox({0, -0.1f, 0}, {10, 0.1f, 10});
    for (int i = 0; i < 8; ++i)
        addBox({-7.0f + 2.0f * i, 0.5f, 3}, {0.5f, 0.5f, 0.5f});
    addBox({2, 1, -3}, {6, 1, 0.2f});
    int polygons = 0;
    for (auto _ : state) {
        Engine::AI::NavMesh mesh;
        if (!mesh.Build(v, t)) {
            state.SkipWithError(mesh.Error().c_str());
            return;
        }
        polygons = mesh.PolygonCount();
        benchmark::DoNotOptimize(polygons);
    }
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = static_cast<double>(t.size() / 3);
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

} // namespace
