/*
 * Tests the audio source component against a backend that makes no sound but keeps track of its
 * voices. A source asks the audio system for voices, frames are run to let time pass, and the
 * tests then compare the source's own state with the voices left in the backend. They cover clip
 * timing, looping, overlapping one-shots, stopping with the component or object, and loading from
 * content files.
 */
#include "Engine/Audio/AudioSource.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/SilentAudioBackend.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Engine;
using namespace Engine::Audio;

namespace {

class AudioSourceTest : public Tests::EngineFixture {
protected:
    // The raw pointer is taken before ownership moves to the audio system. It stays valid until
    // TearDown replaces the backend.
    void SetUp() override {
        EngineFixture::SetUp();
        auto backend = std::make_unique<SilentAudioBackend>();
        _backend = backend.get();
        AudioSystem::SetBackend(std::move(backend));
        _object = SceneObject::Create("Speaker");
        _source = _object->AddComponent<AudioSource>();
    }
    // The base fixture goes first, so anything it shuts down still finds the backend in place.
    void TearDown() override {
        EngineFixture::TearDown();
        AudioSystem::SetBackend(nullptr);
    }

    // At 1000 samples per second in mono, 0.5 seconds is simply 500 samples.
    static std::shared_ptr<AudioClip> Clip(float seconds, const char* name = "c") {
        return AudioClip::FromSamples(
            name, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f), 1, 1000);
    }
    // Voices the backend is playing, with their settings.
    std::vector<SilentAudioBackend::Voice> Voices() const {
        std::vector<SilentAudioBackend::Voice> out;
        // Tries ids from 1 upward until it has as many voices as the backend counts, so the result
        // is in id order. The upper limit only ends the search should the count never be reached.
        for (VoiceId id = 1; id < 100000 && out.size() < _backend->VoiceCount(); ++id)
            if (auto* v = _backend->FindVoice(id)) out.push_back(*v);
        return out;
    }

    SilentAudioBackend* _backend = nullptr;
    SceneObject* _object = nullptr;
    AudioSource* _source = nullptr;
};

} // namespace

TEST_F(AudioSourceTest, PlaysForTheClipLengthOnTheFrameClock) {
    // At pitch 2 the one-second clip lasts half a second: still playing after 0.475 s and over by
    // 0.525 s.
    for (float pitch : {1.0f, 2.0f}) {
        _source->SetClip(Clip(1.0f));
        _source->SetPitch(pitch);
        _source->Play();
        EXPECT_TRUE(_source->IsPlaying());
        Runtime::RunSeconds(0.95f / pitch);
        EXPECT_TRUE(_source->IsPlaying()) << "pitch " << pitch;
        Runtime::RunSeconds(0.1f / pitch);
        EXPECT_FALSE(_source->IsPlaying()) << "pitch " << pitch;
    }
}

TEST_F(AudioSourceTest, PlayRestartsAndLoopsRunUntilStopped) {
    _source->SetClip(Clip(1.0f));
    _source->Play();
    Runtime::RunSeconds(0.6f);
    _source->Play(); // from the start again
    // 1.2 s have passed since the first Play, more than the clip holds, so it can still be playing
    // only because the second Play started over.
    Runtime::RunSeconds(0.6f);
    EXPECT_TRUE(_source->IsPlaying());
    EXPECT_EQ(_backend->VoiceCount(), 1u) << "the first voice was replaced";

    _source->SetLoop(true);
    _source->Play();
    // Three clip lengths, which a voice without looping would not survive.
    Runtime::RunSeconds(3.0f);
    EXPECT_TRUE(_source->IsPlaying());
    _source->Stop();
    EXPECT_FALSE(_source->IsPlaying());
    EXPECT_EQ(_backend->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowVolumePitchAndMute) {
    _source->SetClip(Clip(5.0f));
    _source->SetVolume(0.8f);
    _source->Play();
    auto coin = Clip(0.5f, "Coin");
    _source->PlayOneShot(coin, 0.5f);
    Runtime::RunSeconds(0.25f);
    _source->PlayOneShot(coin); // does not cut the first
    EXPECT_EQ(_source->OneShotCount(), 2);
    EXPECT_TRUE(_source->IsPlaying()) << "one-shots leave the clip alone";

    // Muting sets the volume to zero but leaves the voices running, so they are all still there
    // after unmuting.
    _source->SetMute(true);
    for (const auto& v : Voices())
        EXPECT_EQ(v.volume, 0.0f);
    _source->SetMute(false);
    _source->SetVolume(0.5f);
    _source->SetPitch(1.5f);
    // The source volume is multiplied by each one-shot's scale: 0.5 for the clip, 0.5 × 0.5 = 0.25
    // for the first one-shot and 0.5 × 1 for the second.
    std::vector<float> volumes;
    for (const auto& v : Voices()) {
        volumes.push_back(v.volume);
        EXPECT_EQ(v.pitch, 1.5f);
    }
    EXPECT_EQ(volumes, (std::vector<float>{0.5f, 0.25f, 0.5f})) << "clip, then the one-shots by their scale";

    // 0.2 s at pitch 1.5 uses up 0.3 s of sound, so the second one-shot still has 0.2 s left and
    // is the one counted.
    Runtime::RunSeconds(0.2f); // the first one-shot ends (0.25 s left at 1.5×)
    EXPECT_EQ(_source->OneShotCount(), 1);
    _source->Stop();
    EXPECT_EQ(_source->OneShotCount(), 0);
    EXPECT_EQ(_backend->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, SoundEndsWithTheSourceAndNeedsAnActiveOne) {
    _source->SetClip(Clip(5.0f));
    _source->Play();
    _source->PlayOneShot(Clip(5.0f));
    _source->SetEnabled(false);
    EXPECT_EQ(_backend->VoiceCount(), 0u) << "disabling stops everything";
    {
        // The four warnings come from Play and PlayOneShot while disabled, Play without a clip,
        // and PlayOneShot with null. Enabling the source and clearing its clip add none.
        Tests::LogCapture warnings(LogType::Warning);
        _source->Play();
        _source->PlayOneShot(Clip(1.0f));
        _source->SetEnabled(true);
        _source->SetClip(nullptr);
        _source->Play();
        _source->PlayOneShot(nullptr);
        ASSERT_EQ(warnings.Lines().size(), 4u);
        EXPECT_NE(warnings.Lines()[0].find("'Speaker'"), std::string::npos) << warnings.Lines()[0];
    }
    EXPECT_EQ(_backend->VoiceCount(), 0u);

    _source->SetClip(Clip(5.0f));
    // A looping voice does not end by itself, so an empty backend below can only come from
    // deactivating or destroying the object.
    _source->SetLoop(true);
    _source->Play();
    _object->SetActive(false);
    EXPECT_EQ(_backend->VoiceCount(), 0u) << "deactivating the object stops it";
    _object->SetActive(true);
    _source->Play();
    Object::Destroy(_object);
    Runtime::RunFrame();
    EXPECT_EQ(_backend->VoiceCount(), 0u) << "destroying it stops it";
}

TEST_F(AudioSourceTest, LoadsFromContentAndPlaysOnAwakeWhenAsked) {
    EXPECT_TRUE(ComponentRegistry::Has("AudioSource"));
    std::filesystem::create_directories(ContentDir() / "Audio");
    const auto wav = Clip(2.0f)->EncodeWav16();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the template is loaded.
    std::ofstream(ContentDir() / "Audio" / "Theme.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    WriteContent("Music.json",
                 R"({"name": "Music", "components": [{"type": "AudioSource", "clip": "Audio/Theme",
        "volume": 3, "pitch": 1.5, "loop": true, "playOnAwake": true}]})");

    SceneObject* music = Instantiate(Resources::LoadTemplate("Music"));
    ASSERT_TRUE(music);
    auto* source = music->GetComponent<AudioSource>();
    ASSERT_TRUE(source && source->Clip());
    // The content path has no extension, and the clip is named after the last part of it.
    EXPECT_EQ(source->Clip()->Name(), "Theme");
    EXPECT_EQ(source->Volume(), 1.0f) << "clamped";
    EXPECT_TRUE(source->IsPlaying());
    const auto voices = Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].pitch, 1.5f);
    EXPECT_TRUE(voices[0].loop);

    Tests::LogCapture errors;
    WriteContent("Broken.json",
                 R"({"name": "Broken", "components": [{"type": "AudioSource", "clip": "Audio/Nope"}]})");
    // A clip that cannot be loaded silences only its source.
    SceneObject* broken = Instantiate(Resources::LoadTemplate("Broken"));
    ASSERT_TRUE(broken);
    auto* silent = broken->GetComponent<AudioSource>();
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->Clip());
    // Play without a clip gives a warning, as the test above shows, and that is not among the
    // lines counted here: the single one is the failed load.
    silent->Play();
    EXPECT_FALSE(silent->IsPlaying());
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_NE(errors.Lines()[0].find("Audio/Nope"), std::string::npos) << errors.Lines()[0];
}
