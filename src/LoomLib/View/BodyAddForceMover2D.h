#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rx/Subject.h"
#include "LoomLib/View/IMover2D.h"

namespace Engine {
class Rigidbody2D;
class Transform;
} // namespace Engine

namespace LoomLib::View {

// Steers the 2D body on its object toward each waypoint in turn with a velocity-tracking force, so
// that whatever is in the way holds it up; it brakes and reports once past the last waypoint.
class BodyAddForceMover2D : public Engine::Behaviour, public IMover2D {
public:
    struct Fix {
        bool X = false;
        bool Y = false;
        void Fields(Engine::FieldVisitor& visitor);
    };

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
    // The next index, or 0 with overFlow true past the end.
    int NextIndex(bool& overFlow) const;
    int CurrentTargetPositionIndex() const { return _curTargetPositionIndex; }
    bool IsPlaying() const { return _isPlaying; }

    bool _UseWorld = true;
    float _TargetVelocity = 8.0f;
    bool _NeedForward = false;
    Engine::Ref<Engine::Transform> _bodyTransform;
    float _SmoothForward = 0.5f;
    Engine::Vector3 _ForwardUpwards = Engine::Vector3::Up();
    bool _ReverseStart = false;
    Fix _Fix;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void FixedUpdate() override;

private:
    Engine::Vector2 CurrentPosition() const;

    Engine::Rx::Subject<Engine::Rx::Unit> _onReachedSubject;
    std::vector<Engine::Vector2> _targetPositions;
    Engine::Vector2 _fromPosition;
    bool _isPlaying = false;
    int _curTargetPositionIndex = 0;
    Engine::Ref<Engine::Rigidbody2D> _body;
};

} // namespace LoomLib::View
