#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"

#include <array>
#include <string>
#include <vector>

namespace Engine {

class FieldVisitor;
class SceneObject;

// What a track writes on its target object.
enum class AnimationProperty {
    Position, // local position (value)
    Rotation, // local Euler angles in degrees (value; {"z": 30} turns in the plane)
    Scale,    // local scale (value)
    Active,   // active self: value.x >= 0.5 (never blended)
    Color,    // the tint of every renderer on the object (color)
    Alpha     // UI: the object's CanvasGroup alpha, else every graphic's alpha on it (value.x)
};
template <> struct EnumTraits<AnimationProperty> {
    static constexpr std::array<EnumEntry, 6> Entries{
        {{0, "Position"}, {1, "Rotation"}, {2, "Scale"}, {3, "Active"}, {4, "Color"}, {5, "Alpha"}}};
};

enum class AnimationInterpolation { Linear, Step, Smooth };
template <> struct EnumTraits<AnimationInterpolation> {
    static constexpr std::array<EnumEntry, 3> Entries{{{0, "Linear"}, {1, "Step"}, {2, "Smooth"}}};
};

// What a playhead does at the end of a clip.
enum class WrapMode { Once, Loop, PingPong, ClampForever };
template <> struct EnumTraits<WrapMode> {
    static constexpr std::array<EnumEntry, 4> Entries{
        {{0, "Once"}, {1, "Loop"}, {2, "PingPong"}, {3, "ClampForever"}}};
};

struct Keyframe {
    float time = 0.0f;
    Vector3 value;
    Engine::Color color = Engine::Color::White();
    void Fields(FieldVisitor& v);
};

// Keys of one property of one object, by path from the animated object ("" is the object itself,
// "Body/Face" a descendant). Keys are kept sorted by time; before the first key and after the last
// the track holds their values.
struct AnimationTrack {
    std::string path;
    AnimationProperty property = AnimationProperty::Position;
    AnimationInterpolation interpolation = AnimationInterpolation::Linear;
    std::vector<Keyframe> keys;
    void Fields(FieldVisitor& v);
};

// At `time` seconds into the clip, calls the method registered under `function` (see
// AnimationEventRegistry) on every behaviour of the animated object that has it.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    void Fields(FieldVisitor& v);
};

// Keyframed tracks and frame events. The length is the time of the last key or event unless set.
struct AnimationClip {
    std::string name;
    float length = 0.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    void Fields(FieldVisitor& v);
    float Length() const;
    // Sorts keys and events by time (after loading or editing).
    void Prepare();

    // The objects the tracks write, found from `root`; a missing path logs once and leaves its
    // track without target.
    void Bind(SceneObject* root, std::vector<Ref<SceneObject>>& targets) const;
    // Writes every bound track's value at `time` (clamped to the keys).
    void Sample(const std::vector<Ref<SceneObject>>& targets, float time) const;
    // Calls the events in [from, to) (and at `to` itself when `includeEnd`) on `root`'s
    // behaviours, in time order; stops early when `root` is destroyed by one of them.
    void FireEvents(SceneObject* root, float from, float to, bool includeEnd = false) const;

    // Where a playhead that has run `elapsed` seconds stands in the clip.
    float SampleTime(float elapsed, WrapMode wrap) const { return SampleTime(elapsed, wrap, Length()); }
    // The same for a caller that keeps the clip's Length().
    float SampleTime(float elapsed, WrapMode wrap, float length) const;
    // Moves a playhead from `elapsed` to `elapsed + delta` (delta >= 0), firing the events passed
    // over on `root`. False when a Once clip has reached its end.
    bool Advance(SceneObject* root, float elapsed, float delta, WrapMode wrap) const {
        return Advance(root, elapsed, delta, wrap, Length());
    }
    bool Advance(SceneObject* root, float elapsed, float delta, WrapMode wrap, float length) const;
};

} // namespace Engine
