#pragma once

#include "App/Game/View/ITrapView.h"
#include "Engine/Scene/Behaviour.h"

namespace App::Game::View {

// A hazard with no reaction of its own; whether it kills and how is set per template.
class TrapSimpleView : public Engine::Behaviour, public ITrapView {
public:
    bool NeedDead() const override { return _NeedDead; }
    Const::kDeadType DeadType() const override { return _DeadType; }
    void Execute(Engine::Vector3) override {}

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    bool _NeedDead = true;
    Const::kDeadType _DeadType = Const::kDeadType::None;
};

} // namespace App::Game::View
