#pragma once

#include "Engine/Core/Assert.h"
#include "Engine/Core/Object.h"

#include <memory>
#include <type_traits>

namespace Engine {

// A weak handle to a scene object, a component or an interface a component implements. It compares
// equal to nullptr once its target has been freed, so late callbacks never touch freed memory.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) { Reset(ptr); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _ptr(other.Raw()), _life(other.Token()) {}

    void Reset(T* ptr = nullptr) {
        _ptr = ptr;
        _life.reset();
        if (!ptr) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            _life = static_cast<const Object*>(ptr)->Life();
        } else {
            // An interface: find the object behind it.
            const Object* object = dynamic_cast<const Object*>(ptr);
            INKGUARD_ASSERT(object, "Ref<T> needs a target derived from Engine::Object");
            if (object) _life = object->Life();
        }
    }

    T* Get() const { return IsAlive() ? _ptr : nullptr; }
    T* operator->() const {
        INKGUARD_ASSERT(IsAlive(), "dereferencing a destroyed object");
        return _ptr;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return IsAlive(); }
    bool IsAlive() const { return _life && _life->alive; }

    template <class U> bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }
    bool operator==(const T* ptr) const { return Get() == ptr; }

    // For handle copies between related types; callers should use Get().
    T* Raw() const { return _ptr; }
    const std::shared_ptr<LifeToken>& Token() const { return _life; }

    // Casts like dynamic_cast; an empty handle when the target is not a U.
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

private:
    T* _ptr = nullptr;
    std::shared_ptr<LifeToken> _life;
};

} // namespace Engine
