#include "Engine/Audio/GameSounds.h"

#include <benchmark/benchmark.h>

using Engine::Audio::GameSounds;

namespace {

// The whole set should be made well under 100 ms, so it can be built at start-up.
void BM_GameSoundsAll(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto effects = GameSounds::Effects(rate);
        auto music = GameSounds::Music(rate);
        benchmark::DoNotOptimize(effects.data());
        benchmark::DoNotOptimize(music.get());
    }
    state.SetLabel("all seven sounds");
}
BENCHMARK(BM_GameSoundsAll)->Arg(22050)->Arg(44100)->Unit(benchmark::kMillisecond);

void BM_GameSoundsMusic(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GameSounds::Music(44100).get());
}
BENCHMARK(BM_GameSoundsMusic)->Unit(benchmark::kMillisecond);

void BM_GameSoundsEffects(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GameSounds::Effects(44100).data());
}
BENCHMARK(BM_GameSoundsEffects)->Unit(benchmark::kMillisecond);

} // namespace
