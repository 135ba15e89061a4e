#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Core/Ref.h"

namespace Engine {
class Rigidbody2D;
}

namespace LoomLib {

// Moves the 2D body's centre of mass to (x, y) of `center` (local) when created.
class Body2DPivot : public Engine::Behaviour {
public:
    Engine::Vector3 center;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<Engine::Rigidbody2D> _mBody;
};

} // namespace LoomLib
