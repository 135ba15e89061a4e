/*
 * Checks how audio clips are made from samples, written as 16-bit WAV and read back from memory or
 * disk. The helpers assemble WAV files byte by byte, so a test can put a single wrong field into
 * an otherwise valid file. Loading checks the headers and gives either a clip or null with a log
 * line, while the samples are decoded when first asked for. Several tests therefore call Samples()
 * on purpose, to reach the decoding step as well.
 */
#include "Engine/Audio/AudioClip.h"

#include "Engine/Core/Debug.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as WAV stores its numbers. The buffer must already reach past at + 1;
// nothing is grown here.
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Writes a chunk as a four-byte tag, a four-byte size and the body. The size leaves out the
// padding byte that keeps the next chunk on an even offset: a 5-byte body records 5 but takes 8 +
// 5 + 1 = 14 bytes.
void Append(Bytes& b, const char* tag, const Bytes& body) {
    const std::size_t at = b.size();
    b.resize(at + 8);
    std::memcpy(b.data() + at, tag, 4);
    Put32(b, at + 4, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
}
// The 16-byte basic format: tag, channels, rate, bytes per second, block align and bits. For
// stereo 32-bit at 48000 the derived fields are 384000 bytes per second and a block align of 8.
Bytes Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes f(16);
    Put16(f, 0, tag);
    Put16(f, 2, channels);
    Put32(f, 4, rate);
    Put32(f, 8, rate * channels * bits / 8);
    Put16(f, 12, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(f, 14, bits);
    return f;
}
Bytes Riff(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [tag, body] : chunks)
        Append(b, tag, body);
    // Filled in last, when the total is known; the RIFF size does not count its own tag and size
    // field, hence the 8.
    Put32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    return b;
}
Bytes Floats(const std::vector<float>& v) {
    Bytes b(v.size() * 4);
    // Copies the bit patterns, so NaN and out-of-range values reach the loader unchanged.
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

} // namespace

// Six samples over two channels make three frames. The refused clips have a sample count that does
// not divide by the channels, three channels, and a rate of zero; each returns null and logs one
// line.
TEST(AudioClip, FromSamplesChecksTheLayout) {
    Tests::LogCapture log;
    auto stereo = AudioClip::FromSamples("s", {0, 0, 0.5f, -0.5f, 1, 1}, 2, 22050);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->FrameCount(), 3u);
    EXPECT_FLOAT_EQ(stereo->Length(), 3.0f / 22050.0f);
    EXPECT_NE(stereo->Id(), AudioClip::FromSamples("t", {0})->Id());

    EXPECT_FALSE(AudioClip::FromSamples("odd", {0, 0, 0}, 2));
    EXPECT_FALSE(AudioClip::FromSamples("three", {0, 0, 0}, 3));
    EXPECT_FALSE(AudioClip::FromSamples("rate", {0}, 1, 0));
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_NE(log.Lines()[0].find("'odd'"), std::string::npos);
}

TEST(AudioClip, SixteenBitRoundTrip) {
    for (int channels : {1, 2}) {
        std::vector<float> samples;
        for (int i = 0; i < 200; ++i)
            samples.push_back(std::sin(0.1f * i) * 0.9f);
        // With the next line this makes 202 samples, an even number, so the stereo pass still has
        // whole frames.
        samples.push_back(1.5f); // clamped on the way out
        samples.push_back(-1.0f);
        auto clip = AudioClip::FromSamples("tone", samples, channels, 22050);
        ASSERT_TRUE(clip);
        auto back = AudioClip::LoadWavFromMemory("tone.wav", clip->EncodeWav16());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Channels(), channels);
        EXPECT_EQ(back->SampleRate(), 22050);
        ASSERT_EQ(back->Samples().size(), samples.size());
        // The tolerance of 1/16000 is about two steps of a 16-bit sample, enough for rounding on
        // the way out and back.
        for (std::size_t i = 0; i < samples.size(); ++i)
            EXPECT_NEAR(back->Samples()[i], std::clamp(samples[i], -1.0f, 1.0f), 1.0f / 16000.0f) << i;
    }
}

TEST(AudioClip, LoadsFloatAndExtensibleFilesSkippingOtherChunks) {
    // Six floats are 24 bytes, which at 8 bytes per stereo frame gives the three frames expected
    // below.
    const Bytes data = Floats({0.25f, -0.5f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 4.0f, -1e30f});
    Bytes extensible = Fmt(0xFFFE, 2, 48000, 32);
    // The extensible header is the basic 16 bytes, a two-byte extension size and the 22 bytes that
    // size announces, 40 in total. The real sample format then stands in the sub-format, not in
    // the leading tag.
    extensible.resize(40);
    Put16(extensible, 16, 22);
    Put16(extensible, 18, 32);
    Put16(extensible, 24, 3); // sub-format: IEEE float
    // Both headers describe the same data, so they must lead to identical clips.
    for (const Bytes& fmt : {Fmt(3, 2, 48000, 32), extensible}) {
        // A LIST chunk of odd size in front of the format, as some editors write.
        auto clip = AudioClip::LoadWavFromMemory(
            "f.wav", Riff({{"LIST", Bytes(5, 'x')}, {"fmt ", fmt}, {"data", data}}));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_EQ(clip->SampleRate(), 48000);
        // Known from the header alone, before the samples are first asked for.
        EXPECT_EQ(clip->FrameCount(), 3u);
        EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 48000.0f);
        EXPECT_EQ(clip->Samples(), (std::vector<float>{0.25f, -0.5f, 0.0f, 1.0f, 1.0f, -1.0f}))
            << "NaN becomes silence, a sample past full scale is held at it";
    }
}

// The first use decodes; a mixer thread and the game may both be first.
TEST(AudioClip, DecodesOnceWhenFirstAskedFromSeveralThreads) {
    std::vector<float> samples(4096);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin(static_cast<float>(i) * 0.01f) * 0.5f;
    auto source = AudioClip::FromSamples("sine", samples);
    ASSERT_TRUE(source);
    auto clip = AudioClip::LoadWavFromMemory("sine.wav", source->EncodeWav16());
    ASSERT_TRUE(clip);
    // Each thread writes only its own slot and the slots are read after the joins, so the test
    // itself needs no lock.
    std::vector<const std::vector<float>*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] { seen[t] = &clip->Samples(); });
    for (auto& thread : threads)
        thread.join();
    // Equal addresses show that the threads were handed one shared vector and not a decoded copy
    // each.
    for (const auto* s : seen)
        EXPECT_EQ(s, seen[0]);
    ASSERT_EQ(clip->Samples().size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); i += 97)
        EXPECT_NEAR(clip->Samples()[i], samples[i], 1.0f / 16000.0f) << i;
}

TEST(AudioClip, LoadWavNamesTheClipAndTheFailingFile) {
    Tests::LogCapture log;
    const auto dir = std::filesystem::temp_directory_path();
    const std::string good = (dir / "inkguard_clip_test_Chime.wav").string();
    // The clip is saved under the name x, but the loaded one is named after its file, without
    // directory and extension.
    ASSERT_TRUE(AudioClip::FromSamples("x", {0.1f, 0.2f})->SaveWav(good));
    auto clip = AudioClip::LoadWav(good);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "inkguard_clip_test_Chime");
    std::filesystem::remove(good);

    const std::string missing = (dir / "inkguard_no_such_clip.wav").string();
    EXPECT_FALSE(AudioClip::LoadWav(missing));
    // The capture has been running since the start of the test, so this also shows that the
    // successful save and load logged nothing.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(missing), std::string::npos) << log.Lines()[0];
}

TEST(AudioClip, RejectsBrokenFilesWithAReason) {
    const Bytes pcm(8, 0);
    Bytes misaligned = Fmt(1, 2, 44100, 16);
    // Two 16-bit channels need a block align of 4; this header claims 3.
    Put16(misaligned, 12, 3);
    // Carries the extensible tag but only the basic 16 bytes, so there is no sub-format to read.
    Bytes shortExtensible = Fmt(0xFFFE, 1, 44100, 16);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    // Each reason is a piece of the expected log line. Sizes are chosen so that the intended fault
    // is the one found: six 16-bit channels get 12 bytes, exactly one frame, while the partial
    // frame case has 6 bytes where a frame takes 4.
    const Case cases[] = {
        {"empty", {}, "not a RIFF"},
        {"not riff", Bytes(64, 'A'), "not a RIFF"},
        {"no fmt", Riff({{"data", pcm}}), "no fmt"},
        {"no data", Riff({{"fmt ", Fmt(1, 1, 44100, 16)}}), "no data"},
        {"empty data", Riff({{"fmt ", Fmt(1, 1, 44100, 16)}, {"data", {}}}), "no samples"},
        {"two fmt", Riff({{"fmt ", Fmt(1, 1, 44100, 16)}, {"fmt ", Fmt(1, 1, 44100, 16)}, {"data", pcm}}),
         "more than one fmt"},
        {"8-bit", Riff({{"fmt ", Fmt(1, 1, 44100, 8)}, {"data", pcm}}), "unsupported sample format"},
        {"24-bit", Riff({{"fmt ", Fmt(1, 1, 44100, 24)}, {"data", Bytes(6, 0)}}),
         "unsupported sample format"},
        {"compressed", Riff({{"fmt ", Fmt(2, 1, 44100, 16)}, {"data", pcm}}), "unsupported sample format"},
        {"six channels", Riff({{"fmt ", Fmt(1, 6, 44100, 16)}, {"data", Bytes(12, 0)}}), "channels"},
        {"zero rate", Riff({{"fmt ", Fmt(1, 1, 0, 16)}, {"data", pcm}}), "sample rate"},
        {"huge rate", Riff({{"fmt ", Fmt(1, 1, 4000000000u, 16)}, {"data", pcm}}), "sample rate"},
        {"block align", Riff({{"fmt ", misaligned}, {"data", pcm}}), "block align"},
        {"short fmt", Riff({{"fmt ", Bytes(10, 1)}, {"data", pcm}}), "fmt chunk too short"},
        {"short extensible", Riff({{"fmt ", shortExtensible}, {"data", pcm}}), "extensible"},
        {"partial frame", Riff({{"fmt ", Fmt(1, 2, 44100, 16)}, {"data", Bytes(6, 0)}}),
         "whole number of frames"},
    };
    for (const Case& c : cases) {
        // A new capture per case, so the count below covers this file alone.
        Tests::LogCapture log;
        EXPECT_FALSE(AudioClip::LoadWavFromMemory("broken.wav", c.bytes)) << c.what;
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_NE(log.Lines()[0].find("'broken.wav'"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << c.what << ": " << log.Lines()[0];
    }
    // A data chunk that claims more bytes than the file holds.
    Tests::LogCapture log;
    Bytes lying = Riff({{"fmt ", Fmt(1, 1, 44100, 16)}, {"data", pcm}});
    // The size field is the four bytes just before the body, and the body ends the file because 8
    // bytes need no padding. Here the file has 52 bytes, so the field is at 52 - 8 - 4 = 40.
    Put32(lying, lying.size() - pcm.size() - 4, 0xFFFFFFF0u);
    EXPECT_FALSE(AudioClip::LoadWavFromMemory("broken.wav", lying));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("past the end"), std::string::npos) << log.Lines()[0];
}

// Every truncation and many random corruptions of a valid file: never a crash or an overread
// (the sanitizer build checks that), and every result is either null with a log line or a sound clip.
TEST(AudioClip, SurvivesTruncatedAndCorruptedFiles) {
    Tests::LogCapture log;
    Debug::SetEchoToStderr(false); // thousands of expected lines
    const Bytes good = Riff({{"fmt ", Fmt(3, 2, 44100, 32)}, {"data", Floats({0.1f, 0.2f, 0.3f, 0.4f})}});
    // An ASSERT in here leaves only the lambda, so the loops below carry on and the echo is still
    // switched back on at the end.
    auto check = [&](const Bytes& bytes) {
        const std::size_t linesBefore = log.Lines().size();
        auto clip = AudioClip::LoadWavFromMemory("fuzz.wav", bytes);
        if (!clip) {
            // A refusal must add exactly one line, neither silence nor a series of messages.
            ASSERT_EQ(log.Lines().size(), linesBefore + 1);
            return;
        }
        ASSERT_TRUE(clip->Channels() == 1 || clip->Channels() == 2);
        // Asking for the samples forces the decoding, which a header-only load would otherwise
        // leave untested.
        ASSERT_EQ(clip->Samples().size() % static_cast<std::size_t>(clip->Channels()), 0u);
        for (float s : clip->Samples())
            ASSERT_TRUE(std::isfinite(s));
    };
    // Runs from the empty file to the one lacking just its last byte.
    for (std::size_t n = 0; n < good.size(); ++n)
        check(Bytes(good.begin(), good.begin() + static_cast<long>(n)));
    // The fixed seed repeats the same corruptions on each run, so a failure can be reproduced.
    std::mt19937 rng(1234);
    for (int i = 0; i < 5000; ++i) {
        Bytes bytes = good;
        const int flips = 1 + static_cast<int>(rng() % 4);
        // A hit may repeat a position or write the value already there, so the file can stay
        // valid; that is why check accepts either outcome.
        for (int f = 0; f < flips; ++f)
            bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        check(bytes);
    }
    for (int i = 0; i < 500; ++i) {
        Bytes garbage(rng() % 96);
        for (auto& b : garbage)
            b = static_cast<std::uint8_t>(rng());
        // Every other buffer gets a proper RIFF header, so the garbage behind it reaches the chunk
        // reading instead of failing at the first test. The length is given as 12 because the text
        // contains zero bytes.
        if (garbage.size() >= 12 && i % 2) std::memcpy(garbage.data(), "RIFF\0\0\0\0WAVE", 12);
        check(garbage);
    }
    // The setting is static and would otherwise carry over into later tests.
    Debug::SetEchoToStderr(true);
}

// Loading a file reads only its headers: the samples come from disk on first use, and a file gone
// by then leaves a silent clip of the same length rather than a crash.
TEST(AudioClip, AFileClipReadsItsSamplesOnFirstUse) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string path = (dir / "inkguard_clip_test_Lazy.wav").string();
    const std::vector<float> samples{0.5f, -0.25f, 0.125f, 0.0f, -0.5f, 0.25f};
    ASSERT_TRUE(AudioClip::FromSamples("x", samples, 2, 22050)->SaveWav(path));

    auto clip = AudioClip::LoadWav(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->FrameCount(), 3u);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 22050.0f);
    // Loaded while the file still exists, but its samples are not touched until the file has been
    // removed.
    auto gone = AudioClip::LoadWav(path);
    ASSERT_TRUE(gone);

    ASSERT_EQ(clip->Samples().size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(clip->Samples()[i], samples[i], 1.0f / 16000.0f) << i;
    std::filesystem::remove(path);

    Tests::LogCapture log;
    ASSERT_EQ(gone->Samples().size(), samples.size());
    for (float s : gone->Samples())
        EXPECT_EQ(s, 0.0f);
    // Samples() has been called twice by now, yet the failed read is reported once.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(path), std::string::npos) << log.Lines()[0];
}
