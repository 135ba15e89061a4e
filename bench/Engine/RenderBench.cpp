/*
 * Builds one fixed stage out of scene objects, then times RenderSystem::Render drawing it and
 * reports heap allocations per frame and the draw count. Nothing in the stage changes between
 * frames, so the figures describe a steady state. BuildStage resets the runtime before it creates
 * anything, and the benchmark resets it again once the counters are read.
 */
#include "../Support/AllocationCounter.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/RenderSystem.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/GenerateMeshFromReferencePointsService.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Engine;

namespace {

// A busy stage on the 750 x 1334 screen: a camera of size 6.67 (100 pixels per unit), a sky, 150
// mixed shapes (some outlined, some turned) and a drawn line of 300 points with outline and shadow.
void BuildStage() {
    Runtime::Reset();
    SceneManager::CreateScene("Bench");
    auto* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    // The orthographic size is half the view's height: 2 x 6.67 = 13.34 units over 1334 pixels.
    cameraObject->AddComponent<Camera>()->SetOrthographicSize(6.67f);

    auto* sky = SceneObject::Create("Sky")->AddComponent<ShapeRenderer>();
    sky->SetShape(ShapeType::Box);
    // A little larger than the 7.5 x 13.34 view, so no edge of it shows.
    sky->SetSize({7.6f, 13.4f});
    sky->SetGradient(true, Color(0.9f, 0.97f, 1.0f));
    sky->SetSortingOrder(-10);

    // A fixed seed, so every run draws the same stage and timings can be compared.
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const ShapeType kinds[] = {ShapeType::Circle,  ShapeType::RoundedBox, ShapeType::Ring,
                               ShapeType::Ellipse, ShapeType::Polyline,   ShapeType::Star};
    // With the sky this makes 150 shape renderers. The six kinds take turns; 149 = 24 x 6 + 5, so
    // there are 24 stars and 25 of each other kind.
    for (int i = 0; i < 149; ++i) {
        auto* o = SceneObject::Create("Shape");
        o->GetTransform()->SetPosition({uniform(-3.5f, 3.5f), uniform(-6.5f, 6.5f), 0});
        o->GetTransform()->SetLocalEulerAngles({0, 0, uniform(0, 180)});
        auto* s = o->AddComponent<ShapeRenderer>();
        s->SetShape(kinds[i % 6]);
        // Radius and size are drawn for every kind, whether it needs them or not, so each shape
        // takes the same number of random values.
        s->SetRadius(uniform(0.1f, 0.6f));
        // Reads back the radius just set, so it has to follow SetRadius.
        s->SetInnerRadius(s->Radius() * 0.6f);
        s->SetSize({uniform(0.4f, 2.2f), uniform(0.3f, 1.2f)});
        if (s->Shape() == ShapeType::Polyline) {
            std::vector<Vector2> pts;
            for (int k = 0; k < 20; ++k)
                pts.push_back({k * 0.08f, 0.2f * std::sin(k * 0.5f)});
            s->SetPoints(std::move(pts));
            s->SetWidth(0.12f);
        }
        // 50 of the 149 shapes are translucent and 38 get an outline; 13 are both.
        s->SetColor(Color(uniform(0, 1), uniform(0, 1), uniform(0, 1), i % 3 == 0 ? 0.6f : 1.0f));
        if (i % 4 == 0) s->SetOutline(Color(0.2f, 0.2f, 0.25f), 0.03f);
    }

    // The points run from x = -3 to x = 2.98, almost the width of the view.
    std::vector<Vector3> points;
    for (int k = 0; k < 300; ++k)
        points.push_back({-3.0f + k * 0.02f, 1.2f * std::sin(k * 0.03f), 0});
    auto* line = SceneObject::Create("Line");
    auto* renderer = line->AddComponent<MeshRenderer>();
    line->AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>(
        LoomLib::GenerateMeshFromReferencePointsService::Generate(points, {0, 0, 1}, 0.18f, 0.0f, 0.2f)));
    auto material = std::make_shared<Material>(Color(1.0f, 0.29f, 0.82f));
    material->SetFloat("_OutlineWidth", 3);
    material->SetFloat("_ShadowOffset", 7);
    renderer->SetSharedMaterial(material);
}

void BM_RenderStageFrame(benchmark::State& state) {
    BuildStage();
    Rendering::Framebuffer frame(750, 1334);
    RenderSystem::Render(frame); // warm: buffers reach their size
    // Taken after the warm frame, so the buffers' first growth stays out of the figure per frame.
    std::size_t before = Bench::AllocationCount();
    for (auto _ : state) {
        RenderSystem::Render(frame);
        benchmark::DoNotOptimize(frame.Data());
    }
    // Divided by hand, since a plain Counter is reported as it stands.
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["draws"] = RenderSystem::DrawCount();
    Runtime::Reset();
}
BENCHMARK(BM_RenderStageFrame)->Unit(benchmark::kMillisecond);

} // namespace
