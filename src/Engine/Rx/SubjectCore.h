#pragma once

#include "Engine/Rx/Disposable.h"
#include "Engine/Rx/Observable.h"
#include "Engine/Rx/Observer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Engine::Rx::Detail {

// The observer list behind Subject and ReactiveProperty.
//
// Publishing walks the list by index and never copies it. An observer added during a publish is not
// reached by the value in flight (the walk stops at the length it started with); a removed one is
// only marked dead, so it is skipped at once, and the list is swept when no publish is running.
// Entries live on the heap so that the observer being called stays put while the list grows.
// Callers hold a strong reference to the core while they call in, so a subscriber may destroy the
// subject's owner in the middle of a publish.
template <class T> class SubjectCore : public std::enable_shared_from_this<SubjectCore<T>> {
public:
    // With `replay`, a new subscriber receives the current value (once one is set) at once.
    explicit SubjectCore(bool replay) : _replay(replay) {}
    SubjectCore(const SubjectCore&) = delete;
    SubjectCore& operator=(const SubjectCore&) = delete;

    Disposable Subscribe(Observer<T> observer) {
        if (_disposed) return Disposable::Empty();
        if (_completed) {
            observer.OnCompleted();
            return Disposable::Empty();
        }
        const std::uint64_t id = ++_lastId;
        _entries.push_back(std::make_unique<Entry>(Entry{id, true, std::move(observer)}));
        Entry* entry = _entries.back().get();
        ++_aliveCount;
        if (_replay && _current) {
            // A copy: the subscriber may assign a new value while it reads this one.
            T value = *_current;
            PublishScope scope(*this);
            entry->observer.OnNext(value);
        }
        return Disposable::Create([weak = this->weak_from_this(), id] {
            if (auto core = weak.lock()) core->Unsubscribe(id);
        });
    }

    void OnNext(const T& value) {
        if (_completed || _disposed) return;
        PublishScope scope(*this);
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count && !_disposed; ++i) {
            Entry& entry = *_entries[i];
            if (entry.alive) entry.observer.OnNext(value);
        }
    }

    void OnCompleted() {
        if (_completed || _disposed) return;
        _completed = true;
        PublishScope scope(*this);
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count && !_disposed; ++i) {
            Entry& entry = *_entries[i];
            if (!entry.alive) continue;
            MarkDead(entry);
            entry.observer.OnCompleted();
        }
    }

    // Releases every observer without completing them; later values are ignored.
    void Dispose() {
        if (_disposed) return;
        _disposed = true;
        for (auto& entry : _entries)
            if (entry->alive) MarkDead(*entry);
        if (_depth == 0) Sweep();
    }

    bool HasObservers() const { return _aliveCount > 0; }
    bool IsCompleted() const { return _completed; }
    bool IsDisposed() const { return _disposed; }

    void SetCurrent(T value) { _current = std::move(value); }
    const std::optional<T>& Current() const { return _current; }

    // A stream over this core that does not keep it alive.
    Observable<T> MakeObservable() {
        return Observable<T>(std::make_shared<WeakSource>(this->weak_from_this()));
    }

private:
    struct Entry {
        std::uint64_t id;
        bool alive;
        Observer<T> observer;
    };

    class WeakSource final : public Observable<T>::Source {
    public:
        explicit WeakSource(std::weak_ptr<SubjectCore> core) : _core(std::move(core)) {}
        Disposable Subscribe(Observer<T> observer) const override {
            auto core = _core.lock();
            return core ? core->Subscribe(std::move(observer)) : Disposable::Empty();
        }

    private:
        std::weak_ptr<SubjectCore> _core;
    };

    // Counts nested publishes; the list is swept when the outermost one ends.
    class PublishScope {
    public:
        explicit PublishScope(SubjectCore& core) : _core(core) { ++_core._depth; }
        ~PublishScope() {
            if (--_core._depth == 0 && _core._dirty) _core.Sweep();
        }
        PublishScope(const PublishScope&) = delete;
        PublishScope& operator=(const PublishScope&) = delete;

    private:
        SubjectCore& _core;
    };

    void MarkDead(Entry& entry) {
        entry.alive = false;
        --_aliveCount;
        _dirty = true;
    }

    void Unsubscribe(std::uint64_t id) {
        for (auto& entry : _entries) {
            if (entry->id != id) continue;
            if (entry->alive) MarkDead(*entry);
            break;
        }
        if (_depth == 0 && _dirty) Sweep();
    }

    void Sweep() {
        _dirty = false;
        std::vector<std::unique_ptr<Entry>> dead;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i]->alive) {
                if (kept != i) _entries[kept] = std::move(_entries[i]);
                ++kept;
            } else {
                dead.push_back(std::move(_entries[i]));
            }
        }
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(kept), _entries.end());
        // `dead` is destroyed after the list is whole again: an observer's captures may unsubscribe
        // others when they go.
    }

    std::vector<std::unique_ptr<Entry>> _entries;
    std::optional<T> _current;
    std::uint64_t _lastId = 0;
    std::size_t _aliveCount = 0;
    int _depth = 0;
    bool _dirty = false;
    bool _completed = false;
    bool _disposed = false;
    bool _replay = false;
};

} // namespace Engine::Rx::Detail
