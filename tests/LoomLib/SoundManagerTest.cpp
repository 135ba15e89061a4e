/*
 * Checks the sound manager built from the shipped template: effects by index, background music and
 * the on/off switch that governs both. A recording backend lists every clip that starts, so
 * silence shows as an unchanged list. The switch is static and reached through the single
 * instance, and its stored value lives in the player preferences. Each test therefore makes a
 * fresh manager before it uses the switch.
 */
#include "LoomLib/SoundManager.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Support/LogCapture.h"
#include "Support/PrefsFixture.h"
#include "Support/RecordingAudioBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::PlayerPrefs;
using Engine::Runtime;
using LoomLib::SoundManager;

namespace {

// The shipped manager, on the shipped clips.
class SoundManagerTest : public Tests::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
        Engine::Resources::ClearCache();
        auto backend = std::make_unique<Tests::RecordingAudioBackend>();
        _backend = backend.get();
        Engine::Audio::AudioSystem::SetBackend(std::move(backend));
    }
    void TearDown() override {
        // Tears the engine down while the backend is still installed, then removes the backend
        // that _backend points to.
        PrefsFixture::TearDown();
        Engine::Audio::AudioSystem::SetBackend(nullptr);
    }
    // Clears the previous instance first, so the new object can become the one behind I(). Returns
    // null if the template cannot be instantiated or lacks the component, which callers assert
    // against.
    SoundManager* MakeManager() {
        SoundManager::ResetInstanceForTests();
        auto* object = Engine::Instantiate(Engine::Resources::LoadTemplate("Managers/SoundManager"));
        return object ? object->GetComponent<SoundManager>() : nullptr;
    }

    Tests::RecordingAudioBackend* _backend = nullptr;
};

TEST_F(SoundManagerTest, EffectsPlayByTheirIndex) {
    SoundManager* manager = MakeManager();
    ASSERT_NE(manager, nullptr);
    // Valid indices run from 0 to 5, and the values just outside are ignored.
    manager->PlaySe(-1);
    manager->PlaySe(6);
    EXPECT_TRUE(_backend->Played().empty());

    for (int i = 0; i < 6; ++i)
        manager->PlaySe(i);
    EXPECT_EQ(_backend->Played(),
              (std::vector<std::string>{"Clear", "BoyDead", "Eat", "Stab", "Explosion", "Coin"}));

    // Eleven frames is the wait SEPlayerTest measures before a clip may sound again, so the
    // silence that follows comes from the switch.
    Runtime::RunFrames(11);
    SoundManager::SetEnable(false);
    manager->PlaySe(0);
    EXPECT_EQ(_backend->Played().size(), 6u);
    SoundManager::SetEnable(true);
    manager->PlaySe(0);
    EXPECT_EQ(_backend->Played().size(), 7u);
}

TEST_F(SoundManagerTest, SwitchIsStoredOnlyByToggle) {
    ASSERT_NE(MakeManager(), nullptr);
    EXPECT_TRUE(SoundManager::GetEnable());
    // One notification: the value sent, and whether the preference key existed at that moment.
    struct Heard {
        bool value;
        bool storedYet;
    };
    std::vector<Heard> heard;
    auto subscription = SoundManager::I().ObservableEnable().Subscribe([&](bool v) {
        heard.push_back({v, PlayerPrefs::HasKey("is_sound")});
    });

    SoundManager::SetEnable(false);
    EXPECT_FALSE(SoundManager::GetEnable());
    EXPECT_FALSE(PlayerPrefs::HasKey("is_sound"));

    SoundManager::Toggle();
    EXPECT_EQ(PlayerPrefs::GetInt("is_sound", -1), 1);
    SoundManager::Toggle();
    EXPECT_EQ(PlayerPrefs::GetInt("is_sound", -1), 0);
    // Subscribing delivers the current value at once, then SetEnable and the two toggles add one
    // each: true, false, true, false.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_TRUE(heard[0].value);
    EXPECT_FALSE(heard[1].value);
    EXPECT_TRUE(heard[2].value);
    // This is the first toggle, the one case where the key does not exist beforehand.
    EXPECT_FALSE(heard[2].storedYet) << "subscribers run before the value is stored";
    EXPECT_FALSE(heard[3].value);
    subscription.Dispose();

    // The next run starts from the stored switch.
    Runtime::Reset();
    Restart();
    ASSERT_NE(MakeManager(), nullptr);
    // The last toggle stored 0, so the new manager has to start switched off.
    EXPECT_FALSE(SoundManager::GetEnable());
}

TEST_F(SoundManagerTest, MusicFollowsTheSwitch) {
    SoundManager* manager = MakeManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsPlayingBgm());
    manager->PlayBgm();
    Runtime::RunFrames(5);
    manager->PlayBgm(); // a playing track is not restarted
    EXPECT_TRUE(manager->IsPlayingBgm());
    EXPECT_EQ(_backend->Played(), (std::vector<std::string>{"Music"}));

    SoundManager::SetEnable(false);
    manager->PlayBgm();
    EXPECT_FALSE(manager->IsPlayingBgm());
    SoundManager::SetEnable(true);
    manager->PlayBgm();
    EXPECT_TRUE(manager->IsPlayingBgm());
    // The second entry is the start after switching back on. The PlayBgm call made while the
    // switch was off added nothing.
    EXPECT_EQ(_backend->Played().size(), 2u);

    auto* source = manager->GetComponent<Engine::AudioSource>();
    manager->SetBgmSpeed(1.2f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.2f);
    manager->AddBgmSpeed(0.2f, 1.5f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.4f);
    // 1.4 + 0.2 would be 1.6, so the limit of 1.5 applies.
    manager->AddBgmSpeed(0.2f, 1.5f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);

    manager->StopBgm();
    EXPECT_FALSE(manager->IsPlayingBgm());
}

TEST_F(SoundManagerTest, MissingPartsMakeNoSound) {
    SoundManager::ResetInstanceForTests();
    Tests::LogCapture errors;
    // The object carries neither an effect player nor an audio source, and the calls below must
    // cope with both gaps.
    auto* manager = Engine::SceneObject::Create("Bare")->AddComponent<SoundManager>();
    EXPECT_EQ(errors.Lines().size(), 1u) << "no effect player";
    manager->PlayBgm();
    manager->AddBgmSpeed(0.5f, 2.0f);
    manager->SetBgmSpeed(2.0f);
    manager->PlaySe(0);
    EXPECT_FALSE(manager->IsPlayingBgm());
    EXPECT_TRUE(_backend->Played().empty());
}

} // namespace
