#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Core/Ref.h"

namespace LoomLib::View {

// Copies a target's world position and angles into its object each frame, weighted per axis.
class CopyTransform : public Engine::Behaviour {
public:
    void SetTarget(Engine::Transform* target) { _target = target; }

    Engine::Vector3 _FollowPositionWeight;
    Engine::Vector3 _PositionOffset;
    Engine::Vector3 _FollowRotationWeight;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Update() override;

private:
    Engine::Ref<Engine::Transform> _target;
};

} // namespace LoomLib::View
