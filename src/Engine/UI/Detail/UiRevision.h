#pragma once

#include <cstdint>

namespace Engine::UI::Detail {

// Counts every change that answers derived from the UI hierarchy depend on: canvases, canvas
// groups, canvas scalers and graphics made, destroyed or reconfigured. Caches of those answers
// (root canvases, scale factors, interactability, hit targets) keep the count they were made at.
std::uint64_t UiRevision();
void BumpUiRevision();

// The UI count plus the scene's count of reparentings, for answers that look up the hierarchy.
std::uint64_t HierarchyRevision();

// Canvases alone (made or destroyed) plus reparentings: whether a canvas is a root and whether it
// drives a rectangle depend on nothing else, and elements made in bulk leave those answers kept.
void BumpCanvasRevision();
std::uint64_t CanvasHierarchyRevision();

} // namespace Engine::UI::Detail
