#pragma once

#include "Engine/Storage/PlayerPrefs.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Tests {

// An engine fixture with a fresh preference store in a private directory. Restart() closes and
// reopens the file, as a new run of the game would.
class PrefsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "inkguard-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _prefsDir = pattern;
        ASSERT_TRUE(Engine::PlayerPrefs::Open(PrefsPath()));
    }
    void TearDown() override {
        Engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(_prefsDir, ec);
        EngineFixture::TearDown();
    }
    void Restart() {
        Engine::PlayerPrefs::Close();
        ASSERT_TRUE(Engine::PlayerPrefs::Open(PrefsPath()));
    }
    std::string PrefsPath() const { return (_prefsDir / "prefs.sqlite3").string(); }

private:
    std::filesystem::path _prefsDir;
};

} // namespace Tests
