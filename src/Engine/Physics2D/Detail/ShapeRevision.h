#pragma once

#include <cstdint>

namespace Engine::Detail {

// Counts every time colliders build or free their fixtures, so that a cache of the world's shapes
// can tell that none was made or freed since it looked (a rebuild keeps the proxy count).
std::uint64_t ShapeRevision();
void NoteShapesChanged();

} // namespace Engine::Detail
