/*
 * Keeps two counters that only go up. A cached answer holds for as long as the count stored with
 * it equals the current one.
 */
#include "Engine/UI/Detail/UiRevision.h"

#include "Engine/Scene/Detail/ParentingRevision.h"

namespace Engine::UI::Detail {

namespace {
std::uint64_t& Count() {
    static std::uint64_t count = 0;
    return count;
}

std::uint64_t& CanvasCount() {
    static std::uint64_t count = 0;
    return count;
}
} // namespace

std::uint64_t UiRevision() {
    return Count();
}

void BumpUiRevision() {
    ++Count();
}

std::uint64_t HierarchyRevision() {
    // Both only grow, so their sum changes whenever either does.
    return Count() + Engine::Detail::ParentingRevision();
}

void BumpCanvasRevision() {
    ++CanvasCount();
    // Answers kept by the general UI count depend on canvases too, so both counts must move.
    ++Count();
}

std::uint64_t CanvasHierarchyRevision() {
    return CanvasCount() + Engine::Detail::ParentingRevision();
}

} // namespace Engine::UI::Detail
