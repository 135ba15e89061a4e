/*
 * Drives a sound button and a sound manager together and checks three things after each change:
 * the sprite, whether music plays, and the stored "is_sound" value. The switch belongs to
 * SoundManager and is shared state; the button both flips it and follows it. The music is started
 * again through the button, so a manager with no button stays silent when the switch goes on.
 */
#include "LoomLib/BtnSoundView.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "LoomLib/SoundManager.h"
#include "Support/PrefsFixture.h"
#include "Support/RecordingAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>

using Engine::PlayerPrefs;
using Engine::Runtime;
using LoomLib::BtnSoundView;
using LoomLib::SoundManager;

namespace {

class BtnSoundViewTest : public Tests::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
        Engine::Resources::ClearCache();
        auto backend = std::make_unique<Tests::RecordingAudioBackend>();
        // The raw pointer is taken before the move, because afterwards the local unique_ptr is
        // null. The tests read the recorded plays through it until TearDown replaces the backend.
        _backend = backend.get();
        Engine::Audio::AudioSystem::SetBackend(std::move(backend));
        SoundManager::ResetInstanceForTests();
        _manager = Engine::Instantiate(Engine::Resources::LoadTemplate("Managers/SoundManager"))
                       ->GetComponent<SoundManager>();
        _button = Engine::SceneObject::Create("BtnSound")->AddComponent<BtnSoundView>();
        _button->SetSprites("SoundOn", "SoundOff");
        Runtime::RunFrame();
    }
    void TearDown() override {
        PrefsFixture::TearDown();
        Engine::Audio::AudioSystem::SetBackend(nullptr);
    }
    long MusicStarts() const {
        // Counts since the backend was installed, so later checks include earlier starts: 1 after
        // SetUp, 2 after the second press.
        return std::count(_backend->Played().begin(), _backend->Played().end(), "Music");
    }

    Tests::RecordingAudioBackend* _backend = nullptr;
    SoundManager* _manager = nullptr;
    BtnSoundView* _button = nullptr;
};

TEST_F(BtnSoundViewTest, PressingTurnsSoundAndMusicOffAndOn) {
    EXPECT_EQ(_button->Sprite(), "SoundOn");
    EXPECT_TRUE(_manager->IsPlayingBgm());

    _button->ClickInput().OnNext();
    EXPECT_EQ(_button->Sprite(), "SoundOff");
    EXPECT_FALSE(_manager->IsPlayingBgm());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("is_sound", -1), 0);

    _button->ClickInput().OnNext();
    EXPECT_EQ(_button->Sprite(), "SoundOn");
    EXPECT_TRUE(_manager->IsPlayingBgm());
    EXPECT_EQ(MusicStarts(), 2) << "the music starts again from its beginning";
    EXPECT_EQ(PlayerPrefs::GetInt("is_sound", -1), 1);

    // The button follows the switch however it changes; a playing track goes on.
    SoundManager::SetEnable(false);
    EXPECT_EQ(_button->Sprite(), "SoundOff");
    EXPECT_FALSE(_manager->IsPlayingBgm());
    SoundManager::SetEnable(true);
    _manager->PlayBgm();
    // Switching on and calling PlayBgm add one start between them, from 2 to 3, not two.
    EXPECT_EQ(MusicStarts(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("is_sound", -1), 1) << "only the press stores";
}

TEST_F(BtnSoundViewTest, StoredOffStartsSilentAndADestroyedButtonLetsGo) {
    _button->ClickInput().OnNext();
    Runtime::Reset();
    Restart();
    // The singleton is dropped before a new manager is made, so the silent start below comes from
    // the stored 0 and not from the switch left by the press.
    SoundManager::ResetInstanceForTests();
    _manager = Engine::Instantiate(Engine::Resources::LoadTemplate("Managers/SoundManager"))
                   ->GetComponent<SoundManager>();
    _button = Engine::SceneObject::Create("BtnSound")->AddComponent<BtnSoundView>();
    _button->SetSprites("SoundOn", "SoundOff");
    Runtime::RunFrame();
    EXPECT_EQ(_button->Sprite(), "SoundOff");
    EXPECT_FALSE(_manager->IsPlayingBgm());

    Engine::Object::Destroy(_button->GetSceneObject());
    Runtime::RunFrame();
    // Toggle takes the switch from off to on. A destroyed button that was still subscribed would
    // start the music here.
    SoundManager::Toggle();
    EXPECT_FALSE(_manager->IsPlayingBgm()) << "no button is left to start the music";
}

} // namespace
