#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Core/Ref.h"

namespace LoomLib::View {

// Keeps its object at the offset it had from a target when following began; pinned axes stay where
// the object started.
class Follow : public Engine::Behaviour {
public:
    void SetTarget(Engine::Transform* target);

    bool _FixX = false;
    bool _FixY = false;
    bool _FixZ = false;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::Transform> _target;
    Engine::Vector3 _offset;
    Engine::Vector3 _orgPosition;
    bool _needFollow = false;
};

} // namespace LoomLib::View
