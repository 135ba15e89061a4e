#pragma once

#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Resources.h"
#include "Engine/SceneObject.h"
#include "Engine/Template.h"
#include "LoomLib/SoundManager.h"
#include "Support/PrefsFixture.h"
#include "Support/RecordingAudioBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tests {

// A stage's surroundings: a fresh preference store and session state, and a sound manager on short
// made-up clips (named as the game's effects) whose plays are recorded. Repeats are not held back.
class PlayFixture : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        App::Core::Manager::PlayingDataManager::ResetInstanceForTests();
        LoomLib::SoundManager::ResetInstanceForTests();
        auto backend = std::make_unique<RecordingAudioBackend>();
        _backend = backend.get();
        Engine::Audio::AudioSystem::SetBackend(std::move(backend));
        std::string clips;
        for (const char* name : {"Clear", "BoyDead", "Eat", "Stab", "Explosion", "Coin"}) {
            Engine::Resources::Add<Engine::AudioClip>(std::string("Audio/") + name,
                                                      Engine::AudioClip::FromSamples(name, std::vector<float>(64, 0.1f)));
            clips += std::string(clips.empty() ? "" : ", ") + "\"Audio/" + name + "\"";
        }
        WriteContent("Managers/SoundManager.json", R"({"name": "SoundManager", "components": [
            {"type": "SEPlayer", "delayFrameCount": 0},
            {"type": "SoundManager", "_sePlayer": ".", "_clipSoundEffects": [)" + clips + "]}]}");
        ASSERT_TRUE(Engine::Instantiate(Engine::Resources::LoadTemplate("Managers/SoundManager")));
    }
    void TearDown() override {
        PrefsFixture::TearDown();
        Engine::Audio::AudioSystem::SetBackend(nullptr);
        App::Core::Manager::PlayingDataManager::ResetInstanceForTests();
        LoomLib::SoundManager::ResetInstanceForTests();
    }
    // The effects played so far, by clip name.
    const std::vector<std::string>& Played() const { return _backend->Played(); }
    App::Core::Manager::PlayingDataManager& Playing() { return App::Core::Manager::PlayingDataManager::I(); }

    Engine::SceneObject* Build(const std::string& path) {
        return Engine::Instantiate(Engine::Resources::LoadTemplate(path));
    }

private:
    RecordingAudioBackend* _backend = nullptr;
};

} // namespace Tests
