/*
 * Builds tweens whose getter and setter reach a transform through a Ref captured by value. The
 * lambdas use the Ref without testing it, so each tween is also linked to an alive check that is
 * asked before each step. A null transform gives an empty handle, on which further calls do
 * nothing.
 */
#include "Engine/Tween/TransformTweens.h"

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/Tweens.h"

namespace Engine::Tween {

namespace {
std::function<bool()> AliveCheck(const Ref<Transform>& ref) {
    // Captures its own copy of the Ref, since the check outlives the call that made it.
    return [ref] { return static_cast<bool>(ref); };
}
} // namespace

Tween TransformTweens::Scale(Transform* transform, Vector3 to, float duration) {
    if (!transform) return {};
    Ref<Transform> t(transform);
    return Tweens::To([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, duration)
        .SetLink(AliveCheck(t));
}

Tween TransformTweens::Move(Transform* transform, Vector3 to, float duration) {
    if (!transform) return {};
    Ref<Transform> t(transform);
    return Tweens::To([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration)
        .SetLink(AliveCheck(t));
}

Tween TransformTweens::LocalMove(Transform* transform, Vector3 to, float duration) {
    if (!transform) return {};
    Ref<Transform> t(transform);
    return Tweens::To([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to,
                      duration)
        .SetLink(AliveCheck(t));
}

Tween TransformTweens::RotateZ(Transform* transform, float toDegrees, float duration) {
    if (!transform) return {};
    Ref<Transform> t(transform);
    auto angle = std::make_shared<float>(0.0f);
    return Tweens::To(
               [t, angle] {
                   // Angles above 180 become negative so that the turn takes the short way to
                   // small targets: 270 is read as -90, and a tween to 0 turns by 90 degrees, not
                   // 270.
                   float z = t->LocalEulerAngles().z;
                   *angle = z > 180.0f ? z - 360.0f : z;
                   return *angle;
               },
               [t](float z) {
                   // X and Y are written as zero, so the tween sets the whole local rotation.
                   t->SetLocalEulerAngles({0, 0, z});
               },
               toDegrees, duration)
        .SetLink(AliveCheck(t));
}

Tween TransformTweens::ShakePosition(Transform* transform, float duration, float strength, int vibrato) {
    if (!transform) return {};
    Ref<Transform> t(transform);
    // Zero strength on Z keeps the shake in the local XY plane.
    return Tweens::Shake([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                         duration, Vector3(strength, strength, 0.0f), vibrato)
        .SetLink(AliveCheck(t));
}

} // namespace Engine::Tween
