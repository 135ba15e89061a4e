/*
 * Drives a humanoid rig's hands, feet and gaze towards anchor transforms. Awake looks up the
 * HumanRig and subscribes to its IK event; each time that fires, OnAnimatorIK copies the current
 * anchor poses and weights into the rig, and OnDestroy ends the subscription. The setters only
 * store values, so a new anchor or weight reaches the rig at the next IK pass.
 */
#include "LoomLib/HumanAnimatorIK.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rendering/HumanRig.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::HumanAnimatorIK);

namespace LoomLib {

using Engine::AvatarIKGoal;

void HumanAnimatorIK::HeadIkWeightData::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("BodyWeight", BodyWeight);
    visitor.Field("HeadWeight", HeadWeight);
    visitor.Field("EyesWeight", EyesWeight);
    visitor.Field("ClampWeight", ClampWeight);
}

// Visits the anchors and weights but not the rig, token or subscribed flag, which Awake fills in
// at run time.
void HumanAnimatorIK::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_HeadAnchor", _HeadAnchor);
    visitor.Field("_HeadWeight", _HeadWeight);
    visitor.Field("_headWeightData", _headWeightData);
    visitor.Field("_LeftHandAnchor", _LeftHandAnchor);
    visitor.Field("_LeftHandWeight", _LeftHandWeight);
    visitor.Field("_LeftHandRotationWeight", _LeftHandRotationWeight);
    visitor.Field("_RightHandAnchor", _RightHandAnchor);
    visitor.Field("_RightHandWeight", _RightHandWeight);
    visitor.Field("_RightHandRotationWeight", _RightHandRotationWeight);
    visitor.Field("_LeftFootAnchor", _LeftFootAnchor);
    visitor.Field("_LeftFootWeight", _LeftFootWeight);
    visitor.Field("_LeftFootRotationWeight", _LeftFootRotationWeight);
    visitor.Field("_RightFootAnchor", _RightFootAnchor);
    visitor.Field("_RightFootWeight", _RightFootWeight);
    visitor.Field("_RightFootRotationWeight", _RightFootRotationWeight);
}

void HumanAnimatorIK::Awake() {
    _mAnimator = GetComponent<Engine::HumanRig>();
    if (auto* rig = _mAnimator.Get()) {
        // The handler captures `this`, so the token is kept for OnDestroy to remove it; otherwise
        // the rig could call into a destroyed component.
        _ikToken = rig->OnAnimatorIK() += [this] { OnAnimatorIK(); };
        _subscribed = true;
    }
}

void HumanAnimatorIK::OnDestroy() {
    // The rig may be gone by now, and if Awake found none there is no token to remove, so both are
    // checked.
    if (auto* rig = _mAnimator.Get(); rig && _subscribed) rig->OnAnimatorIK() -= _ikToken;
    _subscribed = false;
}

// The weights stay as they were, so a head anchor set later starts with the previous head weight.
void HumanAnimatorIK::RemoveAllAnchor() {
    _HeadAnchor = nullptr;
    _LeftHandAnchor = _RightHandAnchor = _LeftFootAnchor = _RightFootAnchor = nullptr;
}

void HumanAnimatorIK::SetAnchor(kIkAnchorPart anchorType, Engine::Transform* anchor, float weight) {
    switch (anchorType) {
    case kIkAnchorPart::LeftHand:
        _LeftHandAnchor = anchor, _LeftHandWeight = weight;
        break;
    case kIkAnchorPart::RightHand:
        _RightHandAnchor = anchor, _RightHandWeight = weight;
        break;
    case kIkAnchorPart::LeftFoot:
        _LeftFootAnchor = anchor, _LeftFootWeight = weight;
        break;
    case kIkAnchorPart::RightFoot:
        _RightFootAnchor = anchor, _RightFootWeight = weight;
        break;
    // Head ends up here: a gaze takes its own set of weights and has separate setters.
    default:
        break;
    }
}

void HumanAnimatorIK::OnAnimatorIK() {
    auto* rig = _mAnimator.Get();
    // The subscription lasts from Awake to OnDestroy, so the event can still arrive while the
    // component is disabled and has to be ignored here.
    if (!rig || !IsActiveAndEnabled()) return;
    struct Limb {
        AvatarIKGoal goal;
        // A reference is enough, because the table is rebuilt on each pass and the fields it
        // points to outlive it.
        const Engine::Ref<Engine::Transform>& anchor;
        float position, rotation;
    };
    const Limb limbs[] = {
        {AvatarIKGoal::LeftHand, _LeftHandAnchor, _LeftHandWeight, _LeftHandRotationWeight},
        {AvatarIKGoal::RightHand, _RightHandAnchor, _RightHandWeight, _RightHandRotationWeight},
        {AvatarIKGoal::LeftFoot, _LeftFootAnchor, _LeftFootWeight, _LeftFootRotationWeight},
        {AvatarIKGoal::RightFoot, _RightFootAnchor, _RightFootWeight, _RightFootRotationWeight},
    };
    for (const auto& limb : limbs) {
        auto* anchor = limb.anchor.Get();
        // Skipping a limb leaves its goal in the rig untouched; the weights are not set to 0 here.
        if (!anchor) continue;
        rig->SetIKPositionWeight(limb.goal, limb.position);
        rig->SetIKRotationWeight(limb.goal, limb.rotation);
        rig->SetIKPosition(limb.goal, anchor->Position());
        rig->SetIKRotation(limb.goal, anchor->Rotation());
    }
    // The gaze uses only the anchor's position; its rotation has no effect.
    if (auto* head = _HeadAnchor.Get()) {
        rig->SetLookAtWeight(_HeadWeight, _headWeightData.BodyWeight, _headWeightData.HeadWeight,
                             _headWeightData.EyesWeight, _headWeightData.ClampWeight);
        rig->SetLookAtPosition(head->Position());
    }
}

} // namespace LoomLib
