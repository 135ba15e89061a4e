#pragma once

#include "App/Game/Const/CollisionHitData.h"
#include "App/Game/View/IPlayerHitDetectView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rx/Subject.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Collider2D;
class Rigidbody2D;
struct Collision2D;
} // namespace Engine

namespace App::Game::View {

// Reports what touches the player: collision enters and trigger enters on `_onHit`, trigger exits on
// `_onExit`, all seen on the object that carries the player's rigid body.
class PlayerHitDetect2DView : public Engine::Behaviour, public IPlayerHitDetectView {
public:
    Engine::Rx::Observable<Const::CollisionHitData> ObservableOnHit() const override {
        return _onHit.AsObservable();
    }
    Engine::Rx::Observable<Const::CollisionHitData> ObservableOnExit() const override {
        return _onExit.AsObservable();
    }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Const::CollisionHitData FromCollision(const Engine::Collision2D& collision) const;
    Const::CollisionHitData FromTrigger(Engine::Collider2D* other) const;
    Engine::Vector3 DirectionTo(const Engine::SceneObject* hitObject) const;

    Engine::Rx::Subject<Const::CollisionHitData> _onHit;
    Engine::Rx::Subject<Const::CollisionHitData> _onExit;
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
};

} // namespace App::Game::View
