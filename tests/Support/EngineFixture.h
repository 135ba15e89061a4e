/*
 * Puts the engine back to a known state around each test. SetUp resets the runtime and points the
 * content path at an empty temporary directory; tests fill that through WriteContent and drive
 * frames with RunUntil. TearDown resets again, puts the saved path back and deletes the directory.
 * A derived fixture that overrides either method has to call this one too.
 */
#pragma once

#include "Engine/Content/Resources.h"
#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/LayerMask.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>

namespace Tests {

// A clean engine per test, on the simulated clock, with a private content directory that tests
// fill with the files they need.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Runtime::SetClockMode(Engine::ClockMode::Simulated);
        Engine::Application::SetTargetFrameRate(60);
        _savedContent = Engine::Application::ContentPath();
        // The process id keeps test processes that run side by side out of each other's
        // directories.
        _content = std::filesystem::temp_directory_path() /
                   ("inkguard-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_content);
        std::filesystem::create_directories(_content);
        Engine::Application::SetContentPath(_content.string());
        // Comes after the path change, so that whatever is loaded next is looked up in the new
        // directory and not served from an earlier test's cache.
        Engine::Resources::ClearCache();
        Engine::LayerMask::Reload();
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::Application::SetTargetFrameRate(-1);
        Engine::Application::SetContentPath(_savedContent);
        Engine::Resources::ClearCache();
        Engine::LayerMask::Reload();
        std::filesystem::remove_all(_content);
    }
    void WriteContent(const std::string& path, const std::string& text) {
        auto file = _content / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    const std::filesystem::path& ContentDir() const { return _content; }
    // Runs frames until `done` holds or `seconds` of real time have passed; true when it held.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 3.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is checked before the first frame, so one that already holds runs no frame
        // at all.
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            Engine::Runtime::RunFrame();
            // The clock is simulated, so this pause is what gives other threads real time to work.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    std::filesystem::path _content;
    std::string _savedContent;
};

} // namespace Tests
