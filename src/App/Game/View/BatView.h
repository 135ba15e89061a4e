#pragma once

#include "App/Game/View/IEnemyView.h"
#include "App/Game/View/IStageObjectView.h"
#include "App/Game/View/ITrapView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class AudioSource;
class Rigidbody2D;
} // namespace Engine

namespace App::Core::Service {
class IRouteGenerator;
}

namespace LoomLib::View {
class BodyMover2D;
}

namespace App::Game::View {

// A bat that flies its route round and round once play starts. A bite kills; bumping into a line
// stuns it: it drops and is harmless from then on.
class BatView : public Engine::Behaviour, public IEnemyView, public ITrapView, public IStageObjectView {
public:
    Const::kEnemyType EnemyType() const override { return Const::kEnemyType::Bat; }
    bool NeedDead() const override { return true; }
    Const::kDeadType DeadType() const override { return Const::kDeadType::Blood; }
    void Execute(Engine::Vector3 point) override;
    void PlayStart() override;
    bool IsStunned() const { return _stunned; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

private:
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
    Engine::Ref<LoomLib::View::BodyMover2D> _mover;
    Engine::Ref<Core::Service::IRouteGenerator> _route;
    Engine::Ref<Engine::AudioSource> _flapSound;
    bool _stunned = false;
};

} // namespace App::Game::View
