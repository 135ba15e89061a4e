#include "Engine/Services/RemoteSettingsService.h"

#include "Support/LogCapture.h"
#include "Support/LoopbackServer.h"
#include "Support/NetFixture.h"

#include <gtest/gtest.h>

using Engine::Services::RemoteSettingsService;

namespace {
class RemoteSettingsServiceTest : public Tests::NetFixture {};
} // namespace

TEST_F(RemoteSettingsServiceTest, ADocumentOfTextsBecomesTheSettings) {
    int notified = 0;
    RemoteSettingsService::AddRemoteSettingsUpdatedListener([&] { ++notified; });
    Tests::LogCapture warnings(Engine::LogType::Warning);
    EXPECT_TRUE(RemoteSettingsService::ApplyDocument(R"({"config_name": "def", "count": 3, "tags": ["x"]})"));
    EXPECT_TRUE(RemoteSettingsService::IsRemoteSettingsReady());
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(RemoteSettingsService::GetRemoteSettingsValueAsString("config_name", "x"), "def");
    EXPECT_EQ(RemoteSettingsService::GetRemoteSettingsValueAsString("count", "x"), "x");
    EXPECT_EQ(warnings.Lines().size(), 2u);
}

TEST_F(RemoteSettingsServiceTest, AMissingOrBrokenDocumentLeavesTheSettingsNotReady) {
    Tests::LoopbackServer server;
    server.Serve("/broken.json", "<html>portal</html>");
    server.Serve("/gone.json", "nope", 404);
    for (const char* path : {"broken.json", "gone.json"}) {
        SCOPED_TRACE(path);
        RemoteSettingsService::Reset();
        int notified = 0;
        RemoteSettingsService::AddRemoteSettingsUpdatedListener([&] { ++notified; });
        RemoteSettingsService::SetUrl(server.BaseUrl() + path);
        Tests::LogCapture warnings(Engine::LogType::Warning);
        RemoteSettingsService::Fetch();
        RemoteSettingsService::Fetch();
        ASSERT_TRUE(RunUntil([&] { return !warnings.Lines().empty(); }));
        RunFor(0.05);
        EXPECT_FALSE(RemoteSettingsService::IsRemoteSettingsReady());
        EXPECT_EQ(notified, 0);
        EXPECT_EQ(warnings.Lines().size(), 1u);
    }
    EXPECT_EQ(server.Hits(), 2);
}
