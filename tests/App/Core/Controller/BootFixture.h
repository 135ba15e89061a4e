#pragma once

#include "App/Core/Manager/ConfigManager.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/Manager/RequestConfigDataManager.h"
#include "App/Core/Manager/RequestDataManager.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "App/Core/View/LaunchSplashView.h"
#include "Engine/Content/Resources.h"
#include "Engine/Device/Application.h"
#include "Engine/Device/Screen.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Services/RemoteSettingsService.h"
#include "LoomLib/AnalyticsManager.h"
#include "LoomLib/Config/AppConfigReader.h"
#include "LoomLib/RemoteConfigManager.h"
#include "LoomLib/SoundManager.h"
#include "Support/AdsFixture.h"
#include "Support/LoopbackServer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace Tests {

// A fresh start of the game on the shipped content: an empty store and data directory, fresh
// managers and platform services, the data server at `BaseUrl()` (a loopback port that refuses
// every connection unless a test serves documents), on the simulated clock.
//
// The content directory links every file of the shipped content, so a test may replace single
// top-level files or scenes (Replace) without touching the real ones.
class BootFixture : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        namespace fs = std::filesystem;
        const fs::path shipped(INKGUARD_CONTENT_DIR);
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const fs::path target = ContentDir() / entry.path().filename();
            if (entry.path().filename() == "Scenes") {
                fs::create_directories(target);
                for (const auto& scene : fs::directory_iterator(entry.path()))
                    fs::create_symlink(scene.path(), target / scene.path().filename());
            } else {
                fs::create_symlink(entry.path(), target);
            }
        }
        Engine::Resources::ClearCache();
        Engine::Application::SetDataPath(DataDir());
        Engine::Application::SetInternetReachability(
            Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
        Engine::Screen::SetDpi(Engine::Screen::DefaultDpi);
        ResetManagers();
        UseServer(RefusingBaseUrl());
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        ResetManagers();
        Engine::Services::RemoteSettingsService::Reset();
        Engine::Application::SetDataPath("");
        Engine::Application::SetInternetReachability(
            Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
        Engine::Screen::SetDpi(Engine::Screen::DefaultDpi);
        Engine::Application::SetTargetFrameRate(60);
        AdsFixture::TearDown();
    }

    static void ResetManagers() {
        using namespace App::Core::Manager;
        PlayingDataManager::ResetInstanceForTests();
        ConfigManager::ResetInstanceForTests();
        RequestConfigDataManager::ResetInstanceForTests();
        RequestStageDataManager::ResetInstanceForTests();
        RequestDataManager::ResetInstanceForTests();
        LoomLib::RemoteConfigManager::ResetInstanceForTests();
        LoomLib::AnalyticsManager::ResetInstanceForTests();
        LoomLib::SoundManager::ResetInstanceForTests();
        LoomLib::Config::AppConfigReader::ResetInstanceForTests();
        App::Core::View::LaunchSplashView::ResetInstanceForTests();
    }

    // Points the downloads and the remote settings at `baseUrl`.
    void UseServer(const std::string& baseUrl) {
        LoomLib::Config::AppConfigReader::I().SetDataServerBaseUrlOverride(baseUrl);
        Engine::Services::RemoteSettingsService::Reset();
        Engine::Services::RemoteSettingsService::SetUrl(
            App::Core::Manager::RequestDataManager::GetRemoteSettingsUrl());
    }

    // A loopback port with nothing listening: every download fails at once.
    static std::string RefusingBaseUrl() {
        static const int port = RefusedPort();
        return "http://127.0.0.1:" + std::to_string(port) + "/";
    }

    // Replaces a top-level content file or a scene of the test's content directory.
    void Replace(const std::string& path, const std::string& text) {
        namespace fs = std::filesystem;
        const fs::path file = ContentDir() / path;
        ASSERT_FALSE(fs::is_symlink(file.parent_path())) << path << " lies in shipped content";
        fs::remove(file);
        std::ofstream(file) << text;
        Engine::Resources::ClearCache();
    }

    // Runs frames until `done` holds, for at most `seconds` of real time (downloads run on the
    // real network stack, also under the simulated clock).
    bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            Engine::Runtime::RunFrame();
        }
        return true;
    }

    static std::string ActiveSceneName() { return Engine::SceneManager::GetActiveScene().Name(); }
};

} // namespace Tests
