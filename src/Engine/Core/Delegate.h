#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

template <class Signature> class Delegate;

// Multicast callback list. A handler added while the delegate is invoked runs from the next
// invocation on; a handler removed meanwhile is not called again. An empty delegate does nothing.
// Invoking allocates nothing.
template <class... Args> class Delegate<void(Args...)> {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token operator+=(Handler handler) {
        if (!handler) return 0;
        Token token = ++_nextToken;
        _handlers.push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }
    void operator-=(Token token) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->token != token) continue;
            if (_depth > 0) {
                Retire(*it);
            } else {
                _handlers.erase(it);
            }
            return;
        }
    }

    void Invoke(Args... args) const {
        if (_handlers.empty()) return;
        ++_depth;
        const std::size_t count = _handlers.size();
        for (std::size_t i = 0; i < count && i < _handlers.size(); ++i) {
            // A handler removed while running lives on in _retired until the outermost call ends.
            if (Handler* handler = _handlers[i].handler.get()) (*handler)(args...);
        }
        if (--_depth == 0 && _dirty) {
            std::erase_if(_handlers, [](const Entry& e) { return !e.handler; });
            _retired.clear();
            _dirty = false;
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    void Clear() {
        if (_depth > 0) {
            for (auto& e : _handlers)
                Retire(e);
        } else {
            _handlers.clear();
        }
    }
    bool Empty() const { return Count() == 0; }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : _handlers)
            if (e.handler) ++n;
        return n;
    }
    explicit operator bool() const { return !Empty(); }

private:
    struct Entry {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    void Retire(Entry& e) const {
        if (e.handler) _retired.push_back(std::move(e.handler));
        _dirty = true;
    }

    mutable std::vector<Entry> _handlers;
    mutable std::vector<std::shared_ptr<Handler>> _retired;
    mutable int _depth = 0;
    mutable bool _dirty = false;
    Token _nextToken = 0;
};

} // namespace Engine
