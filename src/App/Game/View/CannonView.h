#pragma once

#include "App/Game/View/IEnemyView.h"
#include "App/Game/View/IStageObjectView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>

namespace Engine {
class AudioSource;
class ParticleSystem;
class Template;
class Transform;
} // namespace Engine

namespace App::Game::View {

// A cannon that, once play starts, fires `_Count` balls at the Boy, `_Interval` seconds apart,
// each launched at `_Degree` above the horizontal with the speed that lands it on him.
class CannonView : public Engine::Behaviour, public IEnemyView, public IStageObjectView {
public:
    Const::kEnemyType EnemyType() const override { return Const::kEnemyType::Cannon; }
    void PlayStart() override;
    int Fired() const { return _fired; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;
    void FixedUpdate() override;

private:
    // Turns the barrel `_Degree` up toward the Boy's side.
    void Aim(const Engine::Transform* boy);
    void Fire();

    std::shared_ptr<Engine::Template> _BallTemplate;
    Engine::Ref<Engine::Transform> _muzzle;
    Engine::Ref<Engine::Transform> _barrel;
    Engine::Ref<Engine::AudioSource> _shotSound;
    Engine::Ref<Engine::ParticleSystem> _smoke;
    float _Degree = 30.0f;
    float _FirstDelay = 0.3f;
    float _Interval = 1.2f;
    int _Count = 3;

    bool _playing = false;
    float _clock = 0.0f;
    int _fired = 0;
};

} // namespace App::Game::View
