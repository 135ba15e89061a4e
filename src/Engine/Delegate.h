#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class Signature> class Delegate;

// Multicast callback list. Handlers added or removed while it is invoked take effect on the next
// invocation; an empty delegate does nothing.
template <class... Args> class Delegate<void(Args...)> {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token operator+=(Handler handler) {
        if (!handler) return 0;
        Token token = ++_nextToken;
        _handlers.push_back({token, std::move(handler)});
        return token;
    }
    void operator-=(Token token) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->token == token) {
                _handlers.erase(it);
                return;
            }
        }
    }

    void Invoke(Args... args) const {
        if (_handlers.empty()) return;
        // A copy keeps the loop valid when a handler changes the list.
        auto snapshot = _handlers;
        for (auto& entry : snapshot)
            entry.handler(args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    void Clear() { _handlers.clear(); }
    bool Empty() const { return _handlers.empty(); }
    std::size_t Count() const { return _handlers.size(); }
    explicit operator bool() const { return !_handlers.empty(); }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> _handlers;
    Token _nextToken = 0;
};

} // namespace Engine
