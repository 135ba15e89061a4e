#pragma once

#include "App/Game/Const/InGameEnums.h"

namespace App::Game::View {

// An attacker of a stage, by kind.
class IEnemyView {
public:
    virtual ~IEnemyView() = default;
    virtual Const::kEnemyType EnemyType() const = 0;
};

} // namespace App::Game::View
