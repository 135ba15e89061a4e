#pragma once

// Internal: references between built objects, resolved once the whole tree exists.

namespace Engine::Detail {

struct BuildContext;

// Resolves and clears the build's pending references; a target that is missing or lacks what the
// field needs is an error at the field's JSON path.
void ResolveRefs(BuildContext& ctx);

} // namespace Engine::Detail
