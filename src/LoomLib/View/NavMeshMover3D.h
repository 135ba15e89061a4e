#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "LoomLib/View/IMover3D.h"

namespace Engine::AI {
class NavMeshAgent;
}

namespace LoomLib::View {

// Sends the navigation agent on its object after a target, each frame, on the object's own height.
class NavMeshMover3D : public Engine::Behaviour, public IMover3D {
public:
    struct Fix {
        bool X = false;
        bool Y = false;
        bool Z = false;
        void Fields(Engine::FieldVisitor& visitor);
    };

    void SetTarget(Engine::Transform* target) override { _targetTransform = target; }
    void Play() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    bool IsPlaying() const { return _isPlaying; }

    Fix _Fix;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void Update() override;

private:
    bool _isPlaying = false;
    Engine::Ref<Engine::AI::NavMeshAgent> _agent;
    Engine::Ref<Engine::Transform> _targetTransform;
};

} // namespace LoomLib::View
