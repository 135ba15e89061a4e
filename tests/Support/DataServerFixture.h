#pragma once

#include "App/Core/Manager/ConfigManager.h"
#include "App/Core/Manager/RequestConfigDataManager.h"
#include "App/Core/Manager/RequestDataManager.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/Config/AppConfigReader.h"
#include "LoomLib/RemoteConfigManager.h"
#include "Support/NetFixture.h"

#include <string>

namespace Tests {

// The download managers as a fresh run of the game has them, pointed at `BaseUrl`.
class DataServerFixture : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        NewRun();
    }
    void TearDown() override {
        NetFixture::TearDown();
        ForgetManagers();
    }
    // Forgets every manager, as the next start of the game would; files in the data directory stay.
    void NewRun() {
        ForgetManagers();
        // The game's scenes carry the download host; made here as a scene would make it.
        Engine::SceneObject::Create("RequestDataManager")
            ->AddComponent<App::Core::Manager::RequestDataManager>();
    }
    void ForgetManagers() {
        Engine::Runtime::Reset();
        App::Core::Manager::RequestStageDataManager::ResetInstanceForTests();
        App::Core::Manager::RequestConfigDataManager::ResetInstanceForTests();
        App::Core::Manager::ConfigManager::ResetInstanceForTests();
        App::Core::Manager::RequestDataManager::ResetInstanceForTests();
        LoomLib::RemoteConfigManager::ResetInstanceForTests();
        LoomLib::Config::AppConfigReader::ResetInstanceForTests();
    }
    void UseServer(const std::string& baseUrl) {
        LoomLib::Config::AppConfigReader::I().SetDataServerBaseUrlOverride(baseUrl);
    }
};

} // namespace Tests
