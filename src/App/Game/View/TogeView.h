#pragma once

#include "App/Game/View/IStageObjectView.h"
#include "App/Game/View/ITrapView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Rigidbody2D;
}

namespace App::Game::View {

// Spikes: a lethal trap that draws blood. Held in place until play starts.
class TogeView : public Engine::Behaviour, public ITrapView, public IStageObjectView {
public:
    bool NeedDead() const override { return true; }
    Const::kDeadType DeadType() const override { return Const::kDeadType::Blood; }
    // The stab sound.
    void Execute(Engine::Vector3 point) override;
    // The body becomes dynamic.
    void PlayStart() override;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
};

} // namespace App::Game::View
