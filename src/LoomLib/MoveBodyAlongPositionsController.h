#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Core/Ref.h"

#include <functional>
#include <vector>

namespace Engine {
class Rigidbody;
struct Collision2D;
} // namespace Engine

namespace LoomLib {

// Steers the 3D body on its object toward each waypoint in turn with a velocity-tracking force.
class MoveBodyAlongPositionsController : public Engine::Behaviour {
public:
    void SetPositions(const std::vector<Engine::Vector3>& positions, bool needLoop,
                      bool needInitializeTransform, int startIndex);
    void Play();
    void Stop();
    void Pause();
    void Resume();
    // The next index, or wrapped round with overFlow true.
    int NextIndex(bool& overFlow) const;
    int CurrentTargetPositionIndex() const { return _mCurrentTargetPositionIndex; }
    bool IsPlaying() const { return _mIsPlaying; }

    std::function<void(const Engine::Collision2D&)> DelegateOnHit;

    bool _ReverseRotation = false;
    float _TargetVelocity = 8.0f;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

private:
    Engine::Ref<Engine::Rigidbody> _mBody;
    std::vector<Engine::Vector3> _mTargetPositions;
    bool _mIsPlaying = false;
    int _mCurrentTargetPositionIndex = 0;
    bool _mNeedLoop = false;
};

} // namespace LoomLib
