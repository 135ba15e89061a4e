/*
 * Keeps a list of local poses and brings the object to one of them by index, either immediately or
 * through tweens for position, rotation and scale. The tweened methods share one ease and check
 * the index before reading a pose. All starts the three tweens together and joins their
 * completions into a single callback.
 */
#include "LoomLib/MultipleTransform.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/Tweens.h"

#include <memory>

INKGUARD_REGISTER_COMPONENT(LoomLib::MultipleTransform);

namespace LoomLib {

using Engine::Vector3;
using Engine::Tween::Tweens;

namespace {
// Runs `callback` once `count` completions have been counted.
std::function<void()> AfterAll(int count, std::function<void()> callback) {
    // The counter is shared because every copy of the returned function must count down the same
    // number; with a count of 3, the third call runs the callback and later calls do nothing.
    auto left = std::make_shared<int>(count);
    return [left, callback = std::move(callback)] {
        if (--*left == 0 && callback) callback();
    };
}
} // namespace

void MultipleTransform::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_mListTransformData", _mListTransformData);
    visitor.Field("IgnoreAngle", IgnoreAngle);
}

void MultipleTransform::Awake() {
    // An ease chosen through SetEase before Awake is kept.
    if (!_mAlreadySetEase) _mEase = Engine::Tween::Ease::OutQuad;
}

void MultipleTransform::SetEase(Engine::Tween::Ease ease) {
    _mEase = ease;
    _mAlreadySetEase = true;
}

// The getters throw on an index outside the list; a negative one becomes a huge value in the cast
// and throws too. The moving methods therefore check n first.
Vector3 MultipleTransform::GetLocalPosition(int index) const {
    return _mListTransformData.at(static_cast<size_t>(index)).LocalPosition;
}

Vector3 MultipleTransform::GetLocalAngles(int index) const {
    Vector3 angles = _mListTransformData.at(static_cast<size_t>(index)).LocalEulerAngles;
    Vector3 current = GetTransform()->LocalEulerAngles();
    if (IgnoreAngle.x) angles.x = current.x;
    if (IgnoreAngle.y) angles.y = current.y;
    if (IgnoreAngle.z) angles.z = current.z;
    return angles;
}

Vector3 MultipleTransform::GetLocalScale(int index) const {
    return _mListTransformData.at(static_cast<size_t>(index)).LocalScales;
}

void MultipleTransform::SetTransform(int index, const Engine::Transform* t) {
    if (index < 0 || !t) return;
    // Storing at index 4 in a list of two grows it to five, leaving entries 2 and 3 at their
    // default values.
    if (static_cast<size_t>(index) >= _mListTransformData.size())
        _mListTransformData.resize(static_cast<size_t>(index) + 1);
    _mListTransformData[static_cast<size_t>(index)] = {t->LocalPosition(), t->LocalEulerAngles(),
                                                       t->LocalScale()};
}

void MultipleTransform::Move(int n, float duration, Callback callback) {
    // A negative n is treated like one past the end. The callback still runs, so a caller waiting
    // for it is not left hanging.
    if (n < 0 || n >= Count()) {
        if (callback) callback();
        return;
    }
    // The lambdas hold a Ref instead of a plain pointer, so the link test can tell when the
    // transform is gone.
    Engine::Ref<Engine::Transform> t(GetTransform());
    Tweens::To([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
               GetLocalPosition(n), duration)
        .SetEase(_mEase)
        .SetLink([t] { return static_cast<bool>(t); })
        .OnComplete([callback] {
            if (callback) callback();
        });
}

void MultipleTransform::Rotation(int n, float duration, Callback callback) {
    if (n < 0 || n >= Count()) {
        if (callback) callback();
        return;
    }
    Engine::Ref<Engine::Transform> t(GetTransform());
    // The goal is fixed at the start: ignored axes keep the angles the object has now, not those
    // it may get during the tween.
    auto to = Engine::Quaternion::Euler(GetLocalAngles(n));
    auto from = std::make_shared<Engine::Quaternion>(t->LocalRotation());
    // The tween runs a plain number from 0 to 1. It is shared because the getter and the setter
    // are separate lambdas that must see the same value.
    auto progress = std::make_shared<float>(0.0f);
    // Slerp takes the shortest way round.
    Tweens::To([progress] { return *progress; },
               [t, from, to, progress](float k) {
                   *progress = k;
                   // Blends from the stored starting rotation; starting from the current one would
                   // compound the progress with each step.
                   t->SetLocalRotation(Engine::Quaternion::Slerp(*from, to, k));
               },
               1.0f, duration)
        .SetEase(_mEase)
        .SetLink([t] { return static_cast<bool>(t); })
        .OnComplete([callback] {
            if (callback) callback();
        });
}

void MultipleTransform::Scale(int n, float duration, Callback callback) {
    if (n < 0 || n >= Count()) {
        if (callback) callback();
        return;
    }
    Engine::Ref<Engine::Transform> t(GetTransform());
    Tweens::To([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, GetLocalScale(n),
               duration)
        .SetEase(_mEase)
        .SetLink([t] { return static_cast<bool>(t); })
        .OnComplete([callback] {
            if (callback) callback();
        });
}

// The callback runs once, after the third tween has completed. The index is checked before the
// callback is moved away, since the early exit still needs it.
void MultipleTransform::All(int n, float duration, Callback callback) {
    if (n < 0 || n >= Count()) {
        if (callback) callback();
        return;
    }
    auto done = AfterAll(3, std::move(callback));
    Move(n, duration, done);
    Rotation(n, duration, done);
    Scale(n, duration, done);
}

// The immediate variants ignore an index outside the list, and have no callback to report it.
void MultipleTransform::MoveImmediately(int n) {
    if (n >= 0 && n < Count()) GetTransform()->SetLocalPosition(GetLocalPosition(n));
}

void MultipleTransform::RotationImmediately(int n) {
    if (n >= 0 && n < Count()) GetTransform()->SetLocalEulerAngles(GetLocalAngles(n));
}

void MultipleTransform::ScaleImmediately(int n) {
    if (n >= 0 && n < Count()) GetTransform()->SetLocalScale(GetLocalScale(n));
}

void MultipleTransform::AllImmediately(int n) {
    MoveImmediately(n);
    RotationImmediately(n);
    ScaleImmediately(n);
}

} // namespace LoomLib
