#include "../Support/AllocationCounter.h"

#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
using namespace Engine;

void Setup() {
    Runtime::Reset();
    Runtime::SetClockMode(ClockMode::Simulated);
    Application::SetContentPath(INKGUARD_CONTENT_DIR);
    Resources::ClearCache();
}

// Reading a shipped file into its parsed form: the scene every stage is played in, and a stage.
void BM_ReadContent(benchmark::State& state, const char* path) {
    Setup();
    const auto text = Resources::LoadText(path);
    if (!text) return state.SkipWithError("content missing");
    for (auto _ : state)
        benchmark::DoNotOptimize(Template::Parse(*text, path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}
BENCHMARK_CAPTURE(BM_ReadContent, InGameScene, "Scenes/InGame.json");
BENCHMARK_CAPTURE(BM_ReadContent, Stage2, "Stage/Stage2.json");

// A stage's objects built from its parsed template (its nested templates loaded once), woken and
// destroyed again: what a retry costs in the content loader.
void BM_InstantiateStage(benchmark::State& state) {
    Setup();
    SceneManager::CreateScene("Bench");
    auto stage = Resources::LoadTemplate("Stage/Stage2");
    if (!stage) return state.SkipWithError("content missing");
    Object::Destroy(Instantiate(stage)); // nested templates and assets load here, once
    Runtime::RunFrame();
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state) {
        SceneObject* root = Instantiate(stage);
        benchmark::DoNotOptimize(root);
        Object::Destroy(root);
        Runtime::RunFrame();
    }
    state.counters["allocs/build"] = benchmark::Counter(
        static_cast<double>(Bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    Runtime::Reset();
}
BENCHMARK(BM_InstantiateStage);

} // namespace
