/*
 * Lets a caller ask an item for its kind and execute it at a given point.
 */
#pragma once

#include "App/Game/Const/InGameEnums.h"
#include "Engine/Math/Vector3.h"

namespace App::Game::View {

class IItemView {
public:
    virtual ~IItemView() = default;
    virtual Const::kItemType ItemType() const = 0;
    virtual void Execute(Engine::Vector3 point) = 0;
};

} // namespace App::Game::View
