#pragma once

#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Services/AdService.h"
#include "Engine/Services/AnalyticsLog.h"
#include "Engine/Services/AttributionService.h"
#include "Engine/Services/EngineAnalyticsService.h"
#include "Engine/Services/GameAnalyticsService.h"
#include "Engine/Services/ReviewService.h"
#include "Engine/Services/SocialService.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "LoomLib/AdManager.h"
#include "Support/EngineFixture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Tests {

// Fresh platform services per test: quick test ads that always fill, analytics files and a
// preference store in a private directory, a release build with the log on.
class AdsFixture : public EngineFixture {
protected:
    using AdService = Engine::Services::AdService;
    using Format = AdService::Format;

    void SetUp() override {
        EngineFixture::SetUp();
        ResetServices();
        // Made in SetUp, so that a test that sets up again starts over with an empty one.
        _tmp.emplace("inkguard-ads");
        ASSERT_TRUE(_tmp->Made());
        _dataDir = _tmp->Path().string();
        ASSERT_TRUE(Engine::Services::AnalyticsLog::Open(DataDir()));
        ASSERT_TRUE(Engine::PlayerPrefs::Open(DataDir() + "/prefs.sqlite3"));
        Engine::Services::AnalyticsLog::ClearRecent();
        Engine::Application::SetDevelopmentBuild(false);
        _logWasEnabled = Engine::Debug::IsEnabled();
        Engine::Debug::SetEnabled(true);
        Engine::Debug::SetEchoToStderr(false);
        AdService::Settings settings;
        settings.loadSeconds = 0.1f;
        AdService::SetSettings(settings);
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        ResetServices();
        Engine::Services::AnalyticsLog::Close();
        Engine::PlayerPrefs::Close();
        Engine::Debug::SetEnabled(_logWasEnabled);
        Engine::Debug::SetEchoToStderr(true);
        Engine::Application::SetDevelopmentBuild(false);
        _tmp.reset();
        EngineFixture::TearDown();
    }

    static void ResetServices() {
        AdService::Reset();
        Engine::Services::GameAnalyticsService::Reset();
        Engine::Services::AttributionService::Reset();
        Engine::Services::EngineAnalyticsService::Reset();
        Engine::Services::SocialService::Reset();
        Engine::Services::ReviewService::Reset();
        Engine::Services::AnalyticsLog::SetUploader({});
        LoomLib::AdManager::ResetInstanceForTests();
    }

    static LoomLib::AdManager::AdUnitIds AllIds() {
        return {"banner-id", "rect-id", "inter-id", "reward-id"};
    }

    // A manager on its own object, with the given ids and the default pacing of the config.
    LoomLib::AdManager* MakeAdManager(LoomLib::AdManager::AdUnitIds ids = AllIds()) {
        auto* ads = Engine::SceneObject::Create("AdManager")->AddComponent<LoomLib::AdManager>();
        ads->SetAdUnitIds(std::move(ids));
        ads->SetFirstStartInterstitialStageNo(2);
        ads->SetFirstIntervalInterstitialCount(2);
        ads->SetSecondStartInterstitialStageNo(999);
        ads->SetSecondIntervalInterstitialCount(2);
        return ads;
    }

    static void Run(float seconds) { Engine::Runtime::RunSeconds(seconds); }

    // The lines of analytics.jsonl, after moving what is queued into it.
    std::vector<nlohmann::json> JsonLines(const std::string& service = {}) const {
        Engine::Services::AnalyticsLog::Flush();
        std::vector<nlohmann::json> lines;
        std::ifstream in(Engine::Services::AnalyticsLog::JsonLinesPath());
        for (std::string line; std::getline(in, line);) {
            auto json = nlohmann::json::parse(line);
            if (service.empty() || json["service"] == service) lines.push_back(json);
        }
        return lines;
    }

    const std::string& DataDir() const { return _dataDir; }

private:
    std::optional<TempDir> _tmp;
    std::string _dataDir;
    bool _logWasEnabled = false;
};

} // namespace Tests
