#include "Engine/Device/Application.h"
#include "Engine/Device/Screen.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/CanvasRenderer.h"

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
} // namespace
