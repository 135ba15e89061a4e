/*
 * Presses a vibration button and checks the order of effects: the sprite is redrawn first, then
 * the new switch value is stored. VibeHelper is a singleton holding the switch, so it is reset on
 * both sides of a test to keep one test's value out of the next.
 */
#include "LoomLib/BtnVibeView.h"

#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "LoomLib/Helper/VibeHelper.h"
#include "Support/PrefsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::PlayerPrefs;
using Engine::Runtime;
using LoomLib::BtnVibeView;
using LoomLib::Helper::VibeHelper;

namespace {

class BtnVibeViewTest : public Tests::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        VibeHelper::ResetInstanceForTests();
    }
    void TearDown() override {
        VibeHelper::ResetInstanceForTests();
        PrefsFixture::TearDown();
    }
};

TEST_F(BtnVibeViewTest, PressRedrawsBeforeTheSwitchIsStored) {
    auto* button = Engine::SceneObject::Create("BtnVibe")->AddComponent<BtnVibeView>();
    button->SetSprites("VibeOn", "VibeOff");
    Runtime::RunFrame();
    EXPECT_EQ(button->Sprite(), "VibeOn");

    // Subscribed after the button, so it sees the button as it was redrawn.
    std::vector<std::string> seen;
    // Subscribing delivers the current value at once; Skip(1) drops it, so the first entry in the
    // list belongs to the first press.
    auto probe = VibeHelper::I().ObservableEnable().Skip(1).Subscribe([&](bool) {
        seen.push_back(button->Sprite() + (PlayerPrefs::HasKey("is_vibe") ? " stored" : " not stored"));
    });
    button->ClickInput().OnNext();
    EXPECT_EQ(seen, (std::vector<std::string>{"VibeOff not stored"}));
    EXPECT_EQ(PlayerPrefs::GetInt("is_vibe", -1), 0);
    EXPECT_FALSE(VibeHelper::GetEnable());

    button->ClickInput().OnNext();
    EXPECT_EQ(button->Sprite(), "VibeOn");
    EXPECT_EQ(PlayerPrefs::GetInt("is_vibe", -1), 1);
    // The callback refers to the local vector, so the subscription ends before that vector is
    // destroyed.
    probe.Dispose();
}

} // namespace
