/*
 * Declares the settings, the route and the progress of a timed waypoint walk. The public fields
 * with a leading underscore are the ones Fields passes on by name, while the private ones are
 * runtime state filled by Awake, SetPositions and Reset. The loop mode's value names are listed
 * after the class.
 */
#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/EnumTraits.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rx/Subject.h"
#include "LoomLib/View/IMover2D.h"

#include <array>
#include <cstdint>
#include <functional>

namespace Engine {
class Rigidbody2D;
class Transform;
} // namespace Engine

namespace LoomLib::View {

// Moves the 2D body on its object along waypoints at a constant speed in the physics step, and
// stops, loops or turns back at the end.
class BodyMover2D : public Engine::Behaviour, public IMover2D {
public:
    // The numbers and names are repeated in the EnumTraits entries below, so a change here needs
    // the same change there.
    enum class kLoopMode : std::int32_t { None = 0, Loop = 1, Reverse = 2 };
    struct Fix {
        bool X = false;
        bool Y = false;
        void Fields(Engine::FieldVisitor& visitor);
    };

    // In Loop mode the walk itself has no end, so a value then comes only from a Reset that finds
    // no waypoint away from the object.
    Engine::Rx::Observable<Engine::Rx::Unit> ObservableOnReached() const override {
        return _onReachedSubject.AsObservable();
    }
    void SetPositions(const std::vector<Engine::Vector2>& positions) override;
    void RecalculatePositionIndex() override;
    void Play() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Restart() override;
    void Reset();
    // The leg under way keeps its duration; the new speed counts from the next time a leg is
    // computed.
    void SetSpeed(float speed) { _Speed = speed; }
    float GetSpeed() const { return _Speed; }
    int CurrentTargetPositionIndex() const { return _curTargetPositionIndex; }
    bool IsPlaying() const { return _isPlaying; }

    // The new direction: true = toward higher indices.
    std::function<void(bool)> DelegateOnReverse;

    // Chooses whether waypoints are read as world positions or as positions in the parent's space.
    bool _UseWorld = true;
    float _Speed = 5.0f;
    bool _NeedForward = false;
    Engine::Ref<Engine::Transform> _bodyTransform;
    kLoopMode _LoopMode = kLoopMode::None;
    float _SmoothForward = 0.5f;
    Engine::Vector3 _ForwardUpwards = Engine::Vector3::Up();
    bool _ReverseStart = false;
    Fix _Fix;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void FixedUpdate() override;

private:
    Engine::Vector2 CurrentPosition() const;
    void MoveTo(Engine::Vector2 p);
    void Face(Engine::Vector2 p);
    float LegTime(Engine::Vector2 from, Engine::Vector2 to) const;

    Engine::Rx::Subject<Engine::Rx::Unit> _onReachedSubject;
    float _elapsedMoveTime = 0.0f;
    float _totalMoveTime = 0.0f;
    std::vector<Engine::Vector2> _targetPositions;
    // Start of the current leg, which may lie between two waypoints after distance was carried
    // over.
    Engine::Vector2 _fromPosition;
    bool _isPlaying = false;
    // The waypoint being approached, not the last one passed.
    int _curTargetPositionIndex = 0;
    bool _isDirectionPlus = true;
    Engine::Ref<Engine::Rigidbody2D> _body;
};

} // namespace LoomLib::View

template <> struct Engine::EnumTraits<LoomLib::View::BodyMover2D::kLoopMode> {
    static constexpr std::array<EnumEntry, 3> Entries{{{0, "None"}, {1, "Loop"}, {2, "Reverse"}}};
};
