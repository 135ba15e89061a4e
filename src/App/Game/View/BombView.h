#pragma once

#include "App/Game/View/IStageObjectView.h"
#include "App/Game/View/ITrapView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <vector>

namespace Engine {
class ParticleSystem;
class Rigidbody2D;
} // namespace Engine

namespace App::Game::View {

// A bomb: kills by explosion. Held in place until play starts; on contact it bursts where it was
// touched and its body disappears.
class BombView : public Engine::Behaviour, public ITrapView, public IStageObjectView {
public:
    bool NeedDead() const override { return true; }
    Const::kDeadType DeadType() const override { return Const::kDeadType::Explosion; }
    // The explosion sound, every particle effect moved to the point and played, the body hidden.
    void Execute(Engine::Vector3 point) override;
    // The body becomes dynamic.
    void PlayStart() override;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particles;
    Engine::Ref<Engine::SceneObject> _bodyObject;
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
};

} // namespace App::Game::View
