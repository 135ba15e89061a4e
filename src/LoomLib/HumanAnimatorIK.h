/*
 * Holds an anchor with its weights for each hand, each foot and the head, and applies them from
 * the rig's IK event. Anchors can be set or cleared between passes, and a part without one is
 * skipped. Limbs have separate position and rotation weights, while the head has one overall
 * weight plus a HeadIkWeightData.
 */
#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/Delegate.h"
#include "Engine/Core/Ref.h"

#include <cstdint>

namespace Engine {
class HumanRig;
}

namespace LoomLib {

// Points a humanoid's hands, feet and gaze at anchor objects in the rig's inverse-kinematics pass.
class HumanAnimatorIK : public Engine::Behaviour {
public:
    enum class kIkAnchorPart : std::int32_t {
        Head = 0,
        LeftHand = 1,
        RightHand = 2,
        LeftFoot = 3,
        RightFoot = 4
    };
    // With these defaults the head takes the full share of the gaze, and the body and eyes take
    // none.
    struct HeadIkWeightData {
        float BodyWeight = 0.0f;
        float HeadWeight = 1.0f;
        float EyesWeight = 0.0f;
        float ClampWeight = 0.5f;
        void Fields(Engine::FieldVisitor& visitor);
    };

    void RemoveAllAnchor();
    void SetHeadAnchor(Engine::Transform* anchor) { _HeadAnchor = anchor; }
    void SetHeadIkWeightData(const HeadIkWeightData& data) { _headWeightData = data; }
    void SetHeadWeight(float weight) { _HeadWeight = weight; }
    // For LeftHand to RightFoot; any other part is ignored.
    void SetAnchor(kIkAnchorPart anchorType, Engine::Transform* anchor, float weight);

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnAnimatorIK();

    Engine::Ref<Engine::Transform> _HeadAnchor;
    float _HeadWeight = 1.0f;
    HeadIkWeightData _headWeightData;
    Engine::Ref<Engine::Transform> _LeftHandAnchor, _RightHandAnchor, _LeftFootAnchor, _RightFootAnchor;
    float _LeftHandWeight = 1.0f, _RightHandWeight = 1.0f, _LeftFootWeight = 1.0f, _RightFootWeight = 1.0f;
    // SetAnchor changes only the position weights above; these keep their defaults or what Fields
    // gave them.
    float _LeftHandRotationWeight = 1.0f, _RightHandRotationWeight = 1.0f, _LeftFootRotationWeight = 1.0f,
          _RightFootRotationWeight = 1.0f;
    Engine::Ref<Engine::HumanRig> _mAnimator;
    Engine::Delegate<void()>::Token _ikToken{};
    // Tells whether `_ikToken` came from a real subscription, which a default token cannot show.
    bool _subscribed = false;
};

} // namespace LoomLib
