/*
 * Checks when a sound effect player starts a clip and when it holds a repeat back. The fixture
 * puts a recording backend behind the audio system, so tests can read which clips started and how
 * many voices sound. Requests go to PlaySE and time passes in whole engine steps, because the wait
 * between repeats is counted in steps. The backend has to be installed before the player is made
 * and set up.
 */
#include "LoomLib/SEPlayer.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"
#include "Support/RecordingAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Engine::AudioClip;
using Engine::Runtime;
using LoomLib::SEPlayer;

namespace {

class SEPlayerTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The audio system takes ownership of the backend, so the fixture keeps a raw pointer to
        // read its records.
        auto backend = std::make_unique<Tests::RecordingAudioBackend>();
        _backend = backend.get();
        Engine::Audio::AudioSystem::SetBackend(std::move(backend));
        _player = Engine::SceneObject::Create("Sound")->AddComponent<SEPlayer>();
        _player->Setup();
    }
    void TearDown() override {
        // The engine is torn down while the backend is still installed. Once the next call has
        // replaced it, _backend must not be used.
        EngineFixture::TearDown();
        Engine::Audio::AudioSystem::SetBackend(nullptr);
    }

    // Long enough to still sound when it is requested again.
    static std::shared_ptr<AudioClip> Clip(const char* name) {
        // 2000 samples on one channel at 1000 a second make 2 seconds of sound.
        return AudioClip::FromSamples(name, std::vector<float>(2000, 0.1f), 1, 1000);
    }
    void Request(const std::shared_ptr<AudioClip>& clip) { _player->PlaySE(clip->Name(), clip); }
    long Plays(const std::string& name) const {
        return std::count(_backend->Played().begin(), _backend->Played().end(), name);
    }

    Tests::RecordingAudioBackend* _backend = nullptr;
    SEPlayer* _player = nullptr;
};

TEST_F(SEPlayerTest, SetupMakesADefaultSourceOnlyWhenNoneIsSet) {
    auto* made = _player->DefaultSource();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "SE (default)");
    EXPECT_EQ(made->GetSceneObject()->Parent(), _player->GetSceneObject());

    _player->Setup();
    EXPECT_EQ(_player->DefaultSource(), made);
    EXPECT_EQ(_player->GetSceneObject()->Children().size(), 1u);
}

TEST_F(SEPlayerTest, RepeatOfAClipIsIgnoredForTheDelayFrames) {
    auto coin = Clip("Coin");
    Tests::LogCapture lines(Engine::LogType::Log);
    Request(coin);
    for (int step = 1; step <= 10; ++step) {
        Runtime::RunFrame();
        // Refused requests must not restart the wait. If they did, the entry could not go in the
        // 11th step.
        Request(coin);
        EXPECT_EQ(Plays("Coin"), 1) << "step " << step;
        EXPECT_TRUE(_player->Enabled());
    }
    // The entry goes in the 11th step, and with nothing pending the player goes idle.
    Runtime::RunFrame();
    EXPECT_FALSE(_player->Enabled());
    Request(coin);
    EXPECT_EQ(Plays("Coin"), 2);
    EXPECT_TRUE(_player->Enabled());
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"Add: Coin", "Remove: Coin", "Add: Coin"}));
}

TEST_F(SEPlayerTest, DifferentClipsOverlapAndBlockOnlyThemselves) {
    auto a = Clip("A");
    auto b = Clip("B");
    Request(a);
    Runtime::RunFrames(5);
    Request(b);
    EXPECT_EQ(_backend->VoiceCount(), 2u) << "the second clip plays over the first";

    // Step 12 after A's start: A's own wait is over although B still waits.
    Runtime::RunFrames(7);
    // A has waited 12 steps and B 7, so A alone may start again.
    Request(a);
    Request(b);
    EXPECT_EQ(Plays("A"), 2);
    EXPECT_EQ(Plays("B"), 1);

    // B's wait ends in its 11th step; the second A still waits, so the player stays busy.
    Runtime::RunFrames(4);
    // Sixteen steps in, B has waited 11 and the second A 4.
    Request(b);
    EXPECT_EQ(Plays("B"), 2);
    EXPECT_TRUE(_player->Enabled());
}

TEST_F(SEPlayerTest, NoSourceLogsAndPlaysNothing) {
    // Setup is not called on this player, so no default source has been made for it.
    auto* bare = Engine::SceneObject::Create("Bare")->AddComponent<SEPlayer>();
    Tests::LogCapture errors;
    bare->PlaySE("Coin", Clip("Coin"));
    EXPECT_TRUE(_backend->Played().empty());
    EXPECT_EQ(errors.Lines().size(), 1u);
}

} // namespace
