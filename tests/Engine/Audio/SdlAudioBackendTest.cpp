/*
 * Plays clips through the SDL backend with its disk driver and examines the bytes that a sound
 * card would have received. A test opens a backend, plays voices while real time passes, notes the
 * device format, closes the backend and then reads the file back as floats. Other tests check the
 * voices without the file: looping, running out of voices, releasing clips, and falling back to a
 * silent backend. The environment variables that select the driver and file must be set before a
 * backend is opened.
 */
#include "Engine/Audio/SdlAudioBackend.h"

#include "Engine/Audio/AudioClip.h"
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
class SdlAudioBackendTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests and parallel runs from writing to the same file.
        _file = (std::filesystem::temp_directory_path() /
                 ("inkguard_audio_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw"))
                    .string();
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        // Copied into a string, because the setenv below may invalidate the pointer from getenv.
        // An unset variable is kept as empty, and TearDown then unsets it again.
        _savedDriver = driver ? driver : "";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", _file.c_str(), 1);
    }
    void TearDown() override {
        // Tests that never wrote a file are fine too: removing a missing one just returns false.
        std::filesystem::remove(_file);
        unsetenv("SDL_DISKAUDIOFILE");
        if (_savedDriver.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", _savedDriver.c_str(), 1);
    }

    std::unique_ptr<SdlAudioBackend> Open(int voices = SdlAudioBackend::kDefaultVoices) {
        // Create may hand back the silent fallback, which the cast detects and Open reports as
        // null. The interface pointer gives up ownership only after the cast has succeeded, so the
        // backend always has exactly one owner.
        std::unique_ptr<IAudioBackend> backend = SdlAudioBackend::Create(voices);
        auto* sdl = dynamic_cast<SdlAudioBackend*>(backend.get());
        if (!sdl) return nullptr;
        backend.release();
        return std::unique_ptr<SdlAudioBackend>(sdl);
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
            // Passes the time that really went by, since a 5 ms sleep can take longer and the
            // device plays on in real time.
            backend.Update(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        return true;
    }

    // The device output as floats, whichever format the device took. Call after closing it.
    std::vector<float> Written(VoiceMixer::SampleFormat format) const {
        std::ifstream in(_file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples;
        if (format == VoiceMixer::SampleFormat::F32) {
            // Whole samples only: the division drops any incomplete one at the end of the file.
            samples.resize(bytes.size() / 4);
            std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
        } else {
            std::vector<std::int16_t> shorts(bytes.size() / 2);
            std::memcpy(shorts.data(), bytes.data(), shorts.size() * 2);
            // 16-bit samples are divided by 32767, so full scale becomes 1.0 and both formats can
            // be compared with the same limits.
            for (std::int16_t s : shorts)
                samples.push_back(static_cast<float>(s) / 32767.0f);
        }
        return samples;
    }

    std::string _file;
    std::string _savedDriver;
};

std::shared_ptr<AudioClip> Beep(float seconds, float amplitude = 0.8f) {
    Synth s;
    return s.ToClip("Beep", s.Tone(Synth::Waveform::Sine, seconds, 1000.0f, amplitude));
}

// Where the sound is in the device output: first and last loud frame, and the peak.
struct Heard {
    // -1 means that nothing louder than the threshold was found.
    double start = -1, end = -1;
    float peak = 0;
};
// Samples of one frame share a time because the index is divided by the channel count first: in
// stereo at 44100 Hz, index 88201 belongs to frame 44100, which is 1.0 s. Values up to 0.01 count
// as silence, so the quiet before and after the sound is ignored.
Heard Analyse(const std::vector<float>& samples, int channels, int rate) {
    Heard h;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float v = std::abs(samples[i]);
        h.peak = std::max(h.peak, v);
        if (v > 0.01f) {
            const double t = static_cast<double>(i / static_cast<std::size_t>(channels)) / rate;
            if (h.start < 0) h.start = t;
            h.end = t;
        }
    }
    return h;
}

} // namespace

TEST_F(SdlAudioBackendTest, WritesTheClipAtItsVolumeAndPitch) {
    struct Case {
        float volume, pitch, heardSeconds;
    };
    // The heard length is the 0.3 s beep divided by the pitch: 0.3 / 2 = 0.15 and 0.3 / 0.5 = 0.6.
    for (Case c : {Case{0.5f, 1.0f, 0.3f}, Case{1.0f, 2.0f, 0.15f}, Case{0.25f, 0.5f, 0.6f}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pitch " << c.pitch);
        auto backend = Open();
        ASSERT_TRUE(backend);
        // Taken before the voice starts, so the measured time can come out too long but not too
        // short.
        const auto played = std::chrono::steady_clock::now();
        const VoiceId id = backend->PlayVoice(Beep(0.3f), c.volume, c.pitch, false);
        ASSERT_NE(id, 0u);
        // The device plays in real time on its own thread: a starved test may find a short voice
        // over already, but never before its length has passed.
        if (!backend->IsVoicePlaying(id)) {
            EXPECT_GE(std::chrono::duration<float>(std::chrono::steady_clock::now() - played).count(),
                      c.heardSeconds);
        }
        // Much longer than any beep here, to leave room for a heavily loaded machine.
        ASSERT_TRUE(WaitUntilEnded(*backend, id, 60.0f));
        // Rate, channels and format have to be read now, because the backend is gone by the time
        // the file is analysed.
        const int rate = backend->DeviceSampleRate(), channels = backend->DeviceChannels();
        const auto format = backend->DeviceFormat();
        backend.reset(); // closes the file
        const Heard h = Analyse(Written(format), channels, rate);
        // The beep peaks at 0.8, so volumes 0.5, 1 and 0.25 must give 0.4, 0.8 and 0.2.
        EXPECT_NEAR(h.peak, 0.8f * c.volume, 0.02f);
        EXPECT_NEAR(h.end - h.start, c.heardSeconds, 0.01);
    }
}

// The device writes the clip itself, frame for frame, on every channel.
TEST_F(SdlAudioBackendTest, WritesEverySampleOfTheClip) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    // Never silent, so its first frame marks where it starts in the output.
    std::vector<float> saw(2000);
    // Rises from 0.1 to just under 0.6 and repeats after 97 samples, so a lost or doubled frame
    // puts what follows out of step.
    for (std::size_t i = 0; i < saw.size(); ++i)
        saw[i] = 0.1f + 0.5f * static_cast<float>(i % 97) / 97.0f;
    // Made at the device's own rate and played at pitch 1, so clip frames and output frames match
    // one to one.
    auto clip = AudioClip::FromSamples("Saw", saw, 1, backend->DeviceSampleRate());
    const VoiceId id = backend->PlayVoice(clip, 1.0f, 1.0f, false);
    ASSERT_TRUE(WaitUntilEnded(*backend, id));
    const int channels = backend->DeviceChannels();
    const auto format = backend->DeviceFormat();
    backend.reset();
    const auto out = Written(format);
    std::size_t start = 0;
    while (start < out.size() && out[start] == 0.0f)
        ++start;
    // The sound must begin on a frame boundary; otherwise a channel stayed silent in the first
    // frame.
    ASSERT_EQ(start % static_cast<std::size_t>(channels), 0u);
    // Stops here when the output is too short, since the loops below would read past its end.
    ASSERT_GE(out.size(), start + saw.size() * static_cast<std::size_t>(channels));
    // Mismatches are counted and checked once, so a bad run gives one number instead of thousands
    // of failures. One 16-bit step of difference is allowed.
    int wrong = 0;
    for (std::size_t i = 0; i < saw.size(); ++i)
        for (int c = 0; c < channels; ++c)
            wrong +=
                std::abs(out[start + i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] -
                         saw[i]) > 1.0f / 32767.0f;
    EXPECT_EQ(wrong, 0);
    const std::size_t after = start + saw.size() * static_cast<std::size_t>(channels);
    // The file may end right after the clip, in which case there is nothing left to check.
    if (after < out.size()) {
        EXPECT_EQ(out[after], 0.0f) << "and nothing after it";
    }
}

TEST_F(SdlAudioBackendTest, LoopsUntilStopped) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    const VoiceId id = backend->PlayVoice(Beep(0.05f), 1.0f, 1.0f, true);
    // Four times the length of the 50 ms clip, so a voice that did not loop would have ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    backend->Update(0.2f);
    EXPECT_TRUE(backend->IsVoicePlaying(id));
    backend->StopVoice(id);
    // Holds directly after StopVoice, with no Update in between.
    EXPECT_FALSE(backend->IsVoicePlaying(id));
}

TEST_F(SdlAudioBackendTest, PitchAndVolumeChangesOfALoopKeepItPlaying) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    const VoiceId id = backend->PlayVoice(Beep(0.1f), 1.0f, 1.0f, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    backend->Update(0.05f);
    backend->SetVoicePitch(id, 1.5f);
    backend->SetVoiceVolume(id, 0.5f);
    // About 300 ms in total, while the 0.1 s clip at pitch 1.5 takes some 67 ms, so the loop
    // passes its end several times after the change.
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        backend->Update(0.01f);
        ASSERT_TRUE(backend->IsVoicePlaying(id)) << "frame " << i;
    }
    // Changing the pitch must not leave the clip held a second time.
    EXPECT_EQ(backend->HeldClipCount(), 1u);
}

TEST_F(SdlAudioBackendTest, RunsOutOfVoicesThenReusesThem) {
    auto backend = Open(2);
    ASSERT_TRUE(backend);
    Tests::LogCapture warnings(LogType::Warning);
    auto clip = Beep(1.0f);
    const VoiceId a = backend->PlayVoice(clip, 1, 1, false), b = backend->PlayVoice(clip, 1, 1, false);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    // The third voice finds both slots taken: it gets id 0 and a warning, and the two playing
    // voices are left alone.
    EXPECT_EQ(backend->PlayVoice(clip, 1, 1, false), 0u);
    ASSERT_EQ(warnings.Lines().size(), 1u);
    EXPECT_NE(warnings.Lines()[0].find("all 2 voices busy"), std::string::npos) << warnings.Lines()[0];
    backend->StopVoice(a);
    const VoiceId c = backend->PlayVoice(clip, 1, 1, false);
    EXPECT_NE(c, 0u);
    // The new voice has an id of its own, so the stopped one's id stays dead even though its place
    // is in use again.
    EXPECT_FALSE(backend->IsVoicePlaying(a));
    EXPECT_TRUE(backend->IsVoicePlaying(b));
    EXPECT_TRUE(backend->IsVoicePlaying(c));
}

TEST_F(SdlAudioBackendTest, LetsGoOfClipsOnceTheirVoicesEnd) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    auto clip = Beep(0.02f);
    // A weak pointer watches the clip without keeping it alive, so it expires once the last real
    // owner lets go.
    const std::weak_ptr<const AudioClip> kept = clip;
    const VoiceId id = backend->PlayVoice(clip, 1, 1, false);
    clip.reset(); // the voice keeps it until it ends
    EXPECT_FALSE(kept.expired());
    ASSERT_TRUE(WaitUntilEnded(*backend, id));
    // One more update with no time passing, after which the backend must have dropped its
    // reference.
    backend->Update(0.0f);
    EXPECT_TRUE(kept.expired());
    EXPECT_EQ(backend->HeldClipCount(), 0u);
}

TEST_F(SdlAudioBackendTest, FallsBackToSilentWhenNoDeviceOpens) {
    Tests::LogCapture warnings(LogType::Warning);
    {
        // The block limits the first backend's lifetime: the device has to be closed before the
        // third attempt can succeed.
        auto first = Open();
        ASSERT_TRUE(first);
        auto second = SdlAudioBackend::Create();
        EXPECT_TRUE(dynamic_cast<SilentAudioBackend*>(second.get())) << "one device at a time";
    }
    auto again = Open();
    EXPECT_TRUE(again) << "a closed device can be opened again";
    again.reset();
    // Set only after the reopened device is closed, so the failure below comes from the driver
    // name and not from a device still in use. TearDown restores the variable.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = SdlAudioBackend::Create();
    auto* silent = dynamic_cast<SilentAudioBackend*>(backend.get());
    ASSERT_TRUE(silent);
    // The fallback still hands out voices that count as playing, so callers can treat it like a
    // real device.
    EXPECT_TRUE(silent->IsVoicePlaying(silent->PlayVoice(Beep(0.1f), 1, 1, false)));
    const auto& lines = warnings.Lines();
    // One line for the second device and one for the unknown driver; reopening in between adds
    // none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("already open"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("playing silently"), std::string::npos) << lines[1];
}
