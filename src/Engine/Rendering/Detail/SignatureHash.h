#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Math/Vector2.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Engine::Rendering {

// FNV-1a over the bytes of plain values: a draw signature. Floats are taken bit for bit, so a value
// that does not change keeps its hash and any change (even -0 for 0) is seen as one.
class SignatureHash {
public:
    template <class T> void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes)
            _value = (_value ^ b) * 0x100000001b3ull;
    }
    std::uint64_t Value() const { return _value; }

private:
    std::uint64_t _value = 0xcbf29ce484222325ull;
};

} // namespace Engine::Rendering
