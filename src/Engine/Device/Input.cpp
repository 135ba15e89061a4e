/*
 * Turns queued pointer events into touches and mouse state that hold still for a whole frame. The
 * Pointer calls only append to a queue; BeginFrame adds at most one script event, runs the queue
 * through Apply in order, then derives each touch's phase from its slot. Readers see frameTouches
 * and the mouse flags, so they get the previous frame's values if they run before BeginFrame. All
 * state sits in one object, which Reset replaces.
 */
#include "Engine/Device/Input.h"

#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"

#include <algorithm>

namespace Engine {

namespace {
struct PendingEvent {
    enum class Kind { Down, Move, Up } kind;
    int id;
    Vector2 position;
    bool isMouse;
};

// Follows one finger from its press until the frame after it was shown as Ended. The flags record
// what has happened, while the phase is chosen once per frame.
struct TouchSlot {
    Touch touch;
    TouchPhase reported = TouchPhase::Began; // phase shown in the last frame
    bool isNew = true;                       // Began not shown yet
    bool released = false;                   // the finger has lifted
    // Base for deltaPosition and for telling Moved from Stationary; several moves between two
    // frames add up to one delta.
    Vector2 lastFramePosition;
};

// mouseDown and mouseUp hold for one frame and are copied from the pending pair, which Apply fills
// while the queue drains. mouseHeld lasts from press to release.
struct InputState {
    std::vector<PendingEvent> pending;
    std::vector<TouchSlot> slots;
    std::vector<Touch> frameTouches;
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    bool mouseDownPending = false, mouseUpPending = false;
    Vector2 mouse;
    std::vector<ScriptedPointerEvent> script;
    size_t scriptNext = 0;
    double scriptStart = 0.0;
    bool scriptStarted = false;
};

InputState& I() {
    static InputState state;
    return state;
}

// The pointer goes into the slots vector, so adding or erasing a slot makes it invalid.
TouchSlot* FindSlot(int id) {
    for (auto& s : I().slots)
        if (s.touch.fingerId == id) return &s;
    return nullptr;
}

void Apply(const PendingEvent& e) {
    auto& in = I();
    if (e.isMouse) {
        in.mouse = e.position;
        if (e.kind == PendingEvent::Kind::Down) {
            in.mouseDownPending = true;
            in.mouseHeld = true;
        } else if (e.kind == PendingEvent::Kind::Up && in.mouseHeld) {
            // Reached only while the button is held, so a release without a press gives no
            // mouse-up.
            in.mouseUpPending = true;
            in.mouseHeld = false;
        }
    }
    TouchSlot* slot = FindSlot(e.id);
    switch (e.kind) {
    case PendingEvent::Kind::Down:
        if (slot && !slot->released) break; // already down
        // The same finger pressed again before its release was shown. The old slot is replaced,
        // which keeps ids unique in the list, and the new press starts over at Began. slot dangles
        // from here on and must not be used.
        if (slot) std::erase_if(in.slots, [&](const TouchSlot& t) { return t.touch.fingerId == e.id; });
        in.slots.push_back(
            {Touch{e.id, e.position, {}, TouchPhase::Began}, TouchPhase::Began, true, false, e.position});
        break;
    case PendingEvent::Kind::Move:
        if (slot && !slot->released) slot->touch.position = e.position;
        break;
    case PendingEvent::Kind::Up:
        if (slot && !slot->released) {
            slot->touch.position = e.position;
            slot->released = true;
        }
        break;
    }
}
// After the platform has pumped its events into the queue.
[[maybe_unused]] const bool g_hooked = [] {
    // Registered during static initialization, so no caller has to connect Input to the frame loop
    // by hand.
    Runtime::Hook(FrameStage::InputState) += [] { Input::BeginFrame(); };
    Runtime::OnReset() += [] { Input::Reset(); };
    return true;
}();

} // namespace

int Input::TouchCount() {
    return static_cast<int>(I().frameTouches.size());
}

Touch Input::GetTouch(int index) {
    auto& t = I().frameTouches;
    // A bad index gives a default Touch, which looks like finger 0 in phase Began, so check
    // TouchCount first.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

bool Input::GetMouseButton(int button) {
    // mouseUp is included because mouseHeld is already false in the release frame; a click that
    // starts and ends between two frames thus still reads as pressed once.
    return button == 0 && (I().mouseHeld || I().mouseUp);
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && I().mouseDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && I().mouseUp;
}
Vector3 Input::MousePosition() {
    return {I().mouse.x, I().mouse.y, 0.0f};
}

void Input::PointerDown(int id, Vector2 p, bool isMouse) {
    I().pending.push_back({PendingEvent::Kind::Down, id, p, isMouse});
}
void Input::PointerMove(int id, Vector2 p, bool isMouse) {
    I().pending.push_back({PendingEvent::Kind::Move, id, p, isMouse});
}
void Input::PointerUp(int id, Vector2 p, bool isMouse) {
    I().pending.push_back({PendingEvent::Kind::Up, id, p, isMouse});
}
void Input::MouseMove(Vector2 p) {
    // Takes effect at once instead of through the queue, and touches no slot.
    I().mouse = p;
}

void Input::PlayScript(std::vector<ScriptedPointerEvent> events) {
    auto& in = I();
    // A stable sort keeps events with equal times in the order given, so a Down listed before its
    // Up stays first.
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    in.script = std::move(events);
    in.scriptNext = 0;
    // The clock starts at the next BeginFrame, not here. A script still playing is replaced.
    in.scriptStarted = false;
}

bool Input::IsScriptPlaying() {
    return I().scriptNext < I().script.size();
}

std::vector<ScriptedPointerEvent> Input::StrokeScript(const std::vector<Vector2>& points, float startTime,
                                                      float step) {
    std::vector<ScriptedPointerEvent> out;
    if (points.empty()) return out;
    float t = startTime;
    // Three points from time 0 with step 0.1 give Down at 0, Moves at 0.1 and 0.2, and Up at 0.3
    // on the last point. A single point becomes a tap one step long.
    out.push_back({t, ScriptedPointerEvent::Kind::Down, points.front()});
    for (size_t i = 1; i < points.size(); ++i) {
        t += step;
        out.push_back({t, ScriptedPointerEvent::Kind::Move, points[i]});
    }
    t += step;
    out.push_back({t, ScriptedPointerEvent::Kind::Up, points.back()});
    return out;
}

void Input::BeginFrame() {
    auto& in = I();
    // Scripted events due by now join the queue; one per frame at most, as a real finger would.
    if (in.scriptNext < in.script.size()) {
        if (!in.scriptStarted) {
            in.scriptStarted = true;
            in.scriptStart = Time::UnscaledTimeAsDouble();
        }
        double now = Time::UnscaledTimeAsDouble() - in.scriptStart;
        // The small tolerance absorbs float rounding in the event times, which could otherwise
        // push an event into the next frame. Overdue events still leave one per frame, so a slow
        // frame rate stretches the script.
        if (in.script[in.scriptNext].time <= now + 1e-4) {
            const auto& e = in.script[in.scriptNext++];
            auto kind = e.kind == ScriptedPointerEvent::Kind::Down   ? PendingEvent::Kind::Down
                        : e.kind == ScriptedPointerEvent::Kind::Move ? PendingEvent::Kind::Move
                                                                     : PendingEvent::Kind::Up;
            in.pending.push_back({kind, 0, e.position, true});
        }
    }

    // Touches shown as ended last frame are gone now.
    std::erase_if(in.slots, [](const TouchSlot& t) { return t.reported == TouchPhase::Ended; });

    // Cleared before the queue is applied, so a press or release is reported for exactly one
    // frame.
    in.mouseDownPending = in.mouseUpPending = false;
    for (auto& e : in.pending)
        Apply(e);
    in.pending.clear();
    in.mouseDown = in.mouseDownPending;
    in.mouseUp = in.mouseUpPending;

    // A press and release between two frames still shows a Began frame before its Ended frame.
    in.frameTouches.clear();
    for (auto& slot : in.slots) {
        TouchPhase phase;
        // isNew is tested before released: a tap between two frames shows Began now, Ended next
        // frame, and is erased in the one after.
        if (slot.isNew)
            phase = TouchPhase::Began;
        else if (slot.released)
            phase = TouchPhase::Ended;
        else
            phase =
                slot.touch.position == slot.lastFramePosition ? TouchPhase::Stationary : TouchPhase::Moved;
        slot.isNew = false;
        slot.reported = phase;
        Touch t = slot.touch;
        t.phase = phase;
        // A finger that lands at x 10 and moves to 14 before its first frame begins at 14 with no
        // delta; moving on to 20 then gives 6.
        t.deltaPosition = phase == TouchPhase::Began ? Vector2{} : t.position - slot.lastFramePosition;
        slot.lastFramePosition = t.position;
        in.frameTouches.push_back(t);
    }
}

void Input::Reset() {
    // Drops queued events, the script and held touches alike; no Ended phase is shown for them.
    I() = InputState{};
}

} // namespace Engine
