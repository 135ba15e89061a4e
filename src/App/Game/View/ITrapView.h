#pragma once

#include "App/Game/Const/InGameEnums.h"
#include "Engine/Math/Vector3.h"

namespace App::Game::View {

class ITrapView {
public:
    virtual ~ITrapView() = default;
    // A touch kills rather than hurts.
    virtual bool NeedDead() const = 0;
    virtual Const::kDeadType DeadType() const = 0;
    virtual void Execute(Engine::Vector3 point) = 0;
};

} // namespace App::Game::View
