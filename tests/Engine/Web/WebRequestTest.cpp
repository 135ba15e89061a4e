/*
 * Checks WebRequest against small local servers: results, errors, URL rules, time limits and the
 * lifetime of requests. A request is created, given its callback and then sent; its outcome
 * arrives while frames run, so the tests pump frames with RunUntil, RunFor or RunFrame before they
 * look. Callback counters show that completion is reported once, or not at all after the request
 * is destroyed.
 */
#include "Engine/Web/WebRequest.h"

#include "Support/LoopbackServer.h"
#include "Support/NetFixture.h"

#include <gtest/gtest.h>

using Engine::WebRequest;

namespace {
class WebRequestTest : public Tests::NetFixture {
protected:
    // Sends a GET and runs frames until it is done; the request is handed back for inspection.
    std::unique_ptr<WebRequest> Fetch(const std::string& url, int* callbacks = nullptr) {
        auto request = WebRequest::Get(url);
        // The callback is set before Send so that no completion can be missed; the counter must
        // outlive the request.
        if (callbacks) request->SetOnCompleted([callbacks](WebRequest&) { ++*callbacks; });
        request->Send();
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(RunUntil([&] { return request->IsDone(); })) << url;
        return request;
    }
};
} // namespace

TEST_F(WebRequestTest, ReportsStatusHeadersAndBody) {
    Tests::LoopbackServer server;
    server.Http().Get("/doc.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Sheet", "a");
        res.set_content(R"({"StageList": []})", "application/json");
    });
    int callbacks = 0;
    // The query must not disturb the match on the path /doc.json.
    auto request = Fetch(server.BaseUrl() + "doc.json?nocache=5", &callbacks);
    EXPECT_EQ(request->GetResult(), WebRequest::Result::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), R"({"StageList": []})");
    // Header names match in any case, and a header that was not sent gives nullopt instead of an
    // empty string.
    EXPECT_EQ(request->GetResponseHeader("x-sheet"), "a");
    EXPECT_EQ(request->GetResponseHeader("CONTENT-TYPE"), "application/json");
    EXPECT_EQ(request->GetResponseHeader("Date"), std::nullopt);
    EXPECT_EQ(callbacks, 1);
    // The request object still exists here, so a finished one must no longer count as active.
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
}

TEST_F(WebRequestTest, ErrorsSayWhatWentWrong) {
    Tests::LoopbackServer server;
    server.Serve("/gone.json", "<html>gone</html>", 404);
    auto notFound = Fetch(server.BaseUrl() + "gone.json");
    // An HTTP error status still carries its response code, and the error text is the status line.
    // A failed connection below has no response, so its code stays 0.
    EXPECT_EQ(notFound->GetResult(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(notFound->ResponseCode(), 404);
    EXPECT_EQ(notFound->Error(), "HTTP/1.1 404 Not Found");

    auto refused = Fetch("http://127.0.0.1:" + std::to_string(Tests::RefusedPort()) + "/x.json");
    EXPECT_EQ(refused->GetResult(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(refused->ResponseCode(), 0);
    // Leaves out the first letter so that both "Connect" and "connect" match.
    EXPECT_NE(refused->Error().find("onnect"), std::string::npos) << refused->Error();
}

TEST_F(WebRequestTest, RefusedUrlsNeverReachTheNetworkAndFailInALaterFrame) {
    struct Case {
        const char* url;
        const char* error;
    };
    // In the second case the text before @ is user information, so the host is
    // data.inkguard.example and not the loopback address.
    const Case cases[] = {
        {"http://data.inkguard.example/x.json", "plain http is only allowed for loopback hosts"},
        {"http://127.0.0.1@data.inkguard.example/x.json", "plain http is only allowed for loopback hosts"},
        {"ftp://127.0.0.1/x.json", "only http and https"},
        {"file:///etc/passwd", "only http and https"},
        {"https://", "no host"},
        {"https://a.example/x\r\nHost: b", "control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        int callbacks = 0;
        auto request = WebRequest::Get(c.url);
        request->SetOnCompleted([&](WebRequest&) { ++callbacks; });
        request->Send();
        // Send must not call back from within itself, even for a URL refused at once; the callback
        // belongs to the next frame.
        EXPECT_EQ(callbacks, 0);
        Engine::Runtime::RunFrame();
        EXPECT_EQ(request->GetResult(), WebRequest::Result::ConnectionError);
        EXPECT_NE(request->Error().find(c.error), std::string::npos) << request->Error();
        EXPECT_EQ(callbacks, 1);
    }
}

TEST_F(WebRequestTest, LoopbackHostsAreTheOnlyPlainHttpOnes) {
    // Loopback means 127.x.x.x, localhost in any case and [::1], whatever the port or user part.
    // The host must match as a whole: 127.0.0.1.evil.example only begins like one, and 256 is no
    // valid address part.
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:8765/", true}, {"http://127.1.2.3/", true},
        {"http://localhost/", true},      {"http://LOCALHOST:80/x", true},
        {"http://[::1]:8080/", true},     {"http://user@127.0.0.1/", true},
        {"http://128.0.0.1/", false},     {"http://127.0.0.1.evil.example/", false},
        {"http://127.0.0.256/", false},   {"http://localhost.example/", false},
        {"http://[::2]/", false},
    };
    for (const auto& [url, loopback] : cases)
        EXPECT_EQ(WebRequest::IsLoopbackUrl(url), loopback) << url;
}

TEST_F(WebRequestTest, OfflineRequestsFailAtOnce) {
    Tests::LoopbackServer server;
    // The server would answer this path, so the failure and the zero hits can only come from the
    // reachability setting.
    server.Serve("/x.json", "{}");
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    auto request = WebRequest::Get(server.BaseUrl() + "x.json");
    request->Send();
    Engine::Runtime::RunFrame();
    EXPECT_EQ(request->GetResult(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(request->Error(), "the network is not reachable");
    EXPECT_EQ(server.Hits(), 0);
}

TEST_F(WebRequestTest, ATimeLimitEndsASilentServer) {
    Tests::BlackHoleServer hole;
    auto request = WebRequest::Get(hole.BaseUrl() + "x.json");
    request->SetTimeout(300);
    int callbacks = 0;
    request->SetOnCompleted([&](WebRequest&) { ++callbacks; });
    // Taken before Send, so the measured time cannot come out shorter than the request's own wait.
    // Only the lower bound is checked, as a slow machine may take longer.
    const auto start = std::chrono::steady_clock::now();
    request->Send();
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(request->GetResult(), WebRequest::Result::TimedOut);
    EXPECT_EQ(callbacks, 1);
    // The connection was accepted, so the limit ended the wait for an answer, and there was no
    // second attempt.
    EXPECT_EQ(hole.Accepted(), 1);
}

TEST_F(WebRequestTest, DestroyingARequestCancelsItsCallback) {
    Tests::BlackHoleServer hole(std::chrono::milliseconds(100));
    int callbacks = 0;
    {
        auto request = WebRequest::Get(hole.BaseUrl() + "x.json");
        request->SetOnCompleted([&](WebRequest&) { ++callbacks; });
        request->Send();
        // Waits until the server holds the connection, so the request is destroyed in mid-flight
        // and not before it started.
        ASSERT_TRUE(RunUntil([&] { return hole.Accepted() == 1; }));
    }
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
    // Keeps frames running after the destruction so that a late callback would be counted.
    RunFor(0.3);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(WebRequestTest, ACallbackMayDestroyItsOwnAndOtherRequests) {
    Tests::LoopbackServer server;
    server.Serve("/x.json", "{}");
    std::unique_ptr<WebRequest> first = WebRequest::Get(server.BaseUrl() + "x.json");
    std::unique_ptr<WebRequest> second = WebRequest::Get(server.BaseUrl() + "x.json");
    int callbacks = 0;
    // Whichever request completes first destroys itself from inside its own callback and takes the
    // other along. The lambda goes on using its captures after the first reset, so the running
    // callback has to outlive its request.
    auto dropBoth = [&](WebRequest&) {
        ++callbacks;
        first.reset();
        second.reset();
    };
    first->SetOnCompleted(dropBoth);
    second->SetOnCompleted(dropBoth);
    first->Send();
    second->Send();
    ASSERT_TRUE(RunUntil([&] { return !first && !second; }));
    RunFor(0.1);
    // The second request was destroyed before reporting, so the count stays at one even after more
    // frames.
    EXPECT_EQ(callbacks, 1);
}
