/*
 * Plays short sine clips through the SDL mixer backend while SDL's disk driver takes the place of
 * a sound card, then reads the raw output back as 16-bit samples to measure when sound starts,
 * when it ends and how loud it gets. The fixture selects driver and file through environment
 * variables, so a backend may be created only after SetUp has run. Output advances in real time,
 * so tests sleep or poll and report elapsed time through Update. A backend must be destroyed
 * before its file is read or another device is opened.
 */
#include "Engine/Audio/SdlMixerAudioBackend.h"

#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Audio/Synth.h"
#include "Engine/Core/Debug.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Engine;
using namespace Engine::Audio;

namespace {

// The disk driver writes what the device would play to a file, in real time.
class SdlMixerAudioBackendTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running side by side from writing
        // to the same file.
        _file = (std::filesystem::temp_directory_path() /
                 ("inkguard_audio_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw"))
                    .string();
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        // An unset variable and an empty one are both stored as an empty string, and TearDown
        // unsets the variable in either case.
        _savedDriver = driver ? driver : "";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", _file.c_str(), 1);
    }
    void TearDown() override {
        std::filesystem::remove(_file);
        unsetenv("SDL_DISKAUDIOFILE");
        if (_savedDriver.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", _savedDriver.c_str(), 1);
    }

    // Create hands back a different backend type when no device opens, so the cast decides.
    // Ownership is released only after the cast succeeds; on failure the local pointer still frees
    // the fallback and the caller gets null, which the tests assert on first.
    std::unique_ptr<SdlMixerAudioBackend> Open(int channels = SdlMixerAudioBackend::kDefaultChannels) {
        std::unique_ptr<IAudioBackend> backend = SdlMixerAudioBackend::Create(channels);
        auto* sdl = dynamic_cast<SdlMixerAudioBackend*>(backend.get());
        if (!sdl) return nullptr;
        backend.release();
        return std::unique_ptr<SdlMixerAudioBackend>(sdl);
    }

    // Runs frames on the wall clock until the voice ends; false on time-out.
    static bool WaitUntilEnded(IAudioBackend& backend, VoiceId id, float timeoutSeconds = 5.0f) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::duration<float>(timeoutSeconds);
        auto last = Clock::now();
        while (backend.IsVoicePlaying(id)) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const auto now = Clock::now();
            // Passes the time really elapsed rather than the nominal 5 ms, because a sleep can
            // overshoot by any amount on a busy machine.
            backend.Update(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        return true;
    }

    std::vector<std::int16_t> Written() const {
        std::ifstream in(_file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The halving drops an odd trailing byte, so the copy never reads past the end of the
        // bytes. Samples are taken in the machine's own byte order.
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    std::string _file;
    std::string _savedDriver;
};

std::shared_ptr<AudioClip> Beep(float seconds, float amplitude = 0.8f) {
    Synth s;
    return s.ToClip("Beep", s.Tone(Synth::Waveform::Sine, seconds, 1000.0f, amplitude));
}

} // namespace

// Where the sound is in the device output: first and last loud frame, and the peak.
struct Heard {
    // -1 marks that no loud frame was found. With silent output both stay -1 and the measured
    // length is 0.
    double start = -1, end = -1;
    float peak = 0;
};
Heard Analyse(const std::vector<std::int16_t>& samples, int channels, int rate) {
    Heard h;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The absolute value is computed as an int, so -32768 does not overflow; it comes out just
        // above 1.
        const float v = std::abs(samples[i]) / 32767.0f;
        h.peak = std::max(h.peak, v);
        // A sine passes through zero all the time, but at 1000 Hz the quiet gaps last far less
        // than a millisecond, so the first and last loud samples still bound the beep closely.
        if (v > 0.01f) {
            // Dividing by the channel count turns an interleaved sample index into a frame index:
            // with 2 channels at 44100 Hz, sample 88200 is frame 44100, which is 1.0 s.
            const double t = static_cast<double>(i / static_cast<std::size_t>(channels)) / rate;
            if (h.start < 0) h.start = t;
            h.end = t;
        }
    }
    return h;
}

TEST_F(SdlMixerAudioBackendTest, WritesTheClipAtItsVolumeAndPitch) {
    struct Case {
        float volume, pitch, heardSeconds;
    };
    // The heard length is the clip length divided by pitch: 0.3 / 2 = 0.15 s and 0.3 / 0.5 = 0.6
    // s.
    for (Case c : {Case{0.5f, 1.0f, 0.3f}, Case{1.0f, 2.0f, 0.15f}, Case{0.25f, 0.5f, 0.6f}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pitch " << c.pitch);
        auto backend = Open();
        ASSERT_TRUE(backend);
        const auto played = std::chrono::steady_clock::now();
        const VoiceId id = backend->PlayVoice(Beep(0.3f), c.volume, c.pitch, false);
        ASSERT_NE(id, 0u);
        // The device plays in real time on its own thread: a starved test may find a short voice
        // over already, but never before its length has passed.
        if (!backend->IsVoicePlaying(id)) {
            EXPECT_GE(std::chrono::duration<float>(std::chrono::steady_clock::now() - played).count(),
                      c.heardSeconds);
        }
        ASSERT_TRUE(WaitUntilEnded(*backend, id, 60.0f));
        // Read before the reset below, since the backend that knows the device format no longer
        // exists afterwards.
        const int rate = backend->DeviceSampleRate(), channels = backend->DeviceChannels();
        backend.reset(); // closes the file
        const Heard h = Analyse(Written(), channels, rate);
        // The beep's own amplitude is 0.8, so volume 0.5 should peak near 0.4.
        EXPECT_NEAR(h.peak, 0.8f * c.volume, 0.02f);
        EXPECT_NEAR(h.end - h.start, c.heardSeconds, 0.01);
    }
}

TEST_F(SdlMixerAudioBackendTest, LoopsUntilStopped) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    const VoiceId id = backend->PlayVoice(Beep(0.05f), 1.0f, 1.0f, true);
    // 200 ms covers about four passes of the 50 ms clip, so a voice that failed to loop would be
    // over by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    backend->Update(0.2f);
    EXPECT_TRUE(backend->IsVoicePlaying(id));
    backend->StopVoice(id);
    EXPECT_FALSE(backend->IsVoicePlaying(id));
}

TEST_F(SdlMixerAudioBackendTest, PitchChangeOfALoopKeepsItPlaying) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    const VoiceId id = backend->PlayVoice(Beep(0.1f), 1.0f, 1.0f, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    backend->Update(0.05f);
    backend->SetVoicePitch(id, 1.5f); // continues half-way through, then rejoins the loop
    // Right after the change, the audio rendered for the old pitch and for the new one are both
    // cached; clearing out is left to a later Update.
    EXPECT_EQ(backend->CachedChunkCount(), 2u);
    // About 300 ms at pitch 1.5, where one pass takes roughly 67 ms, so the voice has to get
    // through the remainder and several full loops without a gap.
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        backend->Update(0.01f);
        ASSERT_TRUE(backend->IsVoicePlaying(id)) << "frame " << i;
    }
    backend->SetVoicePitch(id, 1.0f);
    backend->Update(0.0f);
    EXPECT_EQ(backend->CachedChunkCount(), 1u) << "the unused pitch is dropped";
}

TEST_F(SdlMixerAudioBackendTest, RunsOutOfChannelsThenReusesThem) {
    auto backend = Open(2);
    ASSERT_TRUE(backend);
    auto clip = Beep(1.0f);
    const VoiceId a = backend->PlayVoice(clip, 1, 1, false), b = backend->PlayVoice(clip, 1, 1, false);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    // With both channels busy the request is refused with id 0 instead of cutting off a playing
    // voice.
    EXPECT_EQ(backend->PlayVoice(clip, 1, 1, false), 0u);
    backend->StopVoice(a);
    const VoiceId c = backend->PlayVoice(clip, 1, 1, false);
    EXPECT_NE(c, 0u);
    // The new voice can only be using the channel freed by the first one, yet the old id must not
    // start to refer to it.
    EXPECT_FALSE(backend->IsVoicePlaying(a));
    EXPECT_TRUE(backend->IsVoicePlaying(b));
    EXPECT_TRUE(backend->IsVoicePlaying(c));
}

TEST_F(SdlMixerAudioBackendTest, DropsChunksOfClipsThatAreGone) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    auto clip = Beep(0.02f);
    const VoiceId id = backend->PlayVoice(clip, 1, 1, false);
    clip.reset(); // the voice keeps it until it ends
    EXPECT_EQ(backend->CachedChunkCount(), 1u);
    ASSERT_TRUE(WaitUntilEnded(*backend, id));
    // The Update after the voice has ended is when the chunk goes, as by then neither the test nor
    // a voice holds the clip.
    backend->Update(0.0f);
    EXPECT_EQ(backend->CachedChunkCount(), 0u);
}

TEST_F(SdlMixerAudioBackendTest, FallsBackToSilentWhenNoDeviceOpens) {
    Tests::LogCapture warnings(LogType::Warning);
    {
        // Kept alive to the end of this block so the second Create meets an open device. Closing
        // it here also means the next failure comes from the driver name alone.
        auto first = Open();
        ASSERT_TRUE(first);
        auto second = SdlMixerAudioBackend::Create();
        EXPECT_TRUE(dynamic_cast<SilentAudioBackend*>(second.get())) << "one device at a time";
    }
    // TearDown puts the variable back, so the bad driver name does not leak into later tests.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = SdlMixerAudioBackend::Create();
    auto* silent = dynamic_cast<SilentAudioBackend*>(backend.get());
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent->IsVoicePlaying(silent->PlayVoice(Beep(0.1f), 1, 1, false)));
    const auto& lines = warnings.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("already open"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("playing silently"), std::string::npos) << lines[1];
}
