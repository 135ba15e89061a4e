#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/EnumTraits.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Core/Ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {
class Rigidbody;
}

namespace LoomLib {

// Walks its object along waypoints at a constant speed, each frame (or each physics step through
// the 3D body on the same object), and stops, loops or turns back at the end.
class MoveAlongPositionsController : public Engine::Behaviour {
public:
    enum class kLoopMode : std::int32_t { None = 0, Loop = 1, Reverse = 2 };

    void SetPositions(std::vector<Engine::Vector3> positions);
    void Play();
    void Stop();
    void Pause();
    void Resume();
    void Restart();
    void Reset();
    void SetSpeed(float speed) { Speed = speed; }
    float GetSpeed() const { return Speed; }
    // The current position followed by the waypoints still ahead.
    std::vector<Engine::Vector3> GetRestPositions() const;
    Engine::Vector3 ReachPoint() const;
    int CurrentTargetPositionIndex() const { return _mCurrentTargetPositionIndex; }
    Engine::Vector3 Velocity() const;
    bool IsPlaying() const { return _mIsPlaying; }
    void AdjustFoward(Engine::Vector3 targetPos);

    std::function<void()> DelegateOnReached;
    // The new direction: true = toward higher indices.
    std::function<void(bool)> DelegateOnReverse;

    // Settings.
    bool _UseWorld = true;
    bool _UseBody = false;
    float Speed = 5.0f;
    bool NeedForward = false;
    kLoopMode _LoopMode = kLoopMode::None;
    float _SmoothForward = 0.5f;
    Engine::Vector3 _ForwardUpwards = Engine::Vector3::Up();
    bool _IgnoreY = false;
    bool _ReverseStart = false;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void MoveStep(float step);
    Engine::Vector3 CurrentPosition() const;
    void SetPosition(Engine::Vector3 p);
    float LegTime(Engine::Vector3 from, Engine::Vector3 to) const;

    float _mElapsedMoveTime = 0.0f;
    float _mTotalMoveTime = 0.0f;
    std::vector<Engine::Vector3> _mTargetPositions;
    Engine::Vector3 _mFromPosition;
    bool _mIsPlaying = false;
    int _mCurrentTargetPositionIndex = 0;
    bool _mIsDirectionPlus = true;
    Engine::Ref<Engine::Rigidbody> _mBody;
};

} // namespace LoomLib

template <> struct Engine::EnumTraits<LoomLib::MoveAlongPositionsController::kLoopMode> {
    static constexpr std::array<EnumEntry, 3> Entries{{{0, "None"}, {1, "Loop"}, {2, "Reverse"}}};
};
