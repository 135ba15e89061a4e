#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector3.h"

namespace LoomLib {

// Spins its object at constant speeds (degrees per second) about its own or the world's axes.
class RotationController : public Engine::Behaviour {
public:
    void Play() { _canMove = true; }
    void Stop() { _canMove = false; }
    // Back to the angles it had when created.
    void Restart();

    float _SpeedX = 0.0f;
    float _SpeedY = 0.0f;
    float _SpeedZ = 0.0f;
    bool _UseLocal = false;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void Update() override;

private:
    bool _canMove = true;
    Engine::Vector3 _orgAngles;
};

} // namespace LoomLib
