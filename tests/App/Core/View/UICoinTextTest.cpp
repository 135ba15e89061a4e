/*
 * Checks the coin label against the stored total. It shows the total once created and then follows
 * RedrawCoinText, either counting up over several frames or jumping. The coins are kept through
 * UserDataHelper and PlayingDataManager only passes on the request, so coins have to be added
 * before the redraw is asked for.
 */
#include "App/Core/View/UICoinText.h"

#include "App/Core/Data/UserDataHelper.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/RichText.h"
#include "Support/PrefsFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using App::Core::Data::UserDataHelper;
using App::Core::Manager::PlayingDataManager;
using Engine::Runtime;

namespace {

class UICoinTextTest : public Tests::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        // Reset before the label is created, so that the label and the test work with the same
        // fresh manager.
        PlayingDataManager::ResetInstanceForTests();
        UserDataHelper::AddHasCoin(40);
        object = Engine::SceneObject::Create("Coins");
        label = object->AddComponent<Engine::UI::RichText>();
        object->AddComponent<App::Core::View::UICoinText>();
    }
    void TearDown() override {
        PrefsFixture::TearDown();
        PlayingDataManager::ResetInstanceForTests();
    }
    Engine::SceneObject* object = nullptr;
    Engine::UI::RichText* label = nullptr;
};

TEST_F(UICoinTextTest, ShowsTheStoredTotalAndCountsUpToANewOne) {
    EXPECT_EQ(label->GetText(), "40");
    UserDataHelper::AddHasCoin(30);
    PlayingDataManager::I().RedrawCoinText(true);
    // Collects the different texts seen: a jump would leave just "70" here, a count leaves many.
    std::set<std::string> shown;
    for (int i = 0; i < 30; ++i) {
        Runtime::RunFrame();
        shown.insert(label->GetText());
    }
    EXPECT_EQ(label->GetText(), "70");
    EXPECT_GT(shown.size(), 3u) << "it counted rather than jumped";
    EXPECT_FALSE(shown.count("40")) << "the count-up starts from the shown number";
    // Seeing one of the first steps shows that the count began at 40 and not somewhere further on.
    EXPECT_TRUE(shown.count("41") || shown.count("42"));
}

TEST_F(UICoinTextTest, AHiddenCounterOrAPlainRequestSetsTheTotalAtOnce) {
    struct Case {
        const char* name;
        bool active;
        bool animated;
    };
    // The remaining pairing, shown and animated, is the count-up tested above.
    const Case cases[] = {{"hidden, no animation", false, false},
                          {"hidden, animated", false, true},
                          {"shown, no animation", true, false}};
    int total = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object->SetActive(c.active);
        UserDataHelper::AddHasCoin(5);
        total += 5;
        PlayingDataManager::I().RedrawCoinText(c.animated);
        // No frame has run since the request, so the text must have changed inside the call. The
        // totals are 45, 50 and 55, so a missed update shows.
        EXPECT_EQ(label->GetText(), std::to_string(total));
    }
}

} // namespace
