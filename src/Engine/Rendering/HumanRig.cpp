/*
 * Bends a humanoid's limbs and turns its spine and head toward goals that listeners set during the
 * pass. Solve raises the callback first, then reads the weights and targets it left behind,
 * solving the limbs before the look-at. The weights that switch each part on are cleared at the
 * end, while target positions and rotations stay stored. Bones are looked up by name in each pass,
 * and a limb with a missing bone is left as it was.
 */
#include "Engine/Rendering/HumanRig.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Shortest rotation between two directions, whose lengths don't matter. A zero-length input gives
// no rotation.
Quaternion FromTo(Vector3 from, Vector3 to) {
    if (from.SqrMagnitude() < 1e-12f || to.SqrMagnitude() < 1e-12f) return Quaternion::Identity();
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Vector3::Dot(a, b);
    // For opposite directions the cross product vanishes, so a half turn (w = 0) about some
    // perpendicular axis is used. The helper vector is picked so that it is not close to parallel
    // with a.
    if (d < -0.999999f) {
        Vector3 axis =
            Vector3::Cross(std::fabs(a.x) < 0.9f ? Vector3::Right() : Vector3::Up(), a).Normalized();
        return Quaternion{axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    // Cross product and 1 + dot form the half-angle quaternion once normalised: at 90 degrees, a
    // unit c and w = 1 become 0.707 each.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

// Depth first, starting with t itself, so the first match wins when names repeat.
Transform* FindBone(Transform* t, const char* name) {
    if (t->GetSceneObject()->Name() == name) return t;
    for (int i = 0; i < t->ChildCount(); ++i)
        if (auto* found = FindBone(t->GetChild(i), name)) return found;
    return nullptr;
}

} // namespace

void HumanRig::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    // The enum's values 0 to 3 index _goals directly. Weights are clamped because the solver uses
    // them as blend factors.
    _goals[static_cast<size_t>(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void HumanRig::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    _goals[static_cast<size_t>(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void HumanRig::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    _goals[static_cast<size_t>(goal)].position = position;
}

void HumanRig::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    _goals[static_cast<size_t>(goal)].rotation = rotation;
}

void HumanRig::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    _lookWeight = std::clamp(weight, 0.0f, 1.0f);
    _bodyWeight = std::clamp(bodyWeight, 0.0f, 1.0f);
    _headWeight = std::clamp(headWeight, 0.0f, 1.0f);
    _eyesWeight = std::clamp(eyesWeight, 0.0f, 1.0f);
    _clampWeight = std::clamp(clampWeight, 0.0f, 1.0f);
}

void HumanRig::SetLookAtPosition(Vector3 position) {
    _lookAt = position;
}

Transform* HumanRig::GetBone(const char* name) const {
    return FindBone(GetTransform(), name);
}

void HumanRig::LateUpdate() {
    Solve();
}

void HumanRig::Solve() {
    // Must run before the limbs are solved, since they read the goals its listeners set.
    _onAnimatorIK();
    SolveLimb(AvatarIKGoal::LeftHand, "LeftUpperArm", "LeftLowerArm", "LeftHand");
    SolveLimb(AvatarIKGoal::RightHand, "RightUpperArm", "RightLowerArm", "RightHand");
    SolveLimb(AvatarIKGoal::LeftFoot, "LeftUpperLeg", "LeftLowerLeg", "LeftFoot");
    SolveLimb(AvatarIKGoal::RightFoot, "RightUpperLeg", "RightLowerLeg", "RightFoot");
    SolveLookAt();
    // Goals hold for one pass: the users set them again in the next.
    for (auto& g : _goals)
        g.positionWeight = g.rotationWeight = 0.0f;
    _lookWeight = 0.0f;
}

void HumanRig::SolveLimb(AvatarIKGoal which, const char* upperName, const char* lowerName,
                         const char* endName) {
    const Goal& goal = _goals[static_cast<size_t>(which)];
    if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) return;
    Transform* upper = GetBone(upperName);
    // Each search starts at the bone before, so the three bones must form a chain, though other
    // objects may lie between them.
    Transform* lower = upper ? FindBone(upper, lowerName) : nullptr;
    Transform* end = lower ? FindBone(lower, endName) : nullptr;
    if (!end) return;
    if (goal.positionWeight > 0.0f) {
        Vector3 a = upper->Position(), b = lower->Position(), c = end->Position();
        float l1 = (b - a).Magnitude(), l2 = (c - b).Magnitude();
        // The weight moves the target, not the joint angles: 0.5 aims halfway from the animated
        // end to the goal.
        Vector3 target = Vector3::Lerp(c, goal.position, goal.positionWeight);
        Vector3 toTarget = target - a;
        float d = toTarget.Magnitude();
        if (l1 > 1e-6f && l2 > 1e-6f && d > 1e-6f) {
            // Out of reach the limb straightens toward the goal; too close it folds as far as it can.
            d = std::clamp(d, std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
            // Divided by its own length, not by d, which may just have been clamped and would no
            // longer give a unit vector.
            Vector3 u = toTarget / toTarget.Magnitude();
            // Keep the bend on the side it already has.
            Vector3 bend = (b - a) - u * Vector3::Dot(b - a, u);
            // A straight limb has no bend of its own, so take the part of the old root-to-end line
            // that is perpendicular to u.
            if (bend.SqrMagnitude() < 1e-10f) bend = Vector3::Cross(u, Vector3::Cross(c - a, u));
            // If that line also runs along u, any perpendicular will do; the helper axis changes
            // when u is nearly vertical.
            if (bend.SqrMagnitude() < 1e-10f)
                bend = Vector3::Cross(u, std::fabs(u.y) < 0.9f ? Vector3::Up() : Vector3::Right());
            Vector3 v = bend.Normalized();
            // Law of cosines for the angle at the upper joint: l1 = l2 = d = 1 gives 0.5, or 60
            // degrees. The clamp keeps rounding errors from making the square root's argument
            // negative.
            float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f);
            float sinA = std::sqrt(1.0f - cosA * cosA);
            Vector3 newB = a + (u * cosA + v * sinA) * l1;
            Vector3 newC = a + u * d;
            upper->SetRotation(FromTo(b - a, newB - a) * upper->Rotation());
            // Turning the upper bone has already carried the lower one along, so its direction is
            // read afresh here instead of using c - b.
            lower->SetRotation(FromTo(end->Position() - lower->Position(), newC - newB) * lower->Rotation());
        }
    }
    // Comes after the position solve, whose parent rotations would otherwise turn the end bone
    // away from its goal.
    if (goal.rotationWeight > 0.0f)
        end->SetRotation(Quaternion::Slerp(end->Rotation(), goal.rotation, goal.rotationWeight));
}

void HumanRig::SolveLookAt() {
    if (_lookWeight <= 0.0f) return;
    Transform* head = GetBone("Head");
    if (!head) return;
    // Turned at most this far from where the animation put it.
    const float limit = 180.0f * (1.0f - _clampWeight);
    // With _clampWeight at 0.5 the limit is 90 degrees, applied to each bone separately.
    auto turn = [&](Transform* bone, float weight) {
        if (!bone || weight <= 0.0f) return;
        Vector3 forward = bone->Rotation() * Vector3::Forward();
        Quaternion full = FromTo(forward, _lookAt - bone->Position());
        Quaternion wanted = Quaternion::Slerp(Quaternion::Identity(), full, weight * _lookWeight);
        float angle = Quaternion::Angle(Quaternion::Identity(), wanted);
        // Scales the turn back to the limit: 120 degrees against a limit of 90 keeps 0.75 of it.
        if (angle > limit && angle > 0.0f)
            wanted = Quaternion::Slerp(Quaternion::Identity(), wanted, limit / angle);
        bone->SetRotation(wanted * bone->Rotation());
    };
    // The spine goes first so that the head, read afterwards, only has to make up what remains. At
    // full weights the spine covers half of its own turn.
    turn(GetBone("Spine"), _bodyWeight * 0.5f);
    turn(head, _headWeight);
}

INKGUARD_REGISTER_COMPONENT(Engine::HumanRig);

} // namespace Engine
