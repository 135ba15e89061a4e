#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Core/Ref.h"

namespace Engine {
class Rigidbody;
}

namespace LoomLib {

// Moves the 3D body's centre of mass to `center` (local) when created, so it rights itself.
class BodyPivot : public Engine::Behaviour {
public:
    Engine::Vector3 center{0.0f, -0.2f, 0.0f};

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<Engine::Rigidbody> _mBody;
};

} // namespace LoomLib
