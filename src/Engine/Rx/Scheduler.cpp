#include "Engine/Rx/Scheduler.h"

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine::Rx {

namespace {

// Frame deltas are floats: 25 steps of 0.02f add up to a hair under 0.5. Without a little slack a
// timer would slip a whole frame.
constexpr double kTolerance = 1e-5;

struct Slot {
    std::function<void()> action;
    double due = 0.0;
    std::uint64_t seq = 0; // 0 while the slot is free
    bool unscaled = false;
};

struct Due {
    double time;
    std::uint64_t seq;
    std::uint32_t index;
};

struct State {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<Due> due; // reused every Tick
    double scaledNow = 0.0;
    double unscaledNow = 0.0;
    std::uint64_t nextSeq = 1;
    std::size_t pending = 0;
    bool ticking = false;
};

// Never destroyed: handles disposed during static destruction must still find it.
State& S() {
    static State* state = new State();
    return *state;
}

void FreeSlot(State& s, std::uint32_t index) {
    s.slots[index].seq = 0;
    s.freeSlots.push_back(index);
    --s.pending;
}

void Cancel(std::uint32_t index, std::uint64_t seq) {
    State& s = S();
    if (index >= s.slots.size() || s.slots[index].seq != seq) return;
    auto action = std::move(s.slots[index].action);
    s.slots[index].action = nullptr;
    FreeSlot(s, index);
    // `action` goes here, after the table is consistent: its captures may cancel other timers.
}

[[maybe_unused]] const bool g_hooked = [] {
    Runtime::Hook(FrameStage::Timers) +=
        [] { Scheduler::Tick(Time::DeltaTime(), Time::UnscaledDeltaTime()); };
    Runtime::OnReset() += [] { Scheduler::Reset(); };
    return true;
}();

} // namespace

Disposable Scheduler::Schedule(float seconds, bool unscaledTime, std::function<void()> action) {
    if (!action) return Disposable::Empty();
    State& s = S();
    if (!(seconds > 0.0f)) seconds = 0.0f; // also NaN
    std::uint32_t index;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    Slot& slot = s.slots[index];
    slot.action = std::move(action);
    slot.unscaled = unscaledTime;
    slot.due = (unscaledTime ? s.unscaledNow : s.scaledNow) + seconds;
    slot.seq = s.nextSeq++;
    ++s.pending;
    return Disposable::Create([index, seq = slot.seq] { Cancel(index, seq); });
}

void Scheduler::Tick(float scaledDelta, float unscaledDelta) {
    State& s = S();
    if (s.ticking) {
        Debug::LogError("Scheduler::Tick called from inside a timer action; ignored");
        return;
    }
    if (scaledDelta > 0.0f) s.scaledNow += scaledDelta;
    if (unscaledDelta > 0.0f) s.unscaledNow += unscaledDelta;

    s.due.clear();
    for (std::uint32_t i = 0; i < s.slots.size(); ++i) {
        const Slot& slot = s.slots[i];
        if (slot.seq == 0) continue;
        const double now = slot.unscaled ? s.unscaledNow : s.scaledNow;
        if (slot.due <= now + kTolerance) s.due.push_back({slot.due, slot.seq, i});
    }
    std::sort(s.due.begin(), s.due.end(),
              [](const Due& a, const Due& b) { return a.time != b.time ? a.time < b.time : a.seq < b.seq; });

    s.ticking = true;
    // Indexed afresh each step: an action may Reset the scheduler, which empties the list.
    for (std::size_t k = 0; k < s.due.size(); ++k) {
        const Due due = s.due[k];
        if (due.index >= s.slots.size() || s.slots[due.index].seq != due.seq) continue; // cancelled
        auto action = std::move(s.slots[due.index].action);
        s.slots[due.index].action = nullptr;
        FreeSlot(s, due.index);
        action();
    }
    s.ticking = false;
}

void Scheduler::Reset() {
    State& s = S();
    auto slots = std::move(s.slots);
    s.slots.clear();
    s.freeSlots.clear();
    s.due.clear();
    s.pending = 0;
    s.scaledNow = 0.0;
    s.unscaledNow = 0.0;
    // The old actions go last; handles to them no longer match any slot.
}

std::size_t Scheduler::PendingCount() {
    return S().pending;
}

} // namespace Engine::Rx
