#pragma once

#include "Engine/Storage/PlayerPrefs.h"
#include "Support/EngineFixture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Tests {

// An engine fixture with a fresh preference store in a private directory. Restart() closes and
// reopens the file, as a new run of the game would.
class PrefsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Made in SetUp, so that a test that sets up again starts over with an empty one.
        _prefsDir.emplace("inkguard-prefs");
        ASSERT_TRUE(_prefsDir->Made());
        ASSERT_TRUE(Engine::PlayerPrefs::Open(PrefsPath()));
    }
    void TearDown() override {
        Engine::PlayerPrefs::Close();
        _prefsDir.reset();
        EngineFixture::TearDown();
    }
    void Restart() {
        Engine::PlayerPrefs::Close();
        ASSERT_TRUE(Engine::PlayerPrefs::Open(PrefsPath()));
    }
    std::string PrefsPath() const { return *_prefsDir / "prefs.sqlite3"; }

private:
    std::optional<TempDir> _prefsDir;
};

} // namespace Tests
