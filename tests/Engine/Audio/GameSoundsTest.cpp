/*
 * Generates the game's built-in sounds and checks them as plain sample data, without playing them.
 * A table pairs each generator with its expected name and length, and one test runs them at two
 * sample rates for level, length and repeatability. The others look at clicks at the edges of
 * effects, the order of the effect list, and the loop point of the music.
 */
#include "Engine/Audio/GameSounds.h"

#include "Engine/Audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Engine;
using namespace Engine::Audio;

namespace {

// One generator, which takes the sample rate, with the name its clip must carry and the limits for
// its length in seconds.
struct Sound {
    std::shared_ptr<AudioClip> (*make)(int);
    const char* name;
    float minSeconds, maxSeconds;
};
const Sound kSounds[] = {
    {GameSounds::Clear, "Clear", 0.5f, 2.5f},
    {GameSounds::BoyDead, "BoyDead", 0.2f, 1.0f},
    {GameSounds::Eat, "Eat", 0.15f, 0.8f},
    {GameSounds::Stab, "Stab", 0.1f, 0.6f},
    {GameSounds::Explosion, "Explosion", 0.8f, 2.5f},
    {GameSounds::Coin, "Coin", 0.2f, 0.8f},
    {GameSounds::Music, "Music", 8.0f, 16.0f},
};

} // namespace

TEST(GameSounds, EverySoundIsCleanAndInRange) {
    for (const Sound& sound : kSounds) {
        // The limits are in seconds, so the same ones must hold at both rates.
        for (int rate : {22050, 44100}) {
            SCOPED_TRACE(testing::Message() << sound.name << " at " << rate);
            auto clip = sound.make(rate);
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->Name(), sound.name);
            EXPECT_EQ(clip->Channels(), 1);
            EXPECT_EQ(clip->SampleRate(), rate);
            EXPECT_GE(clip->Length(), sound.minSeconds);
            EXPECT_LE(clip->Length(), sound.maxSeconds);
            const auto& s = clip->Samples();
            ASSERT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
            EXPECT_LE(Synth::Peak(s), 0.9f);
            EXPECT_GE(Synth::Peak(s), 0.5f);
            // The peak alone would pass a near-silent clip with one spike; the average level rules
            // that out.
            EXPECT_GE(Synth::Rms(s), 0.05f) << "audible";
            EXPECT_EQ(clip->Samples(), sound.make(rate)->Samples()) << "deterministic";
        }
    }
}

TEST(GameSounds, EffectsStartAndEndSilentSoTheyDoNotClick) {
    for (const auto& clip : GameSounds::Effects()) {
        const auto& s = clip->Samples();
        EXPECT_LT(std::fabs(s.front()), 1e-3f) << clip->Name();
        EXPECT_LT(std::fabs(s.back()), 1e-3f) << clip->Name();
        // The last 5 ms are already quiet: the fade only finishes a tail, it does not cut a sound.
        const std::size_t tail = static_cast<std::size_t>(clip->SampleRate() / 200);
        // Covers rate / 200 samples, which is 110 at 22050 Hz.
        EXPECT_LT(Synth::Peak({s.end() - static_cast<long>(tail), s.end()}), 0.1f) << clip->Name();
    }
}

// Music is not part of this list; only the six effects are.
TEST(GameSounds, EffectsComeInTheGamesIndexOrder) {
    std::vector<std::string> names;
    for (const auto& clip : GameSounds::Effects(22050))
        names.push_back(clip->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Clear", "BoyDead", "Eat", "Stab", "Explosion", "Coin"}));
}

TEST(GameSounds, MusicLoopsWithoutASeamAndIsNotTooLoud) {
    auto music = GameSounds::Music();
    const auto& s = music->Samples();
    // The step from the last sample to the first is no bigger than steps inside the tune.
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The step that 99 in 100 do not exceed: with 100000 steps it is entry 99000 after sorting.
    // Taking the largest instead would let one sharp jump in the tune excuse an equally sharp
    // seam.
    const float typical = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(s.front() - s.back()), typical);
    // Something is already sounding at the top of the loop: the tails of the last bar.
    EXPECT_GT(Synth::Peak({s.begin(), s.begin() + 100}), 0.01f);
    EXPECT_LT(Synth::Rms(s), 0.2f);
    EXPECT_LE(Synth::Peak(s), 0.75f);
}
