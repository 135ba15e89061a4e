// The whole game from a fresh install, played by the campaign script: thirty stages of clears,
// game overs, retries, a rewarded skip, interstitials and a review prompt, checked stage by stage
// against the game's rules, and the same run twice giving the same report.

#include "Support/GameBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Outcome = Tests::GamePlay;
using Tests::TempDir;

Outcome Play(const std::string& args) {
    return Tests::RunBinary("--headless --report json " + args);
}

// The game's default pacing: an interstitial after stage 2 and every second stage from there.
bool PacingAsksForInterstitial(int stage) {
    return stage >= 2 && (stage - 2) % 2 == 0;
}

// The default review rule: after clearing stage 30, then every 50 stages.
bool AsksForReview(int stage) {
    return stage == 30 || (stage > 30 && (stage - 30) % 50 == 0);
}

TEST(PlayCampaign, ThirtyStagesFromAFreshInstallFollowTheGamesRulesAndRepeatExactly) {
    TempDir data("inkguard-campaign");
    // Nothing listens on port 1: the downloads and the privacy question fail at once (no name is
    // looked up), so the game plays the shipped stage list with the default tuning, the same way
    // every time.
    auto run = [&](const std::string& name) {
        return Play(
            "--play " INKGUARD_CONTENT_DIR
            "/Play/Campaign.json --base-url http://127.0.0.1:1/ --consent-host 127.0.0.1:1 --data-dir " +
            (data / name));
    };
    Outcome first = run("first");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(first.report.value("result", ""), "Done") << first.output;
    const nlohmann::json& stages = first.report["stages"];

    // What the script plays: the game overs before each stage's clear, then stage 31 reached.
    const std::map<int, int> losses{{3, 1}, {4, 3}, {7, 1}, {18, 1}, {30, 1}};
    std::vector<std::pair<int, std::string>> played;
    for (int stage = 1; stage <= 30; ++stage) {
        for (int i = 0; i < (losses.contains(stage) ? losses.at(stage) : 0); ++i)
            played.emplace_back(stage, "GameOver");
        played.emplace_back(stage, "Clear");
    }
    played.emplace_back(31, "None");
    ASSERT_EQ(stages.size(), played.size()) << stages.dump(1);

    int coins = 0;
    int retries = 0;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const nlohmann::json& s = stages[i];
        SCOPED_TRACE("attempt " + std::to_string(i + 1) + ": " + s.dump());
        const int stage = s["stage"];
        const std::string result = s["result"];
        EXPECT_EQ(stage, played[i].first);
        EXPECT_EQ(result, played[i].second);
        // A game over retries the stage; a clear moves on with the count reset.
        EXPECT_EQ(s["retryCount"], retries);
        EXPECT_EQ(s["retry"], retries > 0);
        retries = result == "GameOver" ? retries + 1 : 0;

        // A clear pays 10 coins; the first day after installing shows no roulette to multiply them.
        if (result == "Clear") coins += 10;
        EXPECT_EQ(s["coins"], coins);

        // From the third retry on the skip button replaces the banner.
        EXPECT_EQ(s["skipAtTitle"], s["retryCount"] >= 3);
        if (result != "None") {
            EXPECT_EQ(s["bannerAtResult"], s["retryCount"] < 3);
        }

        // The skip (stage 4, after three retries) is paid by one rewarded ad; nothing else shows one.
        const bool skipped = s["retryCount"] >= 3;
        EXPECT_EQ(s["rewarded"], skipped ? 1 : 0);
        EXPECT_EQ(s["rewards"], skipped ? 1 : 0);

        // An interstitial follows a stage the pacing names, unless a rewarded ad paid during it.
        const bool interstitial = result == "Clear" && PacingAsksForInterstitial(stage) && s["rewards"] == 0;
        EXPECT_EQ(s["interstitials"], interstitial ? 1 : 0);

        // The review card comes after the clear of stage 30, never after its game over.
        EXPECT_EQ(s["reviews"], result == "Clear" && AsksForReview(stage) ? 1 : 0);

        // The first day after installing, every result is the plain result screen, never the roulette.
        const auto& screens = s["screens"];
        auto shown = [&](const char* screen) {
            return std::find(screens.begin(), screens.end(), screen) != screens.end();
        };
        EXPECT_TRUE(shown("title"));
        EXPECT_EQ(shown("result"), result != "None");
        EXPECT_FALSE(shown("clear"));
        EXPECT_EQ(shown("interstitial"), interstitial);
        EXPECT_EQ(shown("review"), s["reviews"] == 1);
        EXPECT_FALSE(shown("offline"));

        if (result == "GameOver") {
            EXPECT_EQ(s["statuses"],
                      nlohmann::json({"Title", "PlayStart", "Playing", "WillGameOver", "GameOver"}));
        } else if (result == "Clear" && !skipped) {
            EXPECT_EQ(s["statuses"], nlohmann::json({"Title", "PlayStart", "Playing", "WillClear", "Clear"}));
        }
    }
    const nlohmann::json& totals = first.report["totals"];
    EXPECT_EQ(totals["interstitials"], 14); // stages 2, 6, 8, ..., 30: every even one but the skipped 4
    EXPECT_EQ(totals["reviews"], 1);
    const nlohmann::json& progress = first.report["progress"];
    EXPECT_EQ(progress["lastClearedStage"], 30);
    EXPECT_EQ(progress["coins"], 300);
    EXPECT_EQ(progress["stageNo"], 31);
    EXPECT_EQ(progress["firstLaunchDone"], true);
    EXPECT_EQ(progress["hasInstallDate"], true);

    Outcome second = run("second");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.report, first.report) << "first:\n"
                                           << first.report.dump(1) << "\nsecond:\n"
                                           << second.report.dump(1);
}

} // namespace
