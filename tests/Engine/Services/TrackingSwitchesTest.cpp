/*
 * Checks that event services record or drop by their switches, that start-up finishes later rather
 * than inside the call, and that ad impressions carry a personalisation flag. The tests drive the
 * services through static calls, let time pass with Run where work is deferred, and read the
 * recorded lines back as JSON under a service name. Switches and options belong to the services
 * rather than to a test object, so the order of the calls matters: options go in before the
 * start-up they should affect.
 */
#include "Engine/Services/AttributionService.h"
#include "Engine/Services/EngineAnalyticsService.h"
#include "Engine/Services/GameAnalyticsService.h"
#include "Engine/Services/SocialService.h"
#include "Support/AdsFixture.h"

namespace {

using namespace Tests;
using Engine::Services::AttributionService;
using Engine::Services::EngineAnalyticsService;
using Engine::Services::SocialService;

class TrackingSwitchesTest : public AdsFixture {};

// Each service records while its switch allows it and drops the rest; the defaults allow.
TEST_F(TrackingSwitchesTest, EachServiceHonoursItsSwitch) {
    // The services name their switches differently, so each row wraps them in lambdas and one loop
    // can test all three.
    struct Case {
        const char* service;
        std::function<void(bool)> setAllowed;
        std::function<void()> send;
        std::function<int()> dropped;
    } const cases[] = {
        {"engine_analytics", [](bool on) { EngineAnalyticsService::SetEnabled(on); },
         [] { EngineAnalyticsService::CustomEvent("e"); },
         [] { return EngineAnalyticsService::DroppedCount(); }},
        {"social", [](bool on) { SocialService::SetAutoLogAppEventsEnabled(on); },
         [] { SocialService::LogAppEvent("e"); }, [] { return SocialService::DroppedCount(); }},
        {"attribution",
         [](bool on) {
             auto& a = AttributionService::GetInstance("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
             on ? a.OptIn() : a.OptOut();
         },
         [] { AttributionService::GetInstance("").SendEvent("e"); },
         [] { return AttributionService::GetInstance("").DroppedCount(); }},
    };
    AttributionService::GetInstance("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345").Connect();
    SocialService::Init();
    // Social start-up logs its activation during this wait. Without it that line could arrive
    // after the count below is taken and spoil the sums.
    Run(0.05f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        // Counts are relative because a log may already hold lines. With one activation line in
        // social, the checks expect 2 after the first send, 2 while off and 3 once on again.
        std::size_t before = JsonLines(c.service).size();
        c.send();
        EXPECT_EQ(JsonLines(c.service).size(), before + 1) << "on by default";
        c.setAllowed(false);
        c.send();
        EXPECT_EQ(JsonLines(c.service).size(), before + 1);
        // Only the send made while the switch was off counts as dropped.
        EXPECT_EQ(c.dropped(), 1);
        c.setAllowed(true);
        c.send();
        EXPECT_EQ(JsonLines(c.service).size(), before + 2);
    }
}

TEST_F(TrackingSwitchesTest, SocialInitCallsBackLaterAndLogsActivationWithItsOptions) {
    SocialService::SetDataProcessingOptions({"LDU"}, 0, 0);
    bool called = false;
    SocialService::Init([&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(SocialService::IsInitialized());
    Run(0.05f);
    EXPECT_TRUE(called);
    auto lines = JsonLines("social");
    // An assertion, since the lines below index the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["fields"]["name"], "activate_app");
    EXPECT_EQ(lines[0]["fields"]["data_processing_options"], "LDU");
}

TEST_F(TrackingSwitchesTest, AttributionRefusesABadKeyWithoutShowingIt) {
    auto& a = AttributionService::GetInstance("short-key");
    a.Connect();
    a.SendEvent("e");
    EXPECT_FALSE(a.IsConnected());
    EXPECT_TRUE(JsonLines("attribution").empty());
}

} // namespace

namespace {

// The ad service's consent switches decide whether its impressions could use the player's data,
// and the impressions the analytics record say so.
TEST_F(TrackingSwitchesTest, AdImpressionsSayWhetherTheyWerePersonalised) {
    using Engine::Services::AdService;
    Engine::Services::GameAnalyticsService::StartAdRevenueRecording();
    // The rows are all four combinations; only consent without do-not-sell gives true.
    struct Case {
        bool consent;
        bool doNotSell;
        bool personalised;
    } const cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        AdService::SetHasUserConsent(c.consent);
        AdService::SetDoNotSell(c.doNotSell);
        // A fresh id for each case lets the search below tell this banner's impression from those
        // of earlier cases.
        const std::string id = "banner-" + std::to_string(n++);
        AdService::CreateBanner(id);
        AdService::ShowBanner(id);
        Run(0.3f);
        nlohmann::json last;
        for (const auto& line : JsonLines("game_analytics"))
            if (line["event"] == "ad_impression" && line.dump().find(id) != std::string::npos) last = line;
        ASSERT_FALSE(last.is_null());
        // Checked in both directions: the text must be present in the first case and absent in the
        // other three. It matches the compact form of dump(), without spaces.
        EXPECT_EQ(last.dump().find(R"("personalised":true)") != std::string::npos, c.personalised)
            << last.dump();
        AdService::HideBanner(id);
    }
}

} // namespace
