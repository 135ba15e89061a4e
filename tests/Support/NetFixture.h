#pragma once

#include "Engine/Device/Application.h"
#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Services/RemoteSettingsService.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace Tests {

// An engine fixture with a private data directory, the logger on, and the network parts of the
// platform reset. RunUntil drives the frame loop while real time passes, as downloads need.
class NetFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "inkguard-data-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dataDir = pattern;
        Engine::Application::SetDataPath(_dataDir.string());
        Engine::Application::SetInternetReachability(
            Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        _debugWasEnabled = Engine::Debug::IsEnabled();
        Engine::Debug::SetEnabled(true);
        Engine::Services::RemoteSettingsService::Reset();
    }
    void TearDown() override {
        // Routines (and the downloads they own) go first, then the state they report to.
        Engine::Runtime::Reset();
        Engine::Services::RemoteSettingsService::Reset();
        Engine::Application::SetDataPath("");
        Engine::Application::SetInternetReachability(
            Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Engine::Debug::SetEnabled(_debugWasEnabled);
        std::error_code ec;
        std::filesystem::remove_all(_dataDir, ec);
        EngineFixture::TearDown();
    }

    // Runs frames for `seconds` of real time.
    void RunFor(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    const std::filesystem::path& DataDir() const { return _dataDir; }

private:
    std::filesystem::path _dataDir;
    bool _debugWasEnabled = true;
};

} // namespace Tests
