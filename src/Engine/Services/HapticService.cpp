/*
 * Counts haptic requests by kind in one process-wide set of counters. Requests and queries both
 * find their counter through Slot, which guards the tables against values outside the enums.
 * ResetCounts starts the counting anew.
 */
#include "Engine/Services/HapticService.h"

#include <array>
#include <cstddef>

namespace Engine::Services {

namespace {

struct Counts {
    std::array<int, 3> notifications{};
    std::array<int, 3> impacts{};
    int selections = 0;
};

Counts& State() {
    static Counts counts;
    return counts;
}

// An out-of-range value (a cast from bad data) is dropped rather than written past the table.
template <class E> int* Slot(std::array<int, 3>& table, E value) {
    // A negative value wraps to a huge unsigned index, so the single comparison below rejects both
    // ends: -1 and 3 give null, 2 gives the last entry.
    auto index = static_cast<std::size_t>(static_cast<std::int32_t>(value));
    return index < table.size() ? &table[index] : nullptr;
}

} // namespace

void HapticService::Notification(NotificationType type) {
    if (int* slot = Slot(State().notifications, type)) ++*slot;
}

void HapticService::Impact(ImpactStyle style) {
    if (int* slot = Slot(State().impacts, style)) ++*slot;
}

void HapticService::Selection() {
    ++State().selections;
}

bool HapticService::IsSupported() {
    return true;
}

int HapticService::NotificationCount(NotificationType type) {
    int* slot = Slot(State().notifications, type);
    // An unknown value reads as zero, matching the requests that were never counted for it.
    return slot ? *slot : 0;
}

int HapticService::ImpactCount(ImpactStyle style) {
    int* slot = Slot(State().impacts, style);
    return slot ? *slot : 0;
}

int HapticService::SelectionCount() {
    return State().selections;
}

// Summed on demand from the counters: two notifications, one impact and three selections give 6.
// Requests with unknown values are not included.
int HapticService::RequestCount() {
    const Counts& c = State();
    int total = c.selections;
    for (int n : c.notifications)
        total += n;
    for (int n : c.impacts)
        total += n;
    return total;
}

void HapticService::ResetCounts() {
    State() = Counts{};
}

} // namespace Engine::Services
