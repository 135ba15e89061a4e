/*
 * Turns keyframed tracks into values written on scene objects and fires timed events as a playhead
 * passes them. Prepare must run after keys or events change, since sampling searches the keys by
 * binary search and events fire in stored order. Bind fills one target per track, and Sample pairs
 * the two lists by index. Advance only fires events: the caller keeps the unwrapped elapsed time,
 * adds the step itself, maps the sum into the clip with SampleTime and hands that to Sample.
 */
#include "Engine/Rendering/AnimationClip.h"

#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/AnimationEventRegistry.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace Engine {

namespace {
// Runaway deltas (a long stall) fire each event at most this many times.
constexpr int kMaxCycles = 64;

// Bit for bit (Vector3's == allows a little).
bool Same(Vector3 a, Vector3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// Blends from key a to key b and stores the result through the setter for the track's property.
// Outside the keys Sample passes the same key twice, so the held value comes out whatever t is.
void Write(SceneObject* target, const AnimationTrack& track, const Keyframe& a, const Keyframe& b, float t) {
    Transform* tr = target->GetTransform();
    switch (track.property) {
    case AnimationProperty::Position: {
        // An unchanged pose is not written: it would mark the object and its children moved.
        const Vector3 v = Vector3::LerpUnclamped(a.value, b.value, t);
        if (!Same(v, tr->LocalPosition())) tr->SetLocalPosition(v);
        break;
    }
    case AnimationProperty::Rotation:
        // Angles blend number by number, not along the shortest turn: from 350 to 10 degrees the
        // halfway value is 180.
        tr->SetLocalEulerAngles(Vector3::LerpUnclamped(a.value, b.value, t));
        break;
    case AnimationProperty::Scale: {
        const Vector3 v = Vector3::LerpUnclamped(a.value, b.value, t);
        if (!Same(v, tr->LocalScale())) tr->SetLocalScale(v);
        break;
    }
    case AnimationProperty::Active: {
        // Holds the earlier key until the later one is reached: with 1 at 0 s and 0 at 2 s the
        // object stays active right up to 2 s.
        bool active = (t >= 1.0f ? b : a).value.x >= 0.5f;
        if (target->ActiveSelf() != active) target->SetActive(active);
        break;
    }
    case AnimationProperty::Color: {
        Color c = Color::Lerp(a.color, b.color, t);
        for (auto& component : target->Components())
            if (auto* r = dynamic_cast<Renderer*>(component.get())) r->SetTint(c);
        break;
    }
    case AnimationProperty::Alpha: {
        float alpha = Mathf::LerpUnclamped(a.value.x, b.value.x, t);
        if (auto* group = target->GetComponent<UI::CanvasGroup>()) {
            group->SetAlpha(alpha);
            break;
        }
        for (auto& component : target->Components())
            if (auto* g = dynamic_cast<UI::Graphic*>(component.get())) g->SetAlpha(alpha);
        break;
    }
    }
}
} // namespace

void Keyframe::Fields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
    v.Field("color", color);
}

void AnimationTrack::Fields(FieldVisitor& v) {
    v.Field("path", path);
    v.Field("property", property);
    v.Field("interpolation", interpolation);
    v.Field("keys", keys);
}

void AnimationEvent::Fields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("function", function);
}

void AnimationClip::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("length", length);
    v.Field("tracks", tracks);
    v.Field("events", events);
}

float AnimationClip::Length() const {
    if (length > 0.0f) return length;
    float end = 0.0f;
    for (const auto& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    for (const auto& e : events)
        end = std::max(end, e.time);
    return end;
}

// The sorts are stable, so events at one time fire in the order they were listed, and two keys at
// one time make a jump: with keys A and B both at 1 s, the track blends towards A before 1 s and
// starts from B at 1 s.
void AnimationClip::Prepare() {
    for (auto& t : tracks)
        std::stable_sort(t.keys.begin(), t.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

void AnimationClip::Bind(SceneObject* root, std::vector<Ref<SceneObject>>& targets) const {
    // Every track gets a slot, even when its object is not found, because Sample relies on equal
    // indexes. Without a root all slots stay null and nothing is written.
    targets.assign(tracks.size(), nullptr);
    if (!root) return;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const auto& path = tracks[i].path;
        SceneObject* target = path.empty() || path == "." ? root : root->FindChild(path);
        if (!target)
            Debug::LogError("Animation '" + name + "' on '" + root->Name() + "': no object at \"" + path +
                            "\"");
        targets[i] = target;
    }
}

void AnimationClip::Sample(const std::vector<Ref<SceneObject>>& targets, float time) const {
    size_t n = std::min(targets.size(), tracks.size());
    for (size_t i = 0; i < n; ++i) {
        SceneObject* target = targets[i].Get();
        const AnimationTrack& track = tracks[i];
        if (!target || target->IsDestroying() || track.keys.empty()) continue;
        const auto& keys = track.keys;
        // Finds the first key strictly later than the time, so a time exactly on a key starts from
        // that key.
        auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
        if (next == keys.begin()) {
            Write(target, track, keys.front(), keys.front(), 0.0f);
        } else if (next == keys.end()) {
            Write(target, track, keys.back(), keys.back(), 1.0f);
        } else {
            const Keyframe& a = *(next - 1);
            const Keyframe& b = *next;
            float span = b.time - a.time;
            // With keys at 1 s and 3 s, time 1.5 gives t = 0.25; Smooth then eases it to 0.0625 *
            // 2.5 = 0.15625.
            float t = span > 0.0f ? (time - a.time) / span : 1.0f;
            if (track.interpolation == AnimationInterpolation::Step)
                t = 0.0f;
            else if (track.interpolation == AnimationInterpolation::Smooth)
                t = t * t * (3.0f - 2.0f * t);
            Write(target, track, a, b, t);
        }
    }
}

void AnimationClip::FireEvents(SceneObject* root, float from, float to, bool includeEnd) const {
    if (!root || events.empty()) return;
    // A handler may destroy the root, so the reference is tested before the raw pointer is used
    // again.
    Ref<SceneObject> alive(root);
    for (const auto& e : events) {
        // Leaving out the end keeps back-to-back steps from firing an event twice: with steps 0 to
        // 0.1 and 0.1 to 0.2, an event at 0.1 belongs to the second.
        bool inside = e.time >= from && (e.time < to || (includeEnd && e.time == to));
        if (!inside) continue;
        AnimationEventRegistry::Invoke(root, e.function);
        if (!alive || root->IsDestroying()) return;
    }
}

float AnimationClip::SampleTime(float elapsed, WrapMode wrap, float len) const {
    // A clip of no length has only time 0, and wrapping by it would divide by zero. For a 2 s clip
    // at 3.5 s elapsed, Loop gives 1.5, PingPong 0.5 on the way back, and the other modes hold at
    // 2.
    if (len <= 0.0f) return 0.0f;
    switch (wrap) {
    case WrapMode::Loop:
        return Mathf::Repeat(elapsed, len);
    case WrapMode::PingPong:
        return Mathf::PingPong(elapsed, len);
    default:
        return Mathf::Clamp(elapsed, 0.0f, len);
    }
}

bool AnimationClip::Advance(SceneObject* root, float elapsed, float delta, WrapMode wrap, float len) const {
    float end = elapsed + std::max(delta, 0.0f);
    // Nothing to fire: only whether a Once clip ran out (a repeating one never does).
    if (events.empty()) return wrap != WrapMode::Once || end < len;
    bool repeats = (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) && len > 0.0f;
    // With length 1, a step from 0.9 to 1.1 fires the events from 0.9 to 1.0 inclusive; the next
    // starts past the end and fires none. A clip of zero length fires its events at 0 while the
    // playhead is still at 0.
    if (!repeats) {
        // Events at the very end fire once, on the step that reaches it.
        if (elapsed < len || (len <= 0.0f && elapsed <= 0.0f))
            FireEvents(root, elapsed, std::min(end, len), end >= len);
        return wrap != WrapMode::Once || end < len;
    }
    // Walk the cycles the step passes through; a ping-pong cycle runs backwards every other time.
    auto cycle = static_cast<long long>(std::floor(elapsed / len));
    // With length 1, a step from 0.8 to 2.3 is cut into 0.8 to 1, then 0 to 1, then 0 to 0.3, each
    // in its own cycle's time. Cycles beyond the limit fire nothing, though the caller still adds
    // the whole delta.
    for (int guard = 0; guard < kMaxCycles; ++guard, ++cycle) {
        float start = static_cast<float>(cycle) * len;
        float a = std::max(elapsed, start) - start, b = std::min(end, start + len) - start;
        if (a >= len || start > end) break;
        // A cycle that is completed includes its end, so an event at the full length fires there
        // and one at 0 waits for the following cycle.
        bool closes = end >= start + len;
        if (wrap == WrapMode::PingPong && (cycle & 1) != 0) {
            // Backwards from len - a down to len - b, latest first. The turn at len fired with the
            // forward pass and 0 fires with the next one.
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                float t = it->time;
                // With length 2, a step from 2.5 to 3.5 has a = 0.5 and b = 1.5, so the playhead
                // falls from 1.5 to 0.5. An event at 1.5 fires now and one at 0.5 on the next
                // step.
                if (t <= len - a && t > len - b && !(a == 0.0f && t >= len)) {
                    Ref<SceneObject> alive(root);
                    AnimationEventRegistry::Invoke(root, it->function);
                    if (!alive || root->IsDestroying()) return true;
                }
            }
        } else {
            FireEvents(root, a, b, closes);
        }
        if (!closes) break;
    }
    return true;
}

} // namespace Engine
