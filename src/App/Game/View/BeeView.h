#pragma once

#include "App/Game/View/IEnemyView.h"
#include "App/Game/View/IStageObjectView.h"
#include "App/Game/View/ITrapView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class RaycastBatch2D;
class Rigidbody2D;
class Transform;
} // namespace Engine

namespace App::Game::View {

// One bee of a swarm: it waits in its hive until play starts, then keeps pushing toward the Boy
// with a velocity-tracking force. Lines and walls hold it up; when one stands between it and the
// Boy it looks for the nearest open way round. A sting kills.
class BeeView : public Engine::Behaviour, public IEnemyView, public ITrapView, public IStageObjectView {
public:
    Const::kEnemyType EnemyType() const override { return Const::kEnemyType::Bee; }
    bool NeedDead() const override { return true; }
    Const::kDeadType DeadType() const override { return Const::kDeadType::Clash; }
    // The sting sound.
    void Execute(Engine::Vector3 point) override;
    void PlayStart() override;

    bool IsReleased() const { return _released; }
    // Where the bee is heading this step (the Boy, or a way round what blocks it).
    Engine::Vector2 Heading() const { return _heading; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    bool Clear(const Engine::RaycastBatch2D& batch, Engine::Vector2 from, Engine::Vector2 dir,
               float length) const;

    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
    // Drawn facing +x; turned to face the way the bee flies.
    Engine::Ref<Engine::Transform> _art;
    // Wanted speed, and how hard the bee tracks it (per second).
    float _Speed = 3.0f;
    float _Gain = 6.0f;
    // Which way the bee tries first round an obstacle: 1 counter-clockwise, -1 clockwise.
    float _Side = 1.0f;
    float _Radius = 0.12f;
    // Seconds after play start before this bee leaves the hive.
    float _Delay = 0.0f;

    bool _released = false;
    float _sinceRelease = 0.0f;
    Engine::Vector2 _heading;
    // Which way the art faces once the bee has flown clearly left (-1) or right (1).
    int _facing = 0;
    Engine::Ref<Engine::Transform> _boy;
};

} // namespace App::Game::View
