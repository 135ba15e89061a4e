/*
 * Checks how the remote configuration manager waits for its settings and reads them afterwards.
 * Setup starts listening to RemoteSettingsService and starts a time limit; whichever comes first
 * ends the wait and calls DelegateDidLoad once. Settings reach the service directly through Apply
 * or from a loopback server. The getters return the caller's default for a value that is absent or
 * cannot be converted.
 */
#include "LoomLib/RemoteConfigManager.h"

#include "Engine/Runtime/Routine.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Services/RemoteSettingsService.h"
#include "Support/LoopbackServer.h"
#include "Support/NetFixture.h"

#include <gtest/gtest.h>

using Engine::Services::RemoteSettingsService;
using LoomLib::RemoteConfigManager;

namespace {
class RemoteConfigManagerTest : public Tests::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // Clears the shared instance before a new manager is made, so that one left by an earlier
        // test cannot get in its way.
        RemoteConfigManager::ResetInstanceForTests();
        _manager = Engine::SceneObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
        _manager->DelegateDidLoad += [this] { ++_loaded; };
    }
    void TearDown() override {
        NetFixture::TearDown();
        RemoteConfigManager::ResetInstanceForTests();
        // One test turns this flag on, and left on it would change the configuration name in later
        // tests.
        Engine::Application::SetDevelopmentBuild(false);
    }
    RemoteConfigManager* _manager = nullptr;
    int _loaded = 0;
};
} // namespace

TEST_F(RemoteConfigManagerTest, SettingsReadyBeforeSetupEndTheWaitDuringSetup) {
    // Settings applied before Setup do not end the wait by themselves; Setup finds them and calls
    // back before it returns.
    RemoteSettingsService::Apply({{"config_name", "b"}});
    EXPECT_FALSE(_manager->DidLoaded());
    _manager->Setup();
    EXPECT_EQ(_loaded, 1);
    EXPECT_TRUE(_manager->DidLoaded());
    EXPECT_EQ(_manager->GetConfigName(), "b");
    // Whatever comes later finds the wait over: a second notification, the time limit.
    RemoteSettingsService::RaiseRemoteSettingsUpdated();
    _manager->FailedFetched();
    EXPECT_EQ(_loaded, 1);
    // The handlers are dropped once they have been called, so a later event has nobody left to
    // call.
    EXPECT_TRUE(_manager->DelegateDidLoad.Empty());
}

TEST_F(RemoteConfigManagerTest, ASecondSetupChangesNothing) {
    _manager->Setup();
    _manager->Setup();
    EXPECT_EQ(_manager->Status(), RemoteConfigManager::kStatus::Loading);
    // One listener and one running routine show that the second call added neither.
    EXPECT_EQ(RemoteSettingsService::ListenerCount(), 1u);
    EXPECT_EQ(Engine::RoutineRunner::Count(), 1u);
    EXPECT_EQ(_loaded, 0);
    // Even an empty set of settings counts as an answer and ends the wait.
    RemoteSettingsService::Apply({});
    EXPECT_EQ(_loaded, 1);
}

TEST_F(RemoteConfigManagerTest, SettingsFromTheDataServerEndTheWait) {
    Tests::LoopbackServer server;
    // The values are strings: the number is read despite the spaces around it, and the truth value
    // whatever its case.
    server.Serve("/app/remote_settings.json", R"({"config_name": "summer", "limit": " 12 ", "on": "TRUE"})");
    RemoteSettingsService::SetUrl(server.BaseUrl() + "app/remote_settings.json");
    _manager->Setup();
    ASSERT_TRUE(RunUntil([&] { return _manager->DidLoaded(); }));
    EXPECT_EQ(_loaded, 1);
    EXPECT_EQ(_manager->GetConfigName(), "summer");
    EXPECT_EQ(_manager->GetInt("limit", 3), 12);
    EXPECT_EQ(_manager->GetInt("config_name", 3), 3);
    EXPECT_EQ(_manager->GetInt("absent", 3), 3);
    EXPECT_TRUE(_manager->GetBool("on", false));
    EXPECT_FALSE(_manager->GetBool("absent", false));
    // The text 12 is not a truth value, so the default comes back.
    EXPECT_TRUE(_manager->GetBool("limit", true));
    EXPECT_EQ(_manager->GetString("absent", "x"), "x");
    Engine::Application::SetDevelopmentBuild(true);
    // A development build reports its own name, even though the loaded settings still say summer.
    EXPECT_EQ(_manager->GetConfigName(), "development");
}

TEST_F(RemoteConfigManagerTest, NoAnswerEndsTheWaitByTheTimeLimit) {
    Tests::BlackHoleServer hole;
    RemoteSettingsService::SetUrl(hole.BaseUrl() + "remote_settings.json");
    const auto start = std::chrono::steady_clock::now();
    _manager->Setup();
    // The 8 s allowance leaves room above the limit, which the next check requires to be at least
    // 5 s.
    ASSERT_TRUE(RunUntil([&] { return _manager->DidLoaded(); }, 8.0));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5000));
    EXPECT_EQ(_loaded, 1);
    // This is the name used when no settings have arrived.
    EXPECT_EQ(_manager->GetConfigName(), "def");
    // Settings that turn up after the limit change the name but never call back again.
    RemoteSettingsService::Apply({{"config_name", "late"}});
    EXPECT_EQ(_loaded, 1);
}

TEST_F(RemoteConfigManagerTest, ADestroyedManagerStopsListening) {
    _manager->Setup();
    Engine::Object::Destroy(_manager->GetSceneObject());
    // Destruction needs a frame to take effect; after that the manager must have removed its
    // listener, or the settings applied below would reach a destroyed object.
    Engine::Runtime::RunFrame();
    EXPECT_EQ(RemoteSettingsService::ListenerCount(), 0u);
    RemoteSettingsService::Apply({});
    EXPECT_EQ(_loaded, 0);
}
