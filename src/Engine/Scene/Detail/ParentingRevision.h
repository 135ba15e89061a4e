#pragma once

#include <cstdint>

namespace Engine::Detail {

// Counts every change of parent made through Transform::SetParent, for caches of data derived
// from the hierarchy (the UI layout).
std::uint64_t ParentingRevision();

} // namespace Engine::Detail
