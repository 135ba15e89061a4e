#include "Engine/UI/Detail/UiRevision.h"

#include "Engine/Scene/Detail/ParentingRevision.h"

namespace Engine::UI::Detail {

namespace {
std::uint64_t& Count() {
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

} // namespace Engine::UI::Detail
