#pragma once

#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Services/RemoteSettingsService.h"
#include "Support/EngineFixture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace Tests {

// An engine fixture with a private data directory, the logger on, and the network parts of the
// platform reset. RunUntil drives the frame loop while real time passes, as downloads need.
class NetFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Made in SetUp, so that a test that sets up again starts over with an empty one.
        _dataDir.emplace("inkguard-data");
        ASSERT_TRUE(_dataDir->Made());
        Engine::Application::SetDataPath(_dataDir->Path().string());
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
        _dataDir.reset();
        EngineFixture::TearDown();
    }

    // Runs frames for `seconds` of real time.
    void RunFor(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    const std::filesystem::path& DataDir() const { return _dataDir->Path(); }

private:
    std::optional<TempDir> _dataDir;
    bool _debugWasEnabled = true;
};

} // namespace Tests
