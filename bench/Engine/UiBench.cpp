#include "Engine/Device/Application.h"
#include "Engine/Device/Screen.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/CoverShaders.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {
// The demo screen: two canvases, a card with a soft shadow, a radial fill, rich text, buttons.
void BM_DrawUiDemo(benchmark::State& state) {
    Runtime::Reset();
    Runtime::SetClockMode(ClockMode::Simulated);
    Application::SetContentPath(INKGUARD_CONTENT_DIR);
    SceneManager::LoadScene("UiDemo");
    Runtime::RunFrames(2);
    Rendering::Framebuffer frame(Screen::Width(), Screen::Height());
    for (auto _ : state) {
        frame.Clear(Color::Black());
        UI::CanvasRenderer::DrawAll(frame);
        benchmark::DoNotOptimize(frame.Data());
    }
    Runtime::Reset();
}
BENCHMARK(BM_DrawUiDemo)->Unit(benchmark::kMillisecond);

// What a finger held down asks of the demo screen every frame: is it over the UI? Sixteen points
// over the screen, each through every canvas to the topmost target (or none).
void BM_RaycastUiDemo(benchmark::State& state) {
    Runtime::Reset();
    Runtime::SetClockMode(ClockMode::Simulated);
    Application::SetContentPath(INKGUARD_CONTENT_DIR);
    SceneManager::LoadScene("UiDemo");
    Runtime::RunFrames(2);
    std::vector<Vector2> points;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            points.push_back({Screen::Width() * (i + 0.5f) / 4.0f, Screen::Height() * (j + 0.5f) / 4.0f});
    int hits = 0;
    for (auto _ : state)
        for (Vector2 p : points)
            hits += UI::EventSystem::Raycast(p) != nullptr;
    state.counters["hits/query"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations() * points.size());
    Runtime::Reset();
}
BENCHMARK(BM_RaycastUiDemo)->Unit(benchmark::kMicrosecond);

// One frame of the stage transition's cover over the whole design screen, half covered: the
// Black fade (0) and the Soft wipe (1), which works out every pixel.
void BM_DrawTransitionCover(benchmark::State& state) {
    Runtime::Reset();
    Runtime::SetClockMode(ClockMode::Simulated);
    Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
    auto* canvasObject = SceneObject::Create("Cover");
    canvasObject->AddComponent<UI::Canvas>();
    auto* coverObject = SceneObject::Create("Image", canvasObject->GetTransform());
    auto* rect = coverObject->AddComponent<UI::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* image = coverObject->AddComponent<UI::Image>();
    auto material = std::make_shared<Material>(Color::Black());
    material->SetShader(std::string(state.range(0) == 0 ? UI::CoverShaders::Black : UI::CoverShaders::Soft));
    material->SetFloat("_Threshold", 0.5f);
    image->SetSharedMaterial(material);
    Rendering::Framebuffer frame(Screen::Width(), Screen::Height());
    for (auto _ : state) {
        frame.Clear(Color::White());
        UI::CanvasRenderer::DrawAll(frame);
        benchmark::DoNotOptimize(frame.Data());
    }
    Runtime::Reset();
}
BENCHMARK(BM_DrawTransitionCover)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
