#pragma once

#include "App/Game/View/IEnemyView.h"
#include "App/Game/View/IStageObjectView.h"
#include "App/Game/View/ITrapView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Animation;
class AudioSource;
class Rigidbody2D;
} // namespace Engine

namespace App::Core::Service {
class IRouteGenerator;
}

namespace LoomLib::View {
class BodyAddForceMover2D;
}

namespace App::Game::View {

// A hit man who walks his route once play starts, pushed along by a velocity-tracking force, so a
// line in his way stops him. His knife kills.
class HitManView : public Engine::Behaviour, public IEnemyView, public ITrapView, public IStageObjectView {
public:
    Const::kEnemyType EnemyType() const override { return Const::kEnemyType::HitMan; }
    bool NeedDead() const override { return true; }
    Const::kDeadType DeadType() const override { return Const::kDeadType::Blood; }
    void Execute(Engine::Vector3 point) override;
    void PlayStart() override;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
    Engine::Ref<LoomLib::View::BodyAddForceMover2D> _mover;
    Engine::Ref<Core::Service::IRouteGenerator> _route;
    Engine::Ref<Engine::Animation> _walk;
    Engine::Ref<Engine::AudioSource> _stepSound;
};

} // namespace App::Game::View
