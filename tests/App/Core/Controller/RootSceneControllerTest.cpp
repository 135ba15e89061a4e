/*
 * Runs the boot scene from loading to the switch into the game scene and checks what it leaves
 * behind: stored user data, the stage to play, screen settings, ad pacing and the logged lines.
 * The game scene is replaced by a nearly empty one, so the chain ends there. Stored preferences
 * are prepared before the boot to imitate a new or a returning user, and a loopback server plays
 * the remote side where its answers matter. The singletons and the preferences are shared state,
 * so a test that boots more than once has to reset them between runs.
 */
#include "App/Core/Controller/RootSceneController.h"

#include "App/Core/Data/PlayerPrefKeys.h"
#include "App/Core/Data/UserDataHelper.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "BootFixture.h"
#include "Engine/Device/Application.h"
#include "Engine/Device/Screen.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "LoomLib/AdManager.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using App::Core::Controller::RootSceneController;
using App::Core::Data::UserDataHelper;
using App::Core::Manager::PlayingDataManager;

TEST(RootSceneController, ScalesTheResolutionAndDropsTheFraction) {
    struct Case {
        int w, h, expectW, expectH;
    } const cases[] = {
        {1080, 2340, 864, 1872},
        {1125, 2436, 900, 1948}, // 1948.8
        {750, 1334, 600, 1067},
        {1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        auto [w, h] = RootSceneController::ScaledResolution(c.w, c.h);
        EXPECT_EQ(w, c.expectW) << c.w << " x " << c.h;
        EXPECT_EQ(h, c.expectH) << c.w << " x " << c.h;
    }
}

// The boot scene ends in a stand-in game scene, so that these runs stop where the chain does.
class RootBoot : public Tests::BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        Replace("Scenes/Game.json", R"({"objects": [{"name": "GameStandIn"}]})");
    }
    // Loads the boot scene and runs until the game scene has replaced it.
    void Boot() {
        Engine::SceneManager::LoadSceneAsync("Root");
        // A failed ASSERT leaves only this helper, not the calling test, so after a stuck boot the
        // caller's own checks still run and may fail as well.
        ASSERT_TRUE(RunUntil([] { return ActiveSceneName() == "Game"; })) << "stuck in " << ActiveSceneName();
        // A count of one shows that the game scene took the place of the boot scene instead of
        // being added to it.
        EXPECT_EQ(Engine::SceneManager::SceneCount(), 1);
    }
};

TEST_F(RootBoot, AFreshInstallIsRecordedAndStartsAtStageOne) {
    // The size is set before the boot so that the scaling has a known input: 1125 x 2436 must come
    // out as 900 x 1948 below.
    Engine::Screen::SetResolution(1125, 2436);
    const Engine::DateTime before = Engine::DateTime::Now();
    Boot();
    // The stored flag is already cleared for the next start, while the playing data still
    // remembers that this run is the first. Code that runs after the boot has to ask the playing
    // data, because the stored flag no longer tells.
    EXPECT_FALSE(UserDataHelper::IsFirstLaunch());
    EXPECT_TRUE(PlayingDataManager::I().IsFirstLaunch());
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(std::string(App::Core::Data::PlayerPrefKeys::DlVersion)));
    EXPECT_EQ(UserDataHelper::GetDlVersion(), Engine::Application::Version());
    ASSERT_TRUE(UserDataHelper::HasInstallDate());
    // The lower bound has a slack of 10,000,000 ticks, so the stored date may lie a little before
    // the clock reading taken ahead of the boot. The upper bound has no slack.
    EXPECT_GE(UserDataHelper::GetInstallDate().Ticks() + 10'000'000, before.Ticks());
    EXPECT_LE(UserDataHelper::GetInstallDate().Ticks(), Engine::DateTime::Now().Ticks());
    EXPECT_EQ(PlayingDataManager::I().StageNo(), 1);
    EXPECT_EQ(Engine::Screen::Width(), 900);
    EXPECT_EQ(Engine::Screen::Height(), 1948);
    // The dpi shrinks by the same factor of 0.8 as the resolution.
    EXPECT_FLOAT_EQ(Engine::Screen::Dpi(), Engine::Screen::DefaultDpi * 0.8f);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    bool sentVersion = false;
    // One line that mentions the key is enough, wherever it stands among the others.
    for (const auto& line : JsonLines())
        sentVersion = sentVersion || line.dump().find("dl_version") != std::string::npos;
    EXPECT_TRUE(sentVersion);
}

// A returning user without an install date gets the fixed date 1 April 2021, and a stored date is
// kept unchanged. The stage is the last clear plus one: 57 leads to 58, and no clear at all leads
// to 1.
TEST_F(RootBoot, AReturningUserKeepsOrGetsAnInstallDateAndGoesOnAfterTheLastClear) {
    struct Case {
        const char* name;
        bool storedDate;
        int lastClear;
        Engine::DateTime expectDate;
        int expectStage;
    } const cases[] = {
        {"without a stored date", false, 57, Engine::DateTime(2021, 4, 1), 58},
        {"with a stored date", true, 0, Engine::DateTime(2024, 5, 6, 7, 8, 9), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wipe has to come first. It removes what the previous case stored, and it would also
        // remove the first-launch flag that marks this user as returning.
        Engine::PlayerPrefs::DeleteAll();
        UserDataHelper::SetIsFirstLaunch(false);
        if (c.storedDate) UserDataHelper::SetInstallDate(c.expectDate);
        if (c.lastClear) UserDataHelper::StageClear(c.lastClear);
        Boot();
        EXPECT_FALSE(PlayingDataManager::I().IsFirstLaunch());
        EXPECT_EQ(UserDataHelper::GetInstallDate(), c.expectDate);
        EXPECT_EQ(PlayingDataManager::I().StageNo(), c.expectStage);
        // The next case boots again within the same test, so the runtime and the managers are
        // reset by hand and the server address is set again after that.
        Engine::Runtime::Reset();
        ResetManagers();
        UseServer(RefusingBaseUrl());
    }
}

TEST_F(RootBoot, ServerErrorsStillReachTheGameScene) {
    Tests::LoopbackServer server;
    // The pattern matches every GET path, so no request of the boot gets a usable answer. The body
    // is not JSON either.
    server.Http().Get(R"(.*)", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    UseServer(server.BaseUrl());
    Boot();
    // The config sheet and the stage list were both asked for, and both failed.
    EXPECT_GE(server.Hits(), 2);
    EXPECT_EQ(PlayingDataManager::I().StageNo(), 1);
    EXPECT_FALSE(App::Core::Manager::RequestStageDataManager::I().AlreadyLoaded());
}

// Each answer names the next request: the remote settings give the config name tuned, config_tuned
// gives the sheet name b, and data_b delivers the stage list. A wrong name anywhere along the
// chain ends in a 404.
TEST_F(RootBoot, TheConfigSheetTunesTheAdsAndChoosesTheStageList) {
    Tests::LoopbackServer server;
    // The server answers on its own threads while the test body reads the list, so both sides take
    // this lock.
    std::mutex mutex;
    std::vector<std::string> paths;
    server.Http().Get(R"(.*)", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            paths.push_back(req.path);
        }
        if (req.path.find("remote_settings") != std::string::npos)
            res.set_content(R"({"config_name": "tuned"})", "application/json");
        else if (req.path.find("config_tuned") != std::string::npos)
            res.set_content(R"({"f_inste_st": 3, "f_inste_iv": 5, "sheet_name": "b", "test_name": "t1"})",
                            "application/json");
        else if (req.path.find("data_b") != std::string::npos)
            res.set_content(R"({"StageList": [{"GameType": "InGame", "StageFrameNo": 4, "PlayerType": 0,
                               "LocationType": 1}]})",
                            "application/json");
        else
            res.status = 404;
    });
    UseServer(server.BaseUrl());
    Boot();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Exactly one request per link of the chain is allowed, so a repeated or extra request
        // fails here. It is an ASSERT because the checks below make sense only if the whole chain
        // ran.
        ASSERT_EQ(paths.size(), 3u);
    }
    auto list = App::Core::Manager::RequestStageDataManager::I().GetDataList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].StageFrameNo, 4);
    auto& ads = LoomLib::AdManager::I();
    // With a start of 3 and an interval of 5, the ad is due at 3 and again at 3 + 5 = 8. Stage 2
    // lies before the start, and 5 lies between two due stages, which shows that the interval
    // counts from the start and not from zero.
    EXPECT_FALSE(ads.NeedShowInterstitial(2));
    EXPECT_TRUE(ads.NeedShowInterstitial(3));
    EXPECT_FALSE(ads.NeedShowInterstitial(5));
    EXPECT_TRUE(ads.NeedShowInterstitial(8));
    // The test name from the config sheet has to turn up in the logged lines, so it must have been
    // read before at least one of them was written.
    bool sentTestName = false;
    for (const auto& line : JsonLines())
        sentTestName = sentTestName || line.dump().find("t1") != std::string::npos;
    EXPECT_TRUE(sentTestName);
}

} // namespace
