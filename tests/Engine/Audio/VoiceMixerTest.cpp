/*
 * Drives the software mixer directly, with no audio device, and compares its output frame by
 * frame. Callers start voices under ids of their own, Mix renders the requested frames and
 * advances each voice, and Release lets go of clips whose voices are finished. Since time moves
 * only with the frames requested, the order of Mix, parameter changes and Release in a test
 * decides exactly what is heard.
 */
#include "Engine/Audio/VoiceMixer.h"

#include "Engine/Audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace Engine;
using namespace Engine::Audio;

namespace {

constexpr int kRate = 1000; // a glide then lasts 5 frames
using Format = VoiceMixer::SampleFormat;

std::shared_ptr<AudioClip> Clip(std::vector<float> samples, int channels = 1, int rate = kRate) {
    return AudioClip::FromSamples("clip", std::move(samples), channels, rate);
}

std::vector<float> MixF32(VoiceMixer& mixer, std::size_t frames) {
    // Filled with an impossible level, so a frame that Mix fails to write shows up as -9 instead
    // of passing for silence.
    std::vector<float> out(frames * static_cast<std::size_t>(mixer.Channels()), -9.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

// One channel of interleaved output.
std::vector<float> Channel(const std::vector<float>& out, int channels, int c) {
    std::vector<float> one;
    for (std::size_t i = static_cast<std::size_t>(c); i < out.size(); i += static_cast<std::size_t>(channels))
        one.push_back(out[i]);
    return one;
}

void ExpectSamples(const std::vector<float>& got, const std::vector<float>& want) {
    // A fatal assertion leaves only this helper, which is enough to keep the loop below from
    // indexing past the shorter vector.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << "frame " << i;
}

} // namespace

// Blocks of 3 frames, so every case also crosses block boundaries.
TEST(VoiceMixer, RendersTheClipAtItsPitchVolumeRateAndLoop) {
    const std::vector<float> ramp{0.1f, 0.2f, 0.3f, 0.4f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float volume, pitch;
        bool loop;
        int clipRate;
        std::vector<float> heard;
    };
    // Positions between samples are interpolated linearly. At pitch 0.5 the eighth frame reads
    // position 3.5: a one-shot has no next sample and holds 0.4, while a loop blends 0.4 with the
    // first sample, 0.1, into 0.25. A clip at half the device rate advances by the same half step.
    // Pitch 4 on four samples lands on the first one every time, hence the constant 0.1.
    const Case cases[] = {
        {"once", 1, 1, false, kRate, {0.1f, 0.2f, 0.3f, 0.4f, 0, 0}},
        {"loop across the end", 1, 1, true, kRate, {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f}},
        {"pitch 2", 1, 2, false, kRate, {0.1f, 0.3f, 0, 0}},
        {"pitch 0.5", 1, 0.5f, false, kRate, {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.4f, 0, 0}},
        {"pitch 0.5 loop blends the end into the start",
         1,
         0.5f,
         true,
         kRate,
         {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.25f, 0.1f, 0.15f}},
        {"clip at half the device rate",
         1,
         1,
         false,
         kRate / 2,
         {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.4f, 0}},
        {"volume", 0.5f, 1, false, kRate, {0.05f, 0.1f, 0.15f, 0.2f, 0}},
        {"volume above 1 is held at 1", 3, 1, false, kRate, {0.1f, 0.2f, 0.3f, 0.4f, 0}},
        {"NaN volume is silent", nan, 1, false, kRate, {0, 0, 0, 0, 0}},
        {"NaN pitch plays at 1", 1, nan, false, kRate, {0.1f, 0.2f, 0.3f, 0.4f, 0}},
        {"pitch above the range is held at 4", 1, 100, true, kRate, {0.1f, 0.1f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceMixer mixer(4, kRate, 2, Format::F32, 3);
        ASSERT_TRUE(mixer.Play(1, Clip(ramp, 1, c.clipRate), c.volume, c.pitch, c.loop));
        const auto out = MixF32(mixer, c.heard.size());
        const auto left = Channel(out, 2, 0);
        ExpectSamples(left, c.heard);
        EXPECT_EQ(Channel(out, 2, 1), left) << "a mono clip goes to both channels";
        // Each one-shot's list runs past the end of its clip, so only looping voices can still be
        // playing.
        EXPECT_EQ(mixer.IsPlaying(1), c.loop);
    }
}

TEST(VoiceMixer, StereoClipsKeepTheirSidesAndFoldDownToMono) {
    auto clip = Clip({0.2f, -0.4f, 0.6f, 0.0f}, 2);
    VoiceMixer stereo(2, kRate, 2, Format::F32);
    ASSERT_TRUE(stereo.Play(1, clip, 1, 1, false));
    ExpectSamples(MixF32(stereo, 3), {0.2f, -0.4f, 0.6f, 0.0f, 0, 0});

    VoiceMixer mono(2, kRate, 1, Format::F32);
    ASSERT_TRUE(mono.Play(1, clip, 1, 1, false));
    // Mono output is the average of both sides: (0.2 - 0.4) / 2 = -0.1 and (0.6 + 0) / 2 = 0.3.
    ExpectSamples(MixF32(mono, 3), {-0.1f, 0.3f, 0});
}

TEST(VoiceMixer, SumsVoicesAndClipsToTheDeviceFormat) {
    auto loud = Clip(std::vector<float>(8, 0.7f));
    auto low = Clip(std::vector<float>(8, -0.7f));
    auto half = Clip(std::vector<float>(8, 0.25f));
    struct Case {
        std::shared_ptr<AudioClip> a, b;
        std::int16_t s16;
        float f32;
    };
    // Two voices at 0.7 add up to 1.4 and are limited to full scale. The 16-bit range is
    // symmetric, so the low end is -32767. Two at 0.25 give 0.5 * 32767 = 16383.5, rounded to
    // 16384. Opposite voices cancel exactly.
    for (const Case& c : {Case{loud, loud, 32767, 1.0f}, Case{low, low, -32767, -1.0f},
                          Case{half, half, 16384, 0.5f}, Case{loud, low, 0, 0.0f}}) {
        VoiceMixer s16(4, kRate, 1, Format::S16);
        VoiceMixer f32(4, kRate, 1, Format::F32);
        for (VoiceMixer* m : {&s16, &f32}) {
            ASSERT_TRUE(m->Play(1, c.a, 1, 1, false));
            ASSERT_TRUE(m->Play(2, c.b, 1, 1, false));
        }
        std::int16_t shortOut[2];
        s16.Mix(shortOut, 2);
        EXPECT_EQ(shortOut[1], c.s16);
        EXPECT_EQ(MixF32(f32, 2)[1], c.f32);
    }
}

TEST(VoiceMixer, VolumeChangesAndStopsGlideWithoutAClick) {
    // The largest volume change per frame: a full swing takes 5 frames at this rate, so 0.2.
    const float rampStep = 1.0f / (VoiceMixer::kRampSeconds * kRate);
    VoiceMixer mixer(2, kRate, 1, Format::F32);
    ASSERT_TRUE(mixer.Play(7, Clip(std::vector<float>(4, 1.0f)), 1.0f, 1.0f, true));
    MixF32(mixer, 10);
    mixer.SetVolume(7, 0.2f);
    // Going from 1 to 0.2 at 0.2 per frame yields 0.8, 0.6, 0.4, 0.2 and then stays there.
    ExpectSamples(MixF32(mixer, 6), {1 - rampStep, 1 - 2 * rampStep, 1 - 3 * rampStep, 0.2f, 0.2f, 0.2f});

    mixer.Stop(7);
    EXPECT_FALSE(mixer.IsPlaying(7)) << "stopped at once for the game";
    ExpectSamples(MixF32(mixer, 3), {0.0f, 0.0f, 0.0f}); // 0.2 falls to 0 in the first frame
    // The faded voice still holds its clip here, because mixing does not let go of it; only the
    // Release below does.
    EXPECT_EQ(mixer.HeldCount(), 1u);
    mixer.Release();
    EXPECT_EQ(mixer.HeldCount(), 0u);

    // A stop from full volume takes the whole glide.
    ASSERT_TRUE(mixer.Play(8, Clip(std::vector<float>(4, 1.0f)), 1.0f, 1.0f, true));
    MixF32(mixer, 2);
    mixer.Stop(8);
    // Expected values are 0.8, 0.6, 0.4, 0.2, 0 and then silence for the last two frames.
    const auto fade = MixF32(mixer, 7);
    for (std::size_t i = 0; i < fade.size(); ++i)
        EXPECT_NEAR(fade[i], std::max(0.0f, 1 - rampStep * static_cast<float>(i + 1)), 1e-5f) << i;
}

TEST(VoiceMixer, PitchChangeContinuesFromTheSamePlace) {
    std::vector<float> ramp(100);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 100.0f;
    VoiceMixer mixer(1, kRate, 1, Format::F32);
    ASSERT_TRUE(mixer.Play(1, Clip(ramp), 1, 1, true));
    MixF32(mixer, 10);
    mixer.SetPitch(1, 2.0f);
    // Sample i has the value i / 100, so the output shows the read position. Ten frames at pitch 1
    // reach position 10; four at pitch 2 reach 18, where the half-speed part then picks up.
    ExpectSamples(MixF32(mixer, 4), {0.10f, 0.12f, 0.14f, 0.16f});
    mixer.SetPitch(1, 0.5f);
    ExpectSamples(MixF32(mixer, 3), {0.18f, 0.185f, 0.19f});
}

TEST(VoiceMixer, RunsOutOfVoicesThenReusesThem) {
    VoiceMixer mixer(2, kRate, 1, Format::F32);
    auto longClip = Clip(std::vector<float>(100, 0.1f));
    // Watches the clip without owning it, so its expiry shows when the mixer drops the last
    // reference.
    std::weak_ptr<const AudioClip> shortClip;
    {
        auto clip = Clip(std::vector<float>(3, 0.1f));
        shortClip = clip;
        ASSERT_TRUE(mixer.Play(1, clip, 1, 1, false));
    }
    ASSERT_TRUE(mixer.Play(2, longClip, 1, 1, false));
    EXPECT_FALSE(mixer.Play(3, longClip, 1, 1, false)) << "both voices busy";

    // A stopped voice, still fading out, is taken when nothing else is free.
    mixer.Stop(2);
    // Play may take over a voice that is fading after Stop, but not one that is still playing, as
    // the refusal above shows.
    EXPECT_TRUE(mixer.Play(3, longClip, 1, 1, false));
    EXPECT_FALSE(mixer.IsPlaying(2));
    EXPECT_TRUE(mixer.IsPlaying(3));

    // A one-shot that has ended keeps its clip until Release, but its voice is free.
    MixF32(mixer, 5);
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_FALSE(shortClip.expired()) << "the mix frees nothing";
    mixer.Release();
    EXPECT_TRUE(shortClip.expired());
    EXPECT_TRUE(mixer.Play(4, longClip, 1, 1, false));
    // Voices 3 and 4, the latter in the place that voice 1 gave up.
    EXPECT_EQ(mixer.PlayingCount(), 2u);

    EXPECT_FALSE(mixer.Play(0, longClip, 1, 1, false)) << "0 is never a voice";
    EXPECT_FALSE(mixer.Play(5, nullptr, 1, 1, false));
    // A game may hold an id longer than its voice lives, so calls with a stale id must leave the
    // other voices alone.
    mixer.Stop(99); // unknown ids are ignored
    mixer.SetVolume(99, 0);
    mixer.SetPitch(99, 2);
    EXPECT_EQ(mixer.PlayingCount(), 2u);
}
