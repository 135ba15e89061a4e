/*
 * Fetches http and https URLs through libcurl without blocking. Send registers a request under an
 * id in a shared table and hands it to one curl multi handle; Pump, run once per frame, moves the
 * transfers on, settles the requests that finished, were refused or ran out of time, and then
 * calls their callbacks. A request that cannot start records a refusal, which Pump turns into its
 * result, so outcomes are reported from Pump alone. The shared state has no lock, so sending,
 * pumping and destroying belong on one thread.
 */
#include "Engine/Web/WebRequest.h"

#include "Engine/Device/Application.h"
#include "Engine/Runtime/Runtime.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <unordered_map>

namespace Engine {

struct WebRequestAccess {
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static void Complete(WebRequest& request, CURLcode code);
    static void Fail(WebRequest& request, WebRequest::Result result, std::string error);
    static void Detach(WebRequest& request);
};

namespace {

// libcurl, with its TLS, Kerberos and LDAP libraries, is most of what the program would load at
// start; it is opened with the first request instead, so a run that fetches nothing never loads it.
struct CurlApi {
    // decltype takes each signature from curl.h without linking to the function. The pointers may
    // be called only when error is empty.
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    std::string error; // why it is not there; empty once loaded
};

template <typename F> bool Bind(void* lib, const char* name, F& f, std::string& error) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    if (!f && error.empty()) error = std::string("libcurl lacks ") + name;
    return f != nullptr;
}

const CurlApi& Curl() {
    // Runs once, so a failed load is remembered and not tried again. The library is never closed,
    // since the pointers stay in use until exit.
    static const CurlApi api = [] {
        CurlApi a;
        // RTLD_NOW makes unresolved functions fail here and not in the middle of a transfer;
        // RTLD_LOCAL keeps libcurl's symbols from serving libraries loaded later.
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            a.error = std::string("cannot load libcurl: ") + (why ? why : "not found");
            return a;
        }
        std::string error;
        bool ok = Bind(lib, "curl_global_init", a.global_init, error) &&
                  Bind(lib, "curl_easy_init", a.easy_init, error) &&
                  Bind(lib, "curl_easy_setopt", a.easy_setopt, error) &&
                  Bind(lib, "curl_easy_getinfo", a.easy_getinfo, error) &&
                  Bind(lib, "curl_easy_strerror", a.easy_strerror, error) &&
                  Bind(lib, "curl_easy_cleanup", a.easy_cleanup, error) &&
                  Bind(lib, "curl_multi_init", a.multi_init, error) &&
                  Bind(lib, "curl_multi_add_handle", a.multi_add_handle, error) &&
                  Bind(lib, "curl_multi_remove_handle", a.multi_remove_handle, error) &&
                  Bind(lib, "curl_multi_perform", a.multi_perform, error) &&
                  Bind(lib, "curl_multi_info_read", a.multi_info_read, error);
        a.error = ok ? std::string() : error;
        return a;
    }();
    return api;
}

struct WebState {
    CURLM* multi = nullptr;
    // Raised before use, so ids start at 1 and 0 marks a request that was never sent.
    std::uint64_t nextId = 0;
    // Every sent request that still exists, so a completion can tell whether its owner is gone.
    std::unordered_map<std::uint64_t, WebRequest*> live;
};

// Never freed: a request destroyed during exit may still detach itself.
WebState& S() {
    static auto* state = new WebState();
    return *state;
}

// Null when libcurl cannot be had.
CURLM* Multi() {
    auto& s = S();
    // The error is checked first because the pointers may be null when loading failed. global_init
    // has to run before the rest of libcurl is used.
    if (!s.multi && Curl().error.empty()) {
        Curl().global_init(CURL_GLOBAL_DEFAULT);
        s.multi = Curl().multi_init();
    }
    return s.multi;
}

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool IsLoopbackIPv4(std::string_view host) {
    int parts = 0;
    std::string_view first;
    while (!host.empty()) {
        auto dot = host.find('.');
        std::string_view part = host.substr(0, dot);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(std::string(part)) > 255)
            return false;
        if (parts == 0) first = part;
        ++parts;
        if (dot == std::string_view::npos) break;
        host.remove_prefix(dot + 1);
        if (host.empty()) return false;
    }
    return parts == 4 && first == "127";
}

// The host of scheme://[userinfo@]host[:port][/...], lower-cased; IPv6 hosts keep their brackets.
std::string HostOf(std::string_view url) {
    auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view authority = url.substr(scheme + 3);
    // The path is cut off first, so an @ inside it is not taken for the end of the userinfo. An
    // authority of user@LocalHost:8080 comes out as localhost.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        return close == std::string_view::npos ? std::string() : Lower(authority.substr(0, close + 1));
    }
    return Lower(authority.substr(0, authority.find(':')));
}

// Transfers advance once per frame, in the services stage after the routines that wait on them.
[[maybe_unused]] const bool g_pumped = [] {
    // Hooked up while statics are initialised, so no caller has to start the pump; the constant
    // exists only to run this.
    Runtime::OnServices() += [] { WebRequest::Pump(); };
    return true;
}();

} // namespace

std::size_t WebRequestAccess::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<WebRequest*>(user);
    const std::size_t bytes = size * count;
    // libcurl hands the body over in chunks, and the sum is tested before appending, so _body
    // stays within the limit. The flag lets Complete name the cause in place of a plain write
    // error.
    if (request._body.size() + bytes > WebRequest::MaxBodyBytes) {
        request._bodyTooLarge = true;
        return 0; // ends the transfer with a write error
    }
    request._body.append(data, bytes);
    return bytes;
}

std::size_t WebRequestAccess::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<WebRequest*>(user);
    const std::size_t bytes = size * count;
    std::string_view line = Trim(std::string_view(data, bytes));
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect or an interim 100): only the final one counts.
        request._headers.clear();
        request._statusLine = std::string(line);
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        request._headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                      std::string(Trim(line.substr(colon + 1))));
    }
    // Any other count would make libcurl abort, so lines that are not kept, such as the blank one
    // ending the headers, return it too.
    return bytes;
}

void WebRequestAccess::Detach(WebRequest& request) {
    if (!request._easy) return;
    auto* easy = static_cast<CURL*>(request._easy);
    // The handle leaves the multi handle before it is cleaned up, as libcurl requires. Clearing
    // _easy makes a second call do nothing, so the destructor may call this after Complete did.
    Curl().multi_remove_handle(Multi(), easy);
    Curl().easy_cleanup(easy);
    request._easy = nullptr;
}

void WebRequestAccess::Fail(WebRequest& request, WebRequest::Result result, std::string error) {
    Detach(request);
    request._result = result;
    request._error = std::move(error);
}

void WebRequestAccess::Complete(WebRequest& request, CURLcode code) {
    auto* easy = static_cast<CURL*>(request._easy);
    long status = 0;
    // Read before Detach frees the handle. The code is kept on failure too: a 200 whose body
    // passes the limit ends as ConnectionError with response code 200.
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request._responseCode = status;
    if (code != CURLE_OK) {
        std::string error;
        if (request._bodyTooLarge)
            error = "response body larger than " + std::to_string(WebRequest::MaxBodyBytes) + " bytes";
        else if (request._errorBuffer[0] != '\0')
            error = request._errorBuffer.data();
        else
            error = Curl().easy_strerror(code);
        Fail(request, WebRequest::Result::ConnectionError, std::move(error));
        return;
    }
    Detach(request);
    // A 404 becomes a ProtocolError carrying the status line, or "HTTP 404" when there is none;
    // the headers and body received are kept.
    if (status >= 400) {
        request._result = WebRequest::Result::ProtocolError;
        request._error = request._statusLine.empty() ? "HTTP " + std::to_string(status) : request._statusLine;
        return;
    }
    request._result = WebRequest::Result::Success;
}

WebRequest::WebRequest(std::string url) : _url(std::move(url)), _errorBuffer(CURL_ERROR_SIZE, '\0') {}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(url)));
}

WebRequest::~WebRequest() {
    // libcurl holds this as callback data while a transfer runs, so the transfer must be detached
    // before the memory goes. Erasing the id then lets Pump skip the request.
    WebRequestAccess::Detach(*this);
    if (_id) S().live.erase(_id);
}

void WebRequest::Send() {
    if (_sent) return;
    _sent = true;
    auto& s = S();
    // Registered before the checks, because Pump finds refused requests through live as well.
    _id = ++s.nextId;
    s.live[_id] = this;
    // A timeout of 1500 ms sets the deadline 1,500,000,000 ns ahead; Pump takes a deadline of 0 as
    // no limit.
    if (_timeoutMs > 0) _deadlineNs = NowNs() + static_cast<std::int64_t>(_timeoutMs) * 1'000'000;

    _refusal = CheckUrl(_url);
    if (_refusal.empty() && Application::InternetReachability() == NetworkReachability::NotReachable)
        _refusal = "the network is not reachable";
    if (!_refusal.empty()) return; // failed by the next Pump, never from inside Send

    if (!Multi()) {
        _refusal = Curl().error.empty() ? "could not start the transfers" : Curl().error;
        return;
    }
    CURL* easy = Curl().easy_init();
    if (!easy) {
        _refusal = "could not create a transfer";
        return;
    }
    _easy = easy;
    Curl().easy_setopt(easy, CURLOPT_URL, _url.c_str());
    Curl().easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(_id)));
    // setopt is variadic, so numbers must be passed as long, hence 1L. The option keeps libcurl
    // from using signals for its timeouts.
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl keeps this pointer, so the buffer must stay in place as long as the handle lives.
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, _errorBuffer.data());
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequestAccess::OnBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, this);
    Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequestAccess::OnHeader);
    Curl().easy_setopt(easy, CURLOPT_HEADERDATA, this);
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect may not leave TLS for plain http.
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // This holds for loopback too: a plain http server there can redirect only to https.
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    Curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    const std::string agent = "Inkguard/" + Application::Version();
    // libcurl copies string options, so agent may go out of scope.
    Curl().easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    if (Curl().multi_add_handle(Multi(), easy) != CURLM_OK) {
        Curl().easy_cleanup(easy);
        _easy = nullptr;
        _refusal = "could not start the transfer";
    }
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    const std::string wanted = Lower(name);
    // Names compare without regard to case, and the first of several equal ones is returned.
    for (const auto& [key, value] : _headers)
        if (Lower(key) == wanted) return value;
    return std::nullopt;
}

bool WebRequest::IsLoopbackUrl(std::string_view url) {
    const std::string host = HostOf(url);
    return host == "localhost" || host == "[::1]" || IsLoopbackIPv4(host);
}

std::string WebRequest::CheckUrl(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "the URL holds a control character";
    // Eight characters are enough for the longer prefix, and lowering them accepts an upper-case
    // scheme too. An empty return means the URL may be fetched.
    const std::string lower = Lower(url.substr(0, 8));
    if (lower.starts_with("https://")) {
        if (HostOf(url).empty()) return "the URL has no host";
        return {};
    }
    if (lower.starts_with("http://")) {
        if (IsLoopbackUrl(url)) return {};
        return "plain http is only allowed for loopback hosts; use https";
    }
    return "only http and https URLs can be fetched";
}

std::size_t WebRequest::ActiveCount() {
    std::size_t count = 0;
    // Settled requests stay in live until they are destroyed, so they have to be filtered out; a
    // refused one counts until the next Pump.
    for (const auto& [id, request] : S().live)
        if (request->_result == Result::InProgress) ++count;
    return count;
}

void WebRequest::Pump() {
    auto& s = S();
    if (s.live.empty()) return;
    // Stage: settle every request whose outcome is known, without calling anyone yet, so a
    // callback that destroys requests cannot invalidate this walk.
    std::vector<std::uint64_t> finished;
    for (auto& [id, request] : s.live) {
        if (request->_result != Result::InProgress || request->_refusal.empty()) continue;
        WebRequestAccess::Fail(*request, Result::ConnectionError, request->_refusal);
        finished.push_back(id);
    }
    if (s.multi) {
        int running = 0;
        Curl().multi_perform(s.multi, &running);
        int left = 0;
        while (CURLMsg* message = Curl().multi_info_read(s.multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            void* privateData = nullptr;
            Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
            const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(privateData));
            auto it = s.live.find(id);
            if (it == s.live.end()) continue;
            // The result is passed by value before Complete removes the handle, after which
            // message may no longer be read.
            WebRequestAccess::Complete(*it->second, message->data.result);
            finished.push_back(id);
        }
    }
    // Deadlines come after the transfers, so an answer that completes in this same frame wins over
    // the timeout.
    const std::int64_t now = NowNs();
    for (auto& [id, request] : s.live) {
        if (request->_result != Result::InProgress || request->_deadlineNs == 0 || now < request->_deadlineNs)
            continue;
        WebRequestAccess::Fail(*request, Result::TimedOut,
                               "no answer within " + std::to_string(request->_timeoutMs) + " ms");
        finished.push_back(id);
    }

    // Stage: report. A request destroyed by an earlier callback is skipped.
    for (std::uint64_t id : finished) {
        // Looked up afresh for each id, since a callback may also send or destroy requests and so
        // change live.
        auto it = s.live.find(id);
        if (it == s.live.end()) continue;
        WebRequest& request = *it->second;
        // Moved out first, so the function outlives a callback that destroys its request. Neither
        // request nor it may be used after the call.
        auto callback = std::exchange(request._onCompleted, nullptr);
        if (callback) callback(request);
    }
}

} // namespace Engine
