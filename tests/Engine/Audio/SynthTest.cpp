/*
 * Checks the sound generator by measuring its buffers: pitch from zero crossings, level from peak
 * and RMS, and exact samples where the arithmetic is simple. Buffers are plain mono float vectors
 * that each step creates or edits in place, so a test generates one, processes it and inspects the
 * result. Very low sample rates such as 10 or 1000 Hz are used where they make times map to small,
 * readable indices.
 */
#include "Engine/Audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace Engine::Audio;
using Wave = Synth::Waveform;
using Buffer = Synth::Buffer;

namespace {

// Upward zero crossings per second: the pitch of a simple periodic wave.
float MeasuredHz(const Buffer& b, std::size_t from, std::size_t to, int rate) {
    int crossings = 0;
    // Pairing a strictly negative sample with a non-negative one counts a cycle once even when a
    // sample lands exactly on zero.
    for (std::size_t i = from + 1; i < to; ++i)
        if (b[i - 1] < 0.0f && b[i] >= 0.0f) ++crossings;
    // One crossing more or less shifts the result by rate / window: 1 Hz over a full second, but
    // 10 Hz over 4410 samples at 44100. The callers' tolerances allow for this.
    return static_cast<float>(crossings) * static_cast<float>(rate) / static_cast<float>(to - from);
}

float Mean(const Buffer& b) {
    return std::accumulate(b.begin(), b.end(), 0.0f) / static_cast<float>(b.size());
}

} // namespace

TEST(Synth, OscillatorsHaveTheirPitchAndLevel) {
    struct Case {
        Wave wave;
        float peak, rms; // of a full-scale wave
    };
    // RMS of a full-scale wave is 1/√2 for a sine, 1 for a square, and 1/√3 for a triangle or a
    // saw.
    const Case cases[] = {{Wave::Sine, 1.0f, 0.7071f},
                          {Wave::Square, 1.0f, 1.0f},
                          {Wave::Triangle, 1.0f, 0.5774f},
                          {Wave::Saw, 1.0f, 0.5774f}};
    for (const Case& c : cases) {
        for (int rate : {22050, 44100}) {
            Synth s(rate);
            // 441 Hz divides both rates evenly, into 50 or 100 samples per cycle, so the second
            // holds whole cycles and the mean should vanish.
            const Buffer b = s.Tone(c.wave, 1.0f, 441.0f, 0.5f);
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.wave) << " at " << rate);
            ASSERT_EQ(b.size(), static_cast<std::size_t>(rate));
            EXPECT_NEAR(MeasuredHz(b, 0, b.size(), rate), 441.0f, 2.0f);
            // The band-limited edges overshoot a little; the level is what matters.
            EXPECT_NEAR(Synth::Peak(b), 0.5f * c.peak, 0.06f);
            EXPECT_NEAR(Synth::Rms(b), 0.5f * c.rms, 0.02f);
            EXPECT_NEAR(Mean(b), 0.0f, 0.01f);
        }
    }
}

TEST(Synth, GlideSlidesThePitchAndSilencesWhatWouldAlias) {
    Synth s(44100);
    const Buffer b = s.Glide(Wave::Sine, 1.0f, 200.0f, 800.0f);
    // The glide is geometric, 200 * 4^t. The first tenth of a second is centred on t = 0.05, which
    // gives about 214 Hz; the last tenth mirrors it at about 746 Hz.
    EXPECT_NEAR(MeasuredHz(b, 0, 4410, 44100), 200.0f * std::pow(4.0f, 0.05f), 15.0f);
    EXPECT_NEAR(MeasuredHz(b, b.size() - 4410, b.size(), 44100), 800.0f * std::pow(4.0f, -0.05f), 25.0f);
    // 30000 Hz lies above half the sample rate, 22050, and cannot be represented, so silence is
    // expected.
    EXPECT_EQ(Synth::Peak(s.Tone(Wave::Saw, 0.1f, 30000.0f)), 0.0f);
}

TEST(Synth, NoiseIsSeededAndCoarseNoiseHolds) {
    Synth a(44100, 7), b(44100, 7), c(44100, 8);
    const Buffer na = a.Tone(Wave::Noise, 0.5f, 44100.0f), nb = b.Tone(Wave::Noise, 0.5f, 44100.0f);
    EXPECT_EQ(na, nb);
    EXPECT_NE(na, c.Tone(Wave::Noise, 0.5f, 44100.0f));
    EXPECT_NEAR(Mean(na), 0.0f, 0.02f);
    // Values spread evenly between -1 and 1 have an RMS of 1/√3, about 0.577.
    EXPECT_NEAR(Synth::Rms(na), 0.577f, 0.02f);
    EXPECT_LT(Synth::Peak(na), 1.0f);
    // At 441 Hz each random value is held for 100 samples.
    const Buffer held = a.Tone(Wave::Noise, 0.1f, 441.0f);
    int changes = 0;
    for (std::size_t i = 1; i < held.size(); ++i)
        changes += held[i] != held[i - 1];
    // 0.1 s is 4410 samples, or about 44 holds of 100. Two equal neighbours or the edge of the
    // buffer can shift the count by one.
    EXPECT_NEAR(changes, 44, 1);
}

TEST(Synth, EnvelopeRisesDecaysHoldsAndReleasesToSilence) {
    Synth s(1000);
    Buffer b(1000, 1.0f);
    // Attack, decay, sustain level and release. At 1000 Hz the attack ends at sample 100, the
    // decay at 300, and the release fills the last 300 samples, from 700 on.
    s.Shape(b, {0.1f, 0.2f, 0.5f, 0.3f});
    EXPECT_EQ(b[0], 0.0f);
    EXPECT_NEAR(b[50], 0.5f, 0.01f);   // half-way up the attack
    EXPECT_NEAR(b[100], 1.0f, 0.01f);  // top
    EXPECT_GT(b[150], 0.5f);           // falling
    EXPECT_NEAR(b[400], 0.5f, 0.001f); // sustain
    EXPECT_NEAR(b[699], 0.5f, 0.001f);
    EXPECT_LT(b[999], 0.01f); // released
    for (std::size_t i = 101; i < 1000; ++i)
        ASSERT_LE(b[i], b[i - 1] + 1e-6f) << i;
}

TEST(Synth, FiltersPassTheirBandAndStopTheRest) {
    struct Case {
        Synth::FilterType type;
        float cutoff, tone, gain; // expected gain of a steady tone
        float resonance = 0.707f;
    };
    const Case cases[] = {{Synth::FilterType::LowPass, 500, 100, 1.0f},
                          {Synth::FilterType::LowPass, 500, 8000, 0.0f},
                          {Synth::FilterType::HighPass, 2000, 10000, 1.0f},
                          {Synth::FilterType::HighPass, 2000, 100, 0.0f},
                          {Synth::FilterType::BandPass, 1000, 1000, 1.0f, 4.0f},
                          {Synth::FilterType::BandPass, 1000, 10000, 0.0f, 4.0f}};
    for (const Case& c : cases) {
        Synth s(44100);
        Buffer b = s.Tone(Wave::Sine, 0.5f, c.tone);
        const float before = Synth::Rms(b);
        s.Filter(b, c.type, c.cutoff, c.cutoff, c.resonance);
        // Leaves out the first 0.1 s, where the filter is still settling and the gain is not yet
        // steady.
        const float gain = Synth::Rms(Buffer(b.begin() + 4410, b.end())) / before;
        EXPECT_NEAR(gain, c.gain, 0.1f) << static_cast<int>(c.type) << " " << c.tone << " Hz";
    }
}

TEST(Synth, MixGrowsOrWrapsAndEchoRepeats) {
    Buffer target(4, 0.0f);
    // Three samples at offset 3 need a length of 6, so the target grows from 4.
    Synth::Mix(target, {1, 1, 1}, 3, 0.5f);
    EXPECT_EQ(target, (Buffer{0, 0, 0, 0.5f, 0.5f, 0.5f}));
    // With wrapping the length stays 6: the samples land at 4, 5 and then 0, on top of what is
    // already there.
    Synth::Mix(target, {1, 2, 3}, 4, 1.0f, true);
    EXPECT_EQ(target, (Buffer{3, 0, 0, 0.5f, 1.5f, 2.5f}));

    Synth s(10);
    Buffer click{1, 0, 0, 0, 0};
    // At 10 Hz the delay is 2 samples. Two repeats need 4 more samples, so the buffer grows from 5
    // to 9.
    s.Echo(click, 0.2f, 0.5f, 2, false);
    EXPECT_EQ(click, (Buffer{1, 0, 0.5f, 0, 0.25f, 0, 0, 0, 0}));
    Buffer loop{1, 0, 0, 0, 0};
    // The delay is 3 samples here: the first repeat lands at 3, the second at 6, which wraps to 1
    // so that the loop keeps its length.
    s.Echo(loop, 0.3f, 0.5f, 2, true);
    EXPECT_EQ(loop, (Buffer{1, 0.25f, 0, 0.5f, 0}));
}

TEST(Synth, LevelHelpers) {
    Buffer b{0.2f, -0.4f, 0.1f};
    // The loudest sample by magnitude is -0.4, so the gain is 2 and 0.2 becomes 0.4.
    Synth::Normalize(b, 0.8f);
    EXPECT_FLOAT_EQ(Synth::Peak(b), 0.8f);
    EXPECT_FLOAT_EQ(b[0], 0.4f);
    Buffer silent(3, 0.0f);
    // A peak of 0 offers nothing to scale by; the buffer has to stay silent rather than fill with
    // NaN.
    Synth::Normalize(silent, 0.8f);
    EXPECT_EQ(Synth::Peak(silent), 0.0f);
    Buffer loud{1.0f, -1.0f, 0.1f};
    Synth::SoftClip(loud, 3.0f);
    EXPECT_FLOAT_EQ(loud[0], 1.0f);
    EXPECT_GT(loud[2], 0.1f) << "quiet parts are lifted";
    Synth s(100);
    Buffer fade(10, 1.0f);
    // Each fade covers 3 of the 10 samples, so the middle keeps its full level.
    s.Fade(fade, 0.03f, 0.03f);
    EXPECT_EQ(fade.front(), 0.0f);
    EXPECT_EQ(fade.back(), 0.0f);
    EXPECT_EQ(fade[5], 1.0f);
}
