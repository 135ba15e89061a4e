#include "../Support/AllocationCounter.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/GameSounds.h"
#include "Engine/Audio/VoiceMixer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using Engine::Audio::GameSounds;
using Engine::Audio::VoiceMixer;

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

// One device buffer (1024 stereo S16 frames, 23 ms at 44.1 kHz) with N voices sounding at once,
// half of them mono and off the device's rate, all at odd pitches. The mix must allocate nothing.
void BM_VoiceMixerBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    VoiceMixer mixer(voices, 44100, 2, VoiceMixer::SampleFormat::S16);
    auto effects = GameSounds::Effects(22050);
    auto music = GameSounds::Music(44100);
    for (int i = 0; i < voices; ++i) {
        auto clip = i % 2 ? music : effects[static_cast<std::size_t>(i / 2) % effects.size()];
        mixer.Play(static_cast<Engine::Audio::VoiceId>(i + 1), clip, 0.5f,
                   0.8f + 0.05f * static_cast<float>(i % 7), true);
    }
    std::vector<std::int16_t> out(1024 * 2);
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs/mix"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before) /
                                                      static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_VoiceMixerBuffer)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
