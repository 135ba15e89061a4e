/*
 * Checks the backend that makes no sound but keeps voices on a simulated clock, so game code sees
 * them start, loop and end as usual. Time moves only through Update, which lets the tests step it
 * exactly and compare positions without sleeping. The last test goes through the global
 * AudioSystem, whose current backend is shared state and is therefore reset at both ends.
 */
#include "Engine/Audio/SilentAudioBackend.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Audio;

namespace {
// The sample count is seconds times rate, so Clip(0.1f) has 100 samples at the default rate. Their
// value is irrelevant here; only the length matters.
std::shared_ptr<AudioClip> Clip(float seconds, int rate = 1000) {
    return AudioClip::FromSamples("c", std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.1f), 1,
                                  rate);
}
} // namespace

TEST(SilentAudioBackend, VoicePlaysForTheClipLengthOverPitch) {
    struct Case {
        float pitch, endsAfter;
    };
    // The last two cases show the pitch limits: 100 is held at 4, giving 1 / 4 = 0.25 s, and 0 is
    // held at 0.1, giving 1 / 0.1 = 10 s.
    for (Case c :
         {Case{1.0f, 1.0f}, Case{2.0f, 0.5f}, Case{0.5f, 2.0f}, Case{100.0f, 0.25f}, Case{0.0f, 10.0f}}) {
        SilentAudioBackend backend;
        const VoiceId id = backend.PlayVoice(Clip(1.0f), 1.0f, c.pitch, false);
        ASSERT_NE(id, 0u);
        float t = 0.0f;
        // Stops one step short of the end. For 0.25 s it leaves t at 0.2, and the final step of
        // 0.052 then crosses the end; the small margins absorb float rounding.
        while (t + 0.05f < c.endsAfter - 1e-3f) {
            backend.Update(0.05f);
            t += 0.05f;
            ASSERT_TRUE(backend.IsVoicePlaying(id)) << "pitch " << c.pitch << " at " << t;
        }
        backend.Update(0.05f + 2e-3f);
        EXPECT_FALSE(backend.IsVoicePlaying(id)) << "pitch " << c.pitch;
        EXPECT_EQ(backend.VoiceCount(), 0u);
    }
}

TEST(SilentAudioBackend, LoopsWrapUntilStoppedAndSettingsAreKept) {
    SilentAudioBackend backend;
    const VoiceId id = backend.PlayVoice(Clip(1.0f), 2.0f, 1.0f, true);
    ASSERT_TRUE(backend.FindVoice(id));
    EXPECT_EQ(backend.FindVoice(id)->volume, 1.0f) << "volume is clamped";
    for (int i = 0; i < 25; ++i)
        backend.Update(0.1f);
    ASSERT_TRUE(backend.IsVoicePlaying(id));
    // 25 steps of 0.1 s make 2.5 s, which wraps twice round the 1 s clip to 0.5.
    EXPECT_NEAR(backend.FindVoice(id)->time, 0.5f, 1e-3f);
    backend.SetVoicePitch(id, 1.5f);
    backend.SetVoiceVolume(id, 0.25f);
    backend.Update(0.2f);
    // Position advances by delta times pitch: 0.5 + 0.2 * 1.5 = 0.8.
    EXPECT_NEAR(backend.FindVoice(id)->time, 0.8f, 1e-3f);
    EXPECT_EQ(backend.FindVoice(id)->volume, 0.25f);
    backend.StopVoice(id);
    EXPECT_FALSE(backend.IsVoicePlaying(id));
    backend.SetVoiceVolume(id, 1.0f); // harmless on an ended voice
    backend.StopVoice(id);
    EXPECT_EQ(backend.FindVoice(id), nullptr);
}

TEST(SilentAudioBackend, NothingToPlayGivesNoVoice) {
    SilentAudioBackend backend;
    EXPECT_EQ(backend.PlayVoice(nullptr, 1, 1, false), 0u);
    EXPECT_EQ(backend.PlayVoice(AudioClip::FromSamples("empty", {}), 1, 1, true), 0u);
    EXPECT_FALSE(backend.IsVoicePlaying(0));
    backend.Update(-1.0f); // a bad delta moves nothing
    const VoiceId id = backend.PlayVoice(Clip(0.1f), 1, 1, false);
    backend.Update(-1.0f);
    EXPECT_TRUE(backend.IsVoicePlaying(id));
}

TEST(AudioSystem, DefaultsToSilentAndVoiceIdsStayUniqueAcrossBackends) {
    AudioSystem::SetBackend(nullptr);
    auto* first = dynamic_cast<SilentAudioBackend*>(&AudioSystem::Backend());
    ASSERT_TRUE(first);
    const VoiceId a = AudioSystem::Backend().PlayVoice(Clip(1.0f), 1, 1, false);
    AudioSystem::Update(0.5f);
    EXPECT_NEAR(first->FindVoice(a)->time, 0.5f, 1e-6f);

    AudioSystem::SetBackend(std::make_unique<SilentAudioBackend>());
    EXPECT_FALSE(AudioSystem::Backend().IsVoicePlaying(a)) << "voices end with their backend";
    const VoiceId b = AudioSystem::Backend().PlayVoice(Clip(1.0f), 1, 1, false);
    // The id from the replaced backend may still be held by game code, so the new backend must not
    // hand out the same one.
    EXPECT_NE(a, b);
    AudioSystem::SetBackend(nullptr);
}
