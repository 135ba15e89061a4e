#pragma once

namespace Engine::Rx {

// The value of a stream that only signals that something happened.
struct Unit {
    constexpr bool operator==(const Unit&) const { return true; }
};

} // namespace Engine::Rx
