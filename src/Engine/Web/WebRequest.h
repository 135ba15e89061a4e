#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// An HTTP(S) GET that runs beside the frame loop: the transfer advances once per frame (services
// stage) and never blocks a frame. Certificates are checked as the TLS library does by default.
// Only https URLs are fetched, and plain http for loopback hosts (local data servers, tests);
// anything else fails without touching the network.
//
// The owner holds the request; destroying it cancels the transfer, and its completion callback is
// never called afterwards. Completion is always reported from a later frame, never from inside
// Send(). Main thread only.
class WebRequest {
public:
    enum class Result {
        InProgress,
        Success,
        ConnectionError, // no answer: refused, unreachable, TLS, a body too large, the offline flag
        ProtocolError,   // the server answered with a status of 400 or more
        TimedOut         // the time limit set with SetTimeout passed first
    };

    static std::unique_ptr<WebRequest> Get(std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Wall-clock limit from Send() (the network is real, also under the simulated clock); 0, the
    // default, means none, and the owner decides when to give up.
    void SetTimeout(int milliseconds) { _timeoutMs = milliseconds; }
    // Called once, on the main thread, when the request ends for any reason but destruction. The
    // callback may destroy the request.
    void SetOnCompleted(std::function<void(WebRequest&)> onCompleted) {
        _onCompleted = std::move(onCompleted);
    }
    // Starts the transfer. A request is sent once; later calls do nothing.
    void Send();

    const std::string& Url() const { return _url; }
    bool IsDone() const { return _result != Result::InProgress; }
    Result GetResult() const { return _result; }
    // The HTTP status of the last response, 0 when none arrived.
    long ResponseCode() const { return _responseCode; }
    // Empty on success; otherwise what went wrong, e.g. "HTTP/1.1 404 Not Found".
    const std::string& Error() const { return _error; }
    // The first header of that name in the final response, compared without regard to case.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& ResponseHeaders() const { return _headers; }
    const std::string& Text() const { return _body; }

    // Plain http is allowed for these: localhost, 127.0.0.0/8 and [::1].
    static bool IsLoopbackUrl(std::string_view url);
    // Why a URL is refused, or empty when it may be fetched.
    static std::string CheckUrl(std::string_view url);

    // The largest body accepted; a larger one ends the request as a connection error.
    static constexpr std::size_t MaxBodyBytes = 16u << 20;

    // Requests sent and not yet done.
    static std::size_t ActiveCount();
    // Advances every transfer and reports completions. The frame loop calls it; tests may too.
    static void Pump();

private:
    explicit WebRequest(std::string url);
    friend struct WebRequestAccess;

    std::uint64_t _id = 0;
    std::string _url;
    void* _easy = nullptr; // CURL*, kept out of this header
    bool _sent = false;
    int _timeoutMs = 0;
    std::int64_t _deadlineNs = 0;
    std::string _refusal; // set when the request fails before reaching the network
    Result _result = Result::InProgress;
    long _responseCode = 0;
    std::string _statusLine;
    std::string _error;
    std::vector<std::pair<std::string, std::string>> _headers;
    std::string _body;
    bool _bodyTooLarge = false;
    std::vector<char> _errorBuffer;
    std::function<void(WebRequest&)> _onCompleted;
};

} // namespace Engine
