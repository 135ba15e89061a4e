#include "Engine/Rx/CompositeDisposable.h"

#include <utility>

namespace Engine::Rx {

CompositeDisposable::~CompositeDisposable() {
    Dispose();
}

void CompositeDisposable::Add(Disposable disposable) {
    if (_disposed) {
        disposable.Dispose();
        return;
    }
    _items.push_back(std::move(disposable));
}

void CompositeDisposable::Dispose() {
    if (_disposed) return;
    _disposed = true;
    DisposeItems();
}

void CompositeDisposable::Clear() {
    DisposeItems();
}

void CompositeDisposable::DisposeItems() {
    // Taken out first: releasing an item may add to or clear this bag.
    auto items = std::move(_items);
    _items.clear();
    for (auto& item : items)
        item.Dispose();
}

// Defined beside the bag, so that a handle need not know it.
Disposable Disposable::AddTo(CompositeDisposable& bag) const {
    bag.Add(*this);
    return *this;
}

} // namespace Engine::Rx
