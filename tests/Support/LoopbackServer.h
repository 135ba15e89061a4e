#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Tests {

// An HTTP server on 127.0.0.1 and a free port, running on its own thread while it lives. Add
// routes to Http() before the first request; Hits() counts the requests answered.
class LoopbackServer {
public:
    LoopbackServer() {
        // One request per connection: a kept-alive client connection would hold stop() for seconds.
        _server.set_keep_alive_max_count(1);
        _server.set_read_timeout(1, 0);
        _port = _server.bind_to_any_port("127.0.0.1");
        _server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++_hits; });
        // The socket listens from here on; the loop only starts accepting on its thread.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() before the loop runs would be lost and leave the thread listening for ever.
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        _server.stop();
        _thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Http() { return _server; }
    int Port() const { return _port; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    int Hits() const { return _hits.load(); }

    // Serves `body` at `path` with the given status and, unless empty, a "Date" header.
    void Serve(const std::string& path, std::string body, int status = 200, std::string date = "") {
        _server.Get(path, [body = std::move(body), status, date = std::move(date)](const httplib::Request&,
                                                                                   httplib::Response& res) {
            res.status = status;
            if (!date.empty()) res.set_header("Date", date);
            res.set_content(body, "application/json");
        });
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<int> _hits{0};
};

// A port that accepts connections and answers nothing until `answerAfter` has passed (never when
// zero); then it sends a small 200 response, which a client that gave up must ignore.
class BlackHoleServer {
public:
    explicit BlackHoleServer(std::chrono::milliseconds answerAfter = std::chrono::milliseconds(0))
        : _answerAfter(answerAfter) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Loop(); });
    }
    ~BlackHoleServer() {
        _stop = true;
        _thread.join();
        for (int fd : _clients)
            ::close(fd);
        ::close(_listener);
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    int Accepted() const { return _accepted.load(); }
    int Answered() const { return _answered.load(); }

private:
    void Loop() {
        const auto start = std::chrono::steady_clock::now();
        while (!_stop) {
            pollfd entry{_listener, POLLIN, 0};
            if (::poll(&entry, 1, 10) > 0) {
                int client = ::accept(_listener, nullptr, nullptr);
                if (client >= 0) {
                    _clients.push_back(client);
                    ++_accepted;
                }
            }
            if (_answerAfter.count() > 0 && !_sentLate &&
                std::chrono::steady_clock::now() - start >= _answerAfter) {
                _sentLate = true;
                static const char kAnswer[] =
                    "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
                // Counted when tried: a client that gave up may have closed its end already.
                for (int fd : _clients) {
                    ::send(fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
                    ++_answered;
                }
            }
        }
    }

    std::chrono::milliseconds _answerAfter;
    int _listener = -1;
    int _port = 0;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<int> _accepted{0};
    std::atomic<int> _answered{0};
    bool _sentLate = false;
    std::vector<int> _clients; // the loop's thread only, until it has joined
};

// A loopback port with nobody listening: connections are refused.
inline int RefusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace Tests
