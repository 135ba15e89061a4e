/*
 * Sets up sound, preferences and session state for tests that play a stage, and can write a
 * complete player template to the test content. SetUp puts a recording backend behind the sound
 * manager, so effects started by game code can be read back by name. A test that needs the Boy
 * calls WritePlayer first and then Build, because Build loads the template from what has been
 * written.
 */
#pragma once

#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Scene/SceneObject.h"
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
        // The singletons are reset before the scene is built, so nothing carries over from the
        // test before.
        App::Core::Manager::PlayingDataManager::ResetInstanceForTests();
        LoomLib::SoundManager::ResetInstanceForTests();
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The audio system takes the backend over, so this raw pointer is kept for reading the
        // record. It is good only until TearDown sets the backend to null.
        _backend = backend.get();
        Engine::Audio::AudioSystem::SetBackend(std::move(backend));
        std::string clips;
        for (const char* name : {"Clear", "BoyDead", "Eat", "Stab", "Explosion", "Coin"}) {
            // The clips are added to the resources under the paths that the template below lists,
            // so they have to be there before it is instantiated.
            Engine::Resources::Add<Engine::AudioClip>(
                std::string("Audio/") + name,
                Engine::AudioClip::FromSamples(name, std::vector<float>(64, 0.1f)));
            // Builds a JSON list piece by piece; the comma is left out before the first entry,
            // giving "Audio/Clear", "Audio/BoyDead" and so on.
            clips += std::string(clips.empty() ? "" : ", ") + "\"Audio/" + name + "\"";
        }
        WriteContent("Managers/SoundManager.json", R"({"name": "SoundManager", "components": [
            {"type": "SEPlayer", "delayFrameCount": 0},
            {"type": "SoundManager", "_sePlayer": ".", "_clipSoundEffects": [)" +
                                                       clips + "]}]}");
        ASSERT_TRUE(Engine::Instantiate(Engine::Resources::LoadTemplate("Managers/SoundManager")));
    }
    void TearDown() override {
        // The base goes first, so the backend and the singletons are still in place while it tears
        // down.
        PrefsFixture::TearDown();
        Engine::Audio::AudioSystem::SetBackend(nullptr);
        App::Core::Manager::PlayingDataManager::ResetInstanceForTests();
        LoomLib::SoundManager::ResetInstanceForTests();
    }
    // The effects played so far, by clip name.
    const std::vector<std::string>& Played() const { return _backend->Played(); }
    App::Core::Manager::PlayingDataManager& Playing() { return App::Core::Manager::PlayingDataManager::I(); }

    // The path has no extension: "Player/Boy" loads what was written as Player/Boy.json.
    Engine::SceneObject* Build(const std::string& path) {
        return Engine::Instantiate(Engine::Resources::LoadTemplate(path));
    }

    // The Boy at "Player/Boy": a ball body with every player view, one face object per face (Idle
    // shown; each with a looping one-second animation that does not start by itself), a shadow
    // hidden at play start, and one particle effect per hurt flag (two for Blood) at "Fx/...".
    void WritePlayer() {
        // One list feeds both strings, so each face object has a matching path and _faceObjects
        // keeps this order. A new face needs only a new name here.
        const char* faces[] = {"Idle", "Drown", "HungryIdle", "Clear", "Damage", "Eating", "Charred"};
        std::string refs, objects;
        for (const char* face : faces) {
            refs += std::string(refs.empty() ? "" : ", ") + "\"Body/Face/" + face + "\"";
            // Only Idle becomes active. Its entry starts {"name": "Idle", "active": true, and the
            // others carry false.
            objects +=
                std::string(objects.empty() ? "" : ",\n") + R"({"name": ")" + face + R"(", "active": )" +
                (std::string(face) == "Idle" ? "true" : "false") +
                R"(, "components": [{"type": "Animation", "playAutomatically": false, "wrapMode": "Loop",
                   "clip": {"length": 1, "tracks": [{"property": "Scale", "keys": [
                       {"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [2, 2, 2]}]}]}}]})";
        }
        // The Boy refers to these effects by path, so their names must match those in the hit
        // effect view below.
        for (const char* fx : {"Clash", "Blood", "Drops", "Fire"})
            WriteContent(std::string("Fx/") + fx + ".json",
                         std::string(R"({"name": ")") + fx +
                             R"(", "components": [{"type": "ParticleSystem", "playOnAwake": false}]})");
        // The three frictions differ, so a test can tell from the value which entry of
        // _PhysicsMaterialList was applied.
        WriteContent("Physics/Low.json", R"({"friction": 0.1})");
        WriteContent("Physics/Middle.json", R"({"friction": 0.5})");
        WriteContent("Physics/High.json", R"({"friction": 0.9})");
        // The root has no components of its own: the views, the collider and the Player tag are on
        // its child Body, and the paths start below the root.
        WriteContent("Player/Boy.json", R"({"name": "Boy", "children": [
          {"name": "Body", "tag": "Player", "components": [
            {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5},
            {"type": "PlayerHitDetect2DView", "_rigidbody": "Body"},
            {"type": "PlayerBodyView", "_rigidbody": "Body",
             "_PhysicsMaterialList": ["Physics/Low", "Physics/Middle", "Physics/High"]},
            {"type": "PlayerPlayStart2DView", "_rigidbody": "Body", "_Mass": 2, "_hideObjects": ["Body/Shadow"]},
            {"type": "PlayerIdleView", "_playerFaceView": "Body/Face"},
            {"type": "PlayerClearView", "_faceView": "Body/Face"},
            {"type": "PlayerDead2DView", "_faceView": "Body/Face", "_needDisableColliders": ["Body"]},
            {"type": "PlayerHitEffectView", "_ClashParticleTemplates": ["Fx/Clash"],
             "_BloodParticleTemplates": ["Fx/Blood", "Fx/Drops"], "_ExplosionParticleTemplates": ["Fx/Fire"]}],
           "children": [
            {"name": "Face", "components": [{"type": "PlayerFaceView", "_faceObjects": [)" +
                                            refs + R"(]}],
             "children": [)" + objects + R"(]},
            {"name": "Shadow"}]}]})");
    }

private:
    RecordingAudioBackend* _backend = nullptr;
};

} // namespace Tests
