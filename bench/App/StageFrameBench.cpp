#include "../Support/AllocationCounter.h"
#include "App/Core/Controller/IInGameController.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "Engine/Content/Resources.h"
#include "Engine/Device/Application.h"
#include "Engine/Device/Input.h"
#include "Engine/Device/Screen.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/RenderSystem.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "LoomLib/Service/BuildStatusService.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {
using namespace Engine;

// A shipped stage in its scene, as the player sees it: the stage is prepared, play starts and a
// finger draws a long wavy line across the screen while every frame is updated and drawn.
class StageRun {
public:
    explicit StageRun(int stageNo) {
        Runtime::Reset();
        Runtime::SetClockMode(ClockMode::Simulated);
        Application::SetTargetFrameRate(60);
        Application::SetContentPath(INKGUARD_CONTENT_DIR);
        Resources::ClearCache();
        LoomLib::Service::BuildStatusService::SetSingleSceneStageNo(stageNo);
        _token = App::Core::Service::GameServiceLocator::OnLocatedGameController() += [this, stageNo] {
            auto controller = App::Core::Service::GameServiceLocator::GetGameController();
            controller->ObservableStatus().Subscribe([this](auto status) {
                if (status == App::Core::Const::Define::kInGameStatus::PlayStart) _playStart = true;
            });
            controller->Prepare(stageNo, false, [this] { _ready = true; });
        };
        SceneManager::CreateScene("Host");
        SceneManager::LoadSceneAsync("InGame", LoadSceneMode::Additive);
        for (int i = 0; i < 120 && !_ready; ++i)
            Runtime::RunFrame();
    }
    ~StageRun() {
        App::Core::Service::GameServiceLocator::OnLocatedGameController() -= _token;
        Runtime::Reset();
        LoomLib::Service::BuildStatusService::SetSingleSceneStageNo(-1);
    }
    bool Ready() const { return _ready; }
    bool PlayStarted() const { return _playStart; }
    void Answer() {
        if (_playStart && !_answered) {
            _answered = true;
            App::Core::Service::GameServiceLocator::GetGameController()->PlayStart();
        }
    }

private:
    Engine::Delegate<void()>::Token _token{};
    bool _ready = false, _playStart = false, _answered = false;
};

// A stroke of `count` points over the upper half of the screen (design pixels, y up).
std::vector<Vector2> Wave(int count) {
    std::vector<Vector2> points;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        points.push_back({60.0f + 630.0f * t, 950.0f + 120.0f * std::sin(12.0f * t)});
    }
    return points;
}

// The timed part: whole frames, updated and drawn, with their allocations counted.
void TimeFrames(benchmark::State& state, Rendering::Framebuffer& frame) {
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state) {
        Runtime::RunFrame();
        RenderSystem::Render(frame);
        benchmark::DoNotOptimize(frame.Data());
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_DrawingFrame(benchmark::State& state) {
    StageRun run(static_cast<int>(state.range(0)));
    if (!run.Ready()) {
        state.SkipWithError("stage not prepared");
        return;
    }
    // Second argument 0: every draw from scratch, as before layers were kept.
    RenderSystem::SetKeepLayers(state.range(1) != 0);
    Rendering::Framebuffer frame(Screen::Width(), Screen::Height());
    // One point a frame for as long as the benchmark runs: the line keeps growing.
    Input::PlayScript(Input::StrokeScript(Wave(4000), 0.0f));
    for (int i = 0; i < 10; ++i) { // warm: first touch, play start, first points
        Runtime::RunFrame();
        run.Answer();
        RenderSystem::Render(frame);
    }
    TimeFrames(state, frame);
    state.counters["draws"] = RenderSystem::DrawCount();
    RenderSystem::SetKeepLayers(true);
}
BENCHMARK(BM_DrawingFrame)->ArgsProduct({{1, 5, 8}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(300);

// The stage on screen, waiting for the first touch: nothing changes, so a frame should neither lay
// out nor allocate anything.
void BM_SteadyFrame(benchmark::State& state) {
    StageRun run(static_cast<int>(state.range(0)));
    if (!run.Ready()) {
        state.SkipWithError("stage not prepared");
        return;
    }
    Rendering::Framebuffer frame(Screen::Width(), Screen::Height());
    for (int i = 0; i < 30; ++i) { // warm: play start and its answer, layers kept
        Runtime::RunFrame();
        run.Answer();
        RenderSystem::Render(frame);
    }
    TimeFrames(state, frame);
}
BENCHMARK(BM_SteadyFrame)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
