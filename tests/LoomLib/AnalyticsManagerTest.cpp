/*
 * Checks which events the analytics helpers write, by calling AnalyticsManager and reading the
 * service's JSON lines back. One group of tests covers the event vocabulary and how ids are built,
 * another the ad events that reach analytics through AdManager's streams, and others the tracking
 * switch and the remaining services. The last test runs the report script on the same file. Lines
 * pile up during a test, so a check either looks at the new ones or expects the complete list.
 */
#include "LoomLib/AnalyticsManager.h"

#include "LoomLib/Helper/EngineAnalyticsHelper.h"
#include "LoomLib/Helper/FirebaseAnalyticsHelper.h"
#include "LoomLib/Helper/GameAnalyticsHelper.h"
#include "LoomLib/TenjinHelper.h"
#include "Support/AdsFixture.h"
#include "Support/LogCapture.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Tests;
using Engine::Services::GameAnalyticsService;
using LoomLib::AnalyticsManager;
using Type = AnalyticsManager::kCustomDimensionType;

class AnalyticsManagerTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        manager = Engine::SceneObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
        LoomLib::AnalyticsManager::ResetInstanceForTests();
    }

    // What the game-analytics lines say, one short text per line: "design level_start:stage_no_12",
    // "progression Start stage_12", "custom_dimension 1=groupA", "ad Clicked Banner banner-id".
    std::vector<std::string> Said() {
        // Each call reads all lines written so far in this test, not just the new ones. An event
        // without a case of its own, such as ad_impression, is given by its bare name.
        std::vector<std::string> said;
        for (const auto& line : JsonLines("game_analytics")) {
            const auto& f = line["fields"];
            std::string event = line["event"];
            if (event == "design")
                said.push_back("design " + f["event_id"].get<std::string>());
            else if (event == "progression")
                said.push_back("progression " + f["status"].get<std::string>() + " " +
                               f["progression01"].get<std::string>());
            else if (event == "custom_dimension")
                said.push_back("custom_dimension " + std::to_string(f["slot"].get<int>()) + "=" +
                               f["value"].get<std::string>());
            else if (event == "ad")
                said.push_back("ad " + f["action"].get<std::string>() + " " +
                               f["ad_type"].get<std::string>() + " " + f["placement"].get<std::string>());
            else
                said.push_back(event);
        }
        return said;
    }

    // The scene object owns the component; the fixture only points at it.
    AnalyticsManager* manager = nullptr;
};

TEST_F(AnalyticsManagerTest, EveryCallOfTheVocabularyWritesItsEvents) {
    struct Case {
        const char* name;
        std::function<void(AnalyticsManager&)> call;
        // The order counts: LevelStart and ClearGame write their progression line before the
        // design line.
        std::vector<std::string> said;
    } const cases[] = {
        {"GameStart", [](auto& m) { m.GameStart(5); }, {"design game_start:stage_no_5"}},
        {"LevelStart",
         [](auto& m) { m.LevelStart(12); },
         {"progression Start stage_12", "design level_start:stage_no_12"}},
        {"ClearGame",
         [](auto& m) { m.ClearGame(3); },
         {"progression Complete stage_3", "design level_complete:stage_no_3"}},
        {"FailGame", [](auto& m) { m.FailGame(4); }, {"progression Fail stage_4"}},
        {"SendWatchInterstitial", [](auto& m) { m.SendWatchInterstitial(); }, {"design watch_interstitial"}},
        {"SendWatchReward skip", [](auto& m) { m.SendWatchReward("skip"); }, {"design watch_reward:skip"}},
        {"SendWatchReward get_coin",
         [](auto& m) { m.SendWatchReward("get_coin"); },
         {"design watch_reward:get_coin"}},
        {"SendWatchReward empty", [](auto& m) { m.SendWatchReward(""); }, {"design watch_reward:"}},
        {"SendTestName", [](auto& m) { m.SendTestName("B"); }, {"design test_name:B"}},
        {"SendDlVersion", [](auto& m) { m.SendDlVersion("1.2.0"); }, {"design dl_version:1.2.0"}},
        {"SendRecodeOn", [](auto& m) { m.SendRecodeOn(3); }, {"design record_on:count_3"}},
        {"SendShareVideo", [](auto& m) { m.SendShareVideo(2); }, {"design share_video:count_2"}},
        {"SendBuySkin", [](auto& m) { m.SendBuySkin(); }, {"design buy_skin"}},
        {"ABTestName",
         [](auto& m) { m.AddCustomDimension("groupA", Type::ABTestName); },
         {"custom_dimension 1=groupA"}},
        {"UserInfo",
         [](auto& m) { m.AddCustomDimension("whale", Type::UserInfo); },
         {"custom_dimension 2=whale"}},
        {"Other", [](auto& m) { m.AddCustomDimension("misc", Type::Other); }, {"custom_dimension 3=misc"}},
    };
    // Number of lines already checked. GameStart adds one line, so LevelStart is compared from
    // index 1 and ClearGame, after two more, from index 3.
    std::size_t before = 0;
    for (const auto& c : cases) {
        c.call(*manager);
        std::vector<std::string> said = Said();
        std::vector<std::string> added(said.begin() + static_cast<std::ptrdiff_t>(before), said.end());
        EXPECT_EQ(added, c.said) << c.name;
        before = said.size();
    }
}

TEST_F(AnalyticsManagerTest, DesignIdsJoinPartsWithoutALeadingColon) {
    using LoomLib::Helper::GameAnalyticsHelper;
    // A colon is added only once the id has some text. Empty parts at the front therefore vanish,
    // while later ones still leave their colon, as in "a::b" and "a:".
    struct Case {
        std::vector<std::string> parts;
        const char* id;
    } const cases[] = {
        {{"watch_reward", "skip"}, "watch_reward:skip"},
        {{"", "x"}, "x"},
        {{"a", "", "b"}, "a::b"},
        {{"a", ""}, "a:"},
        {{}, ""},
        {{"", ""}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameAnalyticsHelper::DesignEventId(c.parts), c.id);
    GameAnalyticsHelper::SendDesignEvent({"bonus", "x"}, 2.5f);
    auto lines = JsonLines("game_analytics");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["fields"]["event_id"], "bonus:x");
    // 2.5 is exact in both float and double, so comparing for equality is sound here.
    EXPECT_EQ(lines[0]["fields"]["value"], 2.5);
}

TEST_F(AnalyticsManagerTest, AdActivityIsReportedOnlyAfterTheStreamsAreConnected) {
    manager->Setup();
    // Called twice on purpose: a second subscription to the service would record the banner's
    // impression twice and break the count of 1 below.
    manager->Setup();
    LoomLib::AdManager* ads = MakeAdManager();
    ads->Setup();
    Run(0.3f);
    // Before connecting: no ad events, but the banner's impression is recorded once as revenue.
    ASSERT_TRUE(AdService::PressAd(Format::Banner));
    Run(0.05f);
    ASSERT_TRUE(AdService::PressClose());
    std::vector<std::string> said = Said();
    EXPECT_EQ(std::count(said.begin(), said.end(), "ad_impression"), 1);
    // The space after "ad" matters. It matches the ad events but not ad_impression, which is
    // expected to be there.
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](auto& s) { return s.rfind("ad ", 0) == 0; }), 0);

    // From here on the manager listens to AdManager's streams. The banner click made earlier isn't
    // sent afterwards, so the final list has just one.
    manager->SetAdImpressionEvent(*ads);
    ASSERT_TRUE(AdService::PressAd(Format::Banner));
    ASSERT_TRUE(AdService::PressClose());
    ads->ShowInterstitial();
    Run(0.05f);
    ASSERT_TRUE(AdService::PressAd(Format::Interstitial));
    Run(3.1f);
    ASSERT_TRUE(AdService::PressClose());
    Run(0.05f);
    ads->ShowRewarded();
    // Long enough to earn the reward. A shorter run would leave the RewardReceived line out.
    Run(5.2f);
    ASSERT_TRUE(AdService::PressClose());
    Run(0.05f);
    std::vector<std::string> ads_said;
    for (auto& s : Said())
        if (s.rfind("ad ", 0) == 0) ads_said.push_back(s);
    // The rewarded ad's Show line comes after RewardReceived, because that stream reports when the
    // ad has finished and not when it opens.
    EXPECT_EQ(ads_said, (std::vector<std::string>{
                            "ad Clicked Banner banner-id",
                            "ad Show Interstitial inter-id",
                            "ad Clicked Interstitial inter-id",
                            "ad RewardReceived RewardedVideo reward-id",
                            "ad Show RewardedVideo reward-id",
                        }));
}

TEST_F(AnalyticsManagerTest, DeclinedTrackingSendsNothing) {
    GameAnalyticsService::SetEnabledEventSubmission(false);
    manager->LevelStart(1);
    manager->SendTestName("A");
    EXPECT_TRUE(JsonLines("game_analytics").empty());
    // Events are counted, not calls: LevelStart makes two and SendTestName one.
    EXPECT_EQ(GameAnalyticsService::DroppedCount(), 3);
    GameAnalyticsService::SetEnabledEventSubmission(true);
    manager->FailGame(1);
    // Only the new event appears, so those dropped while submission was off are discarded and not
    // held back for later.
    EXPECT_EQ(Said(), std::vector<std::string>{"progression Fail stage_1"});
}

TEST_F(AnalyticsManagerTest, OtherServicesHelpers) {
    LogCapture log(Engine::LogType::Log);
    LoomLib::Helper::FirebaseAnalyticsHelper::SetScreen("Title");
    LoomLib::TenjinHelper::SetApiKey("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    // Connect writes a line of its own, which is why the event is looked up at index 1 further
    // down.
    Engine::Services::AttributionService::GetInstance(LoomLib::TenjinHelper::ApiKey()).Connect();
    LoomLib::TenjinHelper::SendEvent("tutorial_done");
    LoomLib::Helper::EngineAnalyticsHelper::SendEvent("solo", "k", "v");
    LoomLib::Helper::EngineAnalyticsHelper::SendEvent("bare");
    // Names and values are paired by position. The name "a" occurs twice, and the later value "3"
    // replaces "1".
    LoomLib::Helper::EngineAnalyticsHelper::SendEvent("pairs", {"a", "b", "a"}, {"1", "2", "3"});
    // The complete list, so the engine analytics calls must leave nothing in the log.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"FirebaseAnalytics ==== SetScreen: Title",
                                                     "Tenjin == Send event:tutorial_done"}));

    auto attribution = JsonLines("attribution");
    ASSERT_EQ(attribution.size(), 2u);
    EXPECT_EQ(attribution[1]["fields"]["name"], "tutorial_done");
    auto engine = JsonLines("engine_analytics");
    ASSERT_EQ(engine.size(), 3u);
    EXPECT_EQ(engine[0]["fields"]["k"], "v");
    EXPECT_FALSE(engine[1]["fields"].contains("k"));
    EXPECT_EQ(engine[2]["fields"]["a"], "3");
    EXPECT_EQ(engine[2]["fields"]["b"], "2");
    // The API key is a secret: it appears in no line.
    std::ifstream in(Engine::Services::AnalyticsLog::JsonLinesPath());
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"), std::string::npos);
}

// The report tool reads the same file and counts what a person asks first.
TEST_F(AnalyticsManagerTest, ReportToolPrintsTheFunnel) {
    // Stage 1 is started and cleared once. Stage 2 is started once, failed, played again and
    // cleared. That makes 2 LevelStart calls, 3 GameStart calls, 2 clears and 1 fail, so first
    // attempts and plays have to differ in the report.
    manager->LevelStart(1);
    manager->GameStart(1);
    manager->ClearGame(1);
    manager->LevelStart(2);
    manager->GameStart(2);
    manager->FailGame(2);
    manager->GameStart(2);
    manager->ClearGame(2);
    manager->SendWatchReward("skip");
    manager->SendWatchReward("get_coin");
    manager->SendWatchReward("get_coin");
    JsonLines();
    // The single quotes keep a path with spaces together as one argument for the shell.
    std::string command = std::string(INKGUARD_SOURCE_DIR) + "/scripts/analytics-report '" +
                          Engine::Services::AnalyticsLog::JsonLinesPath() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    // A line longer than the buffer arrives in pieces, and appending them puts it back together.
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    // Waits for the script to end and returns its exit status, so a script that fails is caught
    // even if it printed something. The output is attached to explain why.
    ASSERT_EQ(::pclose(pipe), 0) << out;
    // Looks for plain substrings, so the spaces between label and number are part of the check. A
    // change to the report's column widths means changing these texts too.
    auto has = [&](const std::string& text) { return out.find(text) != std::string::npos; };
    EXPECT_TRUE(has("started (first attempts)       2")) << out;
    EXPECT_TRUE(has("cleared                        2")) << out;
    EXPECT_TRUE(has("failed                         1")) << out;
    EXPECT_TRUE(has("plays (every attempt)          3")) << out;
    // The table row for stage 2, with its single start, clear and fail.
    EXPECT_TRUE(has("      2         1        1        1")) << out;
    EXPECT_TRUE(has("rewards paid: get_coin         2")) << out;
    EXPECT_TRUE(has("rewards paid: skip             1")) << out;
}

} // namespace
