/*
 * Checks how a settings document is applied and what remains after a failed fetch. The document
 * comes either straight through ApplyDocument or over HTTP from a loopback server, and both ways
 * end with the service ready and its listener called once. Values are read back as text, with a
 * default for those that are absent.
 */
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
    // Only text values are taken. The number and the list are passed over, with two warnings in
    // all, but the document still counts as applied, and "count" below reads as its default.
    EXPECT_TRUE(RemoteSettingsService::ApplyDocument(R"({"config_name": "def", "count": 3, "tags": ["x"]})"));
    EXPECT_TRUE(RemoteSettingsService::IsRemoteSettingsReady());
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(RemoteSettingsService::GetRemoteSettingsValueAsString("config_name", "x"), "def");
    EXPECT_EQ(RemoteSettingsService::GetRemoteSettingsValueAsString("count", "x"), "x");
    EXPECT_EQ(warnings.Lines().size(), 2u);
}

TEST_F(RemoteSettingsServiceTest, AFailedFetchIsReadyAtOnceWithTheLastGoodSettings) {
    Tests::LoopbackServer server;
    server.Serve("/good.json", R"({"config_name": "summer"})");
    server.Serve("/broken.json", "<html>portal</html>");
    server.Serve("/gone.json", "nope", 404);
    struct Case {
        const char* path;
        const char* configName; // what the settings say afterwards
        std::size_t warnings;
    };
    // The order matters: the first case runs before any good document was seen, and the last two
    // rely on "summer" from the second.
    const Case cases[] = {
        {"broken.json", "x", 1}, // nothing remembered yet
        {"good.json", "summer", 0},
        {"broken.json", "summer", 1},
        {"gone.json", "summer", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The service has to become ready anew in each case, but the last good settings outlive
        // the reset.
        RemoteSettingsService::Reset();
        int notified = 0;
        RemoteSettingsService::AddRemoteSettingsUpdatedListener([&] { ++notified; });
        RemoteSettingsService::SetUrl(server.BaseUrl() + c.path);
        Tests::LogCapture warnings(Engine::LogType::Warning);
        RemoteSettingsService::Fetch();
        // A second call while the first is under way sends no request: eight calls in four cases
        // make the four hits counted at the end.
        RemoteSettingsService::Fetch();
        ASSERT_TRUE(RunUntil([&] { return RemoteSettingsService::IsRemoteSettingsReady(); }));
        // Leaves time for a second notification to show up, if there were one.
        RunFor(0.05);
        EXPECT_EQ(notified, 1);
        EXPECT_EQ(RemoteSettingsService::GetRemoteSettingsValueAsString("config_name", "x"), c.configName);
        EXPECT_EQ(warnings.Lines().size(), c.warnings);
    }
    EXPECT_EQ(server.Hits(), 4);
}
