/*
 * Tests the download path used for the game's data: how URLs are built, which date comes with the
 * text, and what happens on an HTTP error, a refused connection or a silent server. Each download
 * goes through the Download helper, which starts the request, runs frames until a callback arrives
 * and hands back an Outcome with the counts, date and text. The servers run on the local machine,
 * so the results do not depend on a network. A last test checks the shipped manager templates.
 */
#include "App/Core/Manager/RequestDataManager.h"

#include "App/Core/Manager/RequestConfigDataManager.h"
#include "App/Core/Manager/RequestStageDataManager.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Web/WebRequest.h"
#include "LoomLib/RemoteConfigManager.h"
#include "Support/DataServerFixture.h"
#include "Support/LogCapture.h"
#include "Support/LoopbackServer.h"

#include <gtest/gtest.h>

using App::Core::Manager::RequestConfigDataManager;
using App::Core::Manager::RequestDataManager;
using App::Core::Manager::RequestStageDataManager;
using Engine::DateTime;

namespace {
class RequestDataManagerTest : public Tests::DataServerFixture {
protected:
    struct Outcome {
        int successes = 0;
        int failures = 0;
        DateTime date;
        std::string text;
        // A finished request must give exactly 1 here, whether it succeeded or failed.
        int Callbacks() const { return successes + failures; }
    };
    // Starts a download and runs frames until its callback (or `seconds` of real time).
    Outcome Download(const std::string& url, double seconds = 3.0) {
        Outcome outcome;
        RequestDataManager::I().Request(
            url,
            [&outcome](DateTime date, const std::string& text) {
                ++outcome.successes;
                outcome.date = date;
                outcome.text = text;
            },
            [&outcome] { ++outcome.failures; });
        // The wait also ends when the time is up, with both counts at 0, so callers check the
        // counts before they trust the date or text.
        RunUntil([&] { return outcome.Callbacks() > 0; }, seconds);
        return outcome;
    }
};
} // namespace

// The folder is the app id without its dots and without dev, so development and release builds
// share one folder. The cut also hits longer parts: com.devtools.x becomes comtoolsx. In a stage
// file name the sheet and the version follow each other with no separator, a and 1.2.0 giving
// data_a1.2.0. Names are percent-encoded, because a raw slash, question mark or hash would change
// the path, start the query or cut the URL off.
TEST_F(RequestDataManagerTest, UrlsFollowTheDataServerLayout) {
    EXPECT_EQ(RequestDataManager::GetAppFolder("com.example.game.dev"), "comexamplegame");
    EXPECT_EQ(RequestDataManager::GetAppFolder("com.example.game"), "comexamplegame");
    EXPECT_EQ(RequestDataManager::GetAppFolder("com.dev.example.dev.game"), "comexamplegame");
    EXPECT_EQ(RequestDataManager::GetAppFolder("com.devtools.x"), "comtoolsx");
    EXPECT_EQ(
        RequestStageDataManager::MakeUrl("https://data.example/", "com.example.game.dev", "a", "1.2.0", 7),
        "https://data.example/comexamplegame/data_a1.2.0.json?nocache=7");
    EXPECT_EQ(RequestConfigDataManager::MakeUrl("https://data.example/", "com.example.game", "def", 999),
              "https://data.example/comexamplegame/config_def.json?nocache=999");
    // Names that come from the network stay inside one path segment.
    EXPECT_EQ(RequestConfigDataManager::MakeUrl("https://d.example/", "com.x", "../admin?x=1#", 0),
              "https://d.example/comx/config_..%2Fadmin%3Fx%3D1%23.json?nocache=0");

    UseServer("http://127.0.0.1:8765");
    const std::string url = RequestStageDataManager::GetUrl("dev");
    const std::string prefix = "http://127.0.0.1:8765/comloomlabinkguard/data_dev" +
                               Engine::Application::Version() + ".json?nocache=";
    ASSERT_EQ(url.substr(0, prefix.size()), prefix);
    // The nocache number varies, so the fixed part is compared first and the number is checked
    // only by its range.
    const int n = std::stoi(url.substr(prefix.size()));
    EXPECT_TRUE(n >= 0 && n <= 999) << url;
    // stoi stops at the first character that is no digit and accepts leading zeros. Turning the
    // number back into text catches both, such as 7x or 007.
    EXPECT_EQ(std::to_string(n), url.substr(prefix.size()));
}

TEST_F(RequestDataManagerTest, TheServerDateIsTheDateHeaderInLocalTime) {
    Tests::LoopbackServer server;
    server.Serve("/dated.json", "dated", 200, "Fri, 25 Dec 2026 10:26:18 GMT");
    server.Serve("/undated.json", "undated");
    server.Serve("/baddate.json", "bad", 200, "25/12/2026 10:26");

    auto dated = Download(server.BaseUrl() + "dated.json?nocache=1");
    ASSERT_EQ(dated.successes, 1);
    EXPECT_EQ(dated.text, "dated");
    EXPECT_EQ(dated.date.Kind(), Engine::DateTimeKind::Local);
    // Compared in UTC, so the test gives the same result in any time zone of the machine.
    EXPECT_EQ(dated.date.ToUniversalTime(), DateTime(2026, 12, 25, 10, 26, 18, Engine::DateTimeKind::Utc));

    // With no Date header, or one that is not in the HTTP format, the download still succeeds and
    // takes the local clock instead. The exact time is unknown, so it is bracketed by readings
    // before and after.
    for (const char* path : {"undated.json", "baddate.json"}) {
        SCOPED_TRACE(path);
        const DateTime before = DateTime::Now();
        auto outcome = Download(server.BaseUrl() + path);
        ASSERT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.failures, 0);
        EXPECT_GE(outcome.date, before);
        EXPECT_LE(outcome.date, DateTime::Now());
    }
}

TEST_F(RequestDataManagerTest, AnErrorLogsOneLineAndFails) {
    Tests::LoopbackServer server;
    server.Serve("/missing.json", "<html>Not here</html>", 404);
    {
        Tests::LogCapture errors;
        auto outcome = Download(server.BaseUrl() + "missing.json");
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.successes, 0);
        // The log carries the status line and not the body of the error page.
        EXPECT_EQ(errors.Lines(), std::vector<std::string>{"Request Error: HTTP/1.1 404 Not Found"});
    }
    {
        Tests::LogCapture errors;
        // Nothing listens on this port, so there is no status line to report.
        auto outcome = Download("http://127.0.0.1:" + std::to_string(Tests::RefusedPort()) + "/x.json");
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.successes, 0);
        ASSERT_EQ(errors.Lines().size(), 1u);
        // Only the start of the line is fixed here, as no HTTP status follows it; the whole line
        // is printed if the check fails.
        EXPECT_EQ(errors.Lines()[0].rfind("Request Error: ", 0), 0u) << errors.Lines()[0];
    }
}

TEST_F(RequestDataManagerTest, ASilentServerFailsAfterTheTimeLimitAndItsLateAnswerIsIgnored) {
    // The answer comes 400 ms after the time limit, late enough to miss it and early enough to
    // arrive while the test is still running.
    Tests::BlackHoleServer hole(std::chrono::milliseconds(RequestDataManager::TimeLimitMs + 400));
    Tests::LogCapture errors;
    const auto start = std::chrono::steady_clock::now();
    // Waits up to 8 s in place of the usual 3, so that the manager's own limit ends the request
    // and not the patience of the helper.
    auto outcome = Download(hole.BaseUrl() + "data.json", 8.0);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_GE(waited, std::chrono::milliseconds(RequestDataManager::TimeLimitMs));
    // The failure has to come within a second after the limit, and not before it.
    EXPECT_LT(waited, std::chrono::milliseconds(RequestDataManager::TimeLimitMs + 1000));
    // The server answers now; nobody is listening any more.
    ASSERT_TRUE(RunUntil([&] { return hole.Answered() == 1; }, 2.0));
    // Extra frames give the late answer the chance to reach a callback; the count must still be 1.
    RunFor(0.2);
    EXPECT_EQ(outcome.Callbacks(), 1);
    // A timeout reports failure through the callback alone; unlike the HTTP and connection errors,
    // it logs nothing.
    EXPECT_TRUE(errors.Lines().empty());
    // The abandoned request must not stay in the list of active ones.
    EXPECT_EQ(Engine::WebRequest::ActiveCount(), 0u);
}

TEST_F(RequestDataManagerTest, TheShippedManagerTemplatesCarryTheirComponents) {
    ForgetManagers(); // the fixture's own manager would make the template's a duplicate that goes away
    Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
    // Templates loaded under the fixture's content path must not be served again after the path
    // has changed.
    Engine::Resources::ClearCache();
    Engine::SceneObject* host =
        Engine::Instantiate(Engine::Resources::LoadTemplate("Managers/RequestDataManager"));
    Engine::SceneObject* wait =
        Engine::Instantiate(Engine::Resources::LoadTemplate("Managers/RemoteConfigManager"));
    ASSERT_TRUE(host && wait);
    EXPECT_NE(host->GetComponent<RequestDataManager>(), nullptr);
    EXPECT_NE(wait->GetComponent<LoomLib::RemoteConfigManager>(), nullptr);
}
