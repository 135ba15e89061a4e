#pragma once

#include <cstdint>

namespace Engine::Detail {

// Counts every change of parent made through Transform::SetParent, for caches of data derived
// from the hierarchy (the UI layout).
std::uint64_t ParentingRevision();

// Counts every time a transform is marked changed (its pose or an ancestor's moved, or someone set
// the flag), so that a consumer of the flags can tell nothing has moved since it last looked.
std::uint64_t PoseRevision();

} // namespace Engine::Detail
