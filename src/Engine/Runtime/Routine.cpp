/*
 * Runs coroutines across frames from one list of entries. A co_await records in the promise what
 * the routine waits for; Tick, hooked to two frame stages, checks the innermost routine of each
 * entry and lets Advance resume it once that wait is over. Stopping only marks an entry, and
 * Compact destroys the coroutine later, because the call may come from inside the routine being
 * stopped. Entries are looked up by id around each resume, since the code that runs may change the
 * list.
 */
#include "Engine/Runtime/Routine.h"

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Component.h"

#include <algorithm>
#include <vector>

namespace Engine {

// Once this returns, the coroutine goes to its final suspend point and counts as done, so an
// awaiting parent carries on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    Debug::ForceError("A routine ended with an exception");
}

// Destroying a routine thereby destroys the whole chain of children it is waiting for.
Routine::promise_type::~promise_type() {
    if (child) child.destroy();
}

void Routine::await_suspend(Handle parent) {
    // Release empties the awaited Routine, whose destructor then does nothing; from here the
    // parent's promise owns the child. The child is not resumed here: control returns to Advance,
    // which sees the Child wait and starts it.
    Handle child = Release();
    parent.promise().child = child;
    parent.promise().wait = WaitKind::Child;
    child.promise().parent = parent;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::WaitKind::NextFrame;
    // Awaited in frame 10, this is ready in frame 11 at the earliest, even if the routine stage of
    // frame 10 is still to come.
    h.promise().suspendFrame = Time::FrameCount();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::WaitKind::Seconds;
    h.promise().wakeTime = Time::GameTimeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::WaitKind::Realtime;
    h.promise().wakeTime = Time::UnscaledTimeAsDouble() + seconds;
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::WaitKind::FixedStep;
    h.promise().fixedStepsAtSuspend = Time::FixedStepCount();
}

void WaitUntil::await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::WaitKind::Until;
    h.promise().until = std::move(predicate);
}

void WaitWhile::await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::WaitKind::Until;
    // Storing the negated condition lets IsReady treat both waits as Until. An empty predicate
    // does not get this far, as await_ready has already let it pass.
    h.promise().until = [p = std::move(predicate)] { return !p(); };
}

namespace {
// One started routine. `handle` is the outermost coroutine, owned by the entry until Compact
// destroys it, and `running` is set while its code is on the call stack. `life` tells whether the
// owner still exists without touching `owner`.
struct Entry {
    std::uint64_t id;
    const Component* owner;
    std::shared_ptr<LifeToken> life;
    Routine::Handle handle;
    bool running = false;
    bool finished = false;
};

struct RunnerState {
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    bool dirty = false;
};

RunnerState& R() {
    static RunnerState state;
    return state;
}

[[maybe_unused]] const bool g_hooked = [] {
    Runtime::Hook(FrameStage::AfterFixedStep) += [] { RoutineRunner::Tick(true); };
    Runtime::Hook(FrameStage::Routines) += [] { RoutineRunner::Tick(false); };
    Runtime::OnReset() += [] { RoutineRunner::Reset(); };
    return true;
}();

// Only the innermost unfinished child has a wait of its own; the routines above it are waiting for
// that child.
Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().child && !h.promise().child.done())
        h = h.promise().child;
    return h;
}

bool IsReady(const Routine::promise_type& p, bool afterFixedStep) {
    using K = Routine::WaitKind;
    switch (p.wait) {
    case K::NextFrame:
        return !afterFixedStep && Time::FrameCount() > p.suspendFrame;
    case K::Seconds:
        // The slack accepts a clock sum that falls a hair short, which would otherwise cost
        // another frame: a wake time of 2.5 is met at 2.4999999999.
        return !afterFixedStep && Time::GameTimeAsDouble() >= p.wakeTime - 1e-9;
    case K::Realtime:
        return !afterFixedStep && Time::UnscaledTimeAsDouble() >= p.wakeTime - 1e-9;
    case K::FixedStep:
        return afterFixedStep && Time::FixedStepCount() > p.fixedStepsAtSuspend;
    case K::Until:
        // An empty WaitUntil predicate still suspends once, then is ready at the next routine
        // stage.
        return !afterFixedStep && (!p.until || p.until());
    case K::None:
        return !afterFixedStep;
    case K::Child:
        return false;
    }
    return false;
}

Entry* FindEntry(std::uint64_t id) {
    for (auto& e : R().entries)
        if (e.id == id) return &e;
    return nullptr;
}

// Resumes the innermost routine of an entry and carries on through finished children and freshly
// awaited ones. Returns whether the whole routine has ended.
bool Advance(std::uint64_t id) {
    Entry* entry = FindEntry(id);
    if (!entry || entry->finished) return true;
    Routine::Handle top = entry->handle;
    Routine::Handle current = Leaf(top);
    for (;;) {
        entry = FindEntry(id);
        if (!entry || entry->finished) return true;
        entry->running = true;
        // Reset first, so that an old wait is not mistaken for the reason of the next suspension.
        current.promise().wait = Routine::WaitKind::None;
        current.resume();
        // The routine may have started others, and a growing vector moves its entries, so the
        // earlier pointer cannot be used again.
        entry = FindEntry(id);
        if (!entry) return true;
        entry->running = false;
        if (entry->finished) return true; // stopped from inside
        if (current.done()) {
            if (current == top) return true;
            Routine::Handle parent = current.promise().parent;
            // The link must go before the child does, or the parent's destructor would destroy the
            // same coroutine a second time.
            parent.promise().child = {};
            current.destroy();
            current = parent;
            continue; // the parent goes on in the same frame
        }
        if (current.promise().wait == Routine::WaitKind::Child) {
            current = current.promise().child;
            continue; // a new child runs to its first wait at once
        }
        return false;
    }
}

void Finish(Entry& e) {
    if (e.finished) return;
    e.finished = true;
    R().dirty = true;
}

void Compact() {
    auto& r = R();
    if (!r.dirty) return;
    // An entry has no destructor that frees its coroutine, so this must happen before the erase.
    // Running ones are left out, as destroying a coroutine that is not suspended is undefined.
    for (auto& e : r.entries)
        if (e.finished && !e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(r.entries, [](const Entry& e) { return e.finished && !e.running; });
    r.dirty = false;
}
} // namespace

// Runs the routine up to its first wait before returning; one that ends without waiting yields an
// empty handle.
RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto& r = R();
    std::uint64_t id = r.nextId++;
    r.entries.push_back({id, owner, owner ? owner->Life() : nullptr, h});
    if (Advance(id)) {
        if (Entry* e = FindEntry(id)) Finish(*e);
        // Free at once when nothing is iterating the list.
        bool anyRunning =
            std::any_of(r.entries.begin(), r.entries.end(), [](const Entry& e) { return e.running; });
        // If a routine started this one, its own entry is running and Tick may be partway through
        // the list, so the clean-up is left to the end of that Tick.
        if (!anyRunning) Compact();
        return {};
    }
    return {id};
}

// Ids count up from 1 and are not reused, so an empty or outdated handle finds no entry and does
// nothing.
void RoutineRunner::Stop(RoutineHandle handle) {
    if (Entry* e = FindEntry(handle.id)) Finish(*e);
}

void RoutineRunner::StopAll(const Component* owner) {
    // Routines started without an owner hold a null one and would otherwise all match.
    if (!owner) return;
    for (auto& e : R().entries)
        if (e.owner == owner) Finish(e);
}

void RoutineRunner::Tick(bool afterFixedStep) {
    auto& r = R();
    // Routines started during this pass have already run to their first wait in Start, so they sit
    // out until the next Tick. The loop also checks the current size because a Reset from inside a
    // routine empties the list.
    size_t count = r.entries.size();
    for (size_t i = 0; i < count && i < r.entries.size(); ++i) {
        Entry& e = r.entries[i];
        if (e.finished || e.running) continue;
        // `alive` is tested first, so the owner is not dereferenced once it is gone.
        if (e.life && (!e.life->alive || e.owner->IsBeingDestroyed())) {
            Finish(e);
            continue;
        }
        Routine::Handle leaf = Leaf(e.handle);
        if (!IsReady(leaf.promise(), afterFixedStep)) continue;
        // Copied because `e` may dangle after Advance.
        std::uint64_t id = e.id;
        if (Advance(id))
            if (Entry* done = FindEntry(id)) Finish(*done);
    }
    Compact();
}

std::size_t RoutineRunner::Count() {
    size_t n = 0;
    for (auto& e : R().entries)
        if (!e.finished) ++n;
    return n;
}

void RoutineRunner::Reset() {
    auto& r = R();
    for (auto& e : r.entries)
        Finish(e);
    Compact();
    r.entries.clear();
}

} // namespace Engine
