#pragma once

#include "Engine/Core/IDisposable.h"
#include "Engine/Rx/Disposable.h"

#include <cstddef>
#include <vector>

namespace Engine::Rx {

// A bag of subscriptions and timers owned by one presenter or component. Disposing the bag releases
// everything in it, and anything added afterwards is released at once. Destroying it disposes it.
class CompositeDisposable : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override;

    void Add(Disposable disposable);
    void Dispose() override;
    // Releases what the bag holds but keeps it open for new items.
    void Clear();

    std::size_t Count() const { return _items.size(); }
    bool IsDisposed() const { return _disposed; }

private:
    void DisposeItems();

    std::vector<Disposable> _items;
    bool _disposed = false;
};

} // namespace Engine::Rx
