#pragma once

namespace Engine::DI {

// How long a registered object lives.
// Singleton: one per container that holds the registration, shared with its child scopes.
// Scoped: one per container that resolves it (a child scope gets its own).
// Transient: a new object for every resolution.
enum class Lifetime { Singleton, Scoped, Transient };

} // namespace Engine::DI
