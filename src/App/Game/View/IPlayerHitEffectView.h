/*
 * Plays the effect of a hit from the object that was hit, the contact point and the kind of death.
 */
#pragma once

#include "App/Game/Const/InGameEnums.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class SceneObject;
}

namespace App::Game::View {

class IPlayerHitEffectView {
public:
    virtual ~IPlayerHitEffectView() = default;
    virtual void Execute(Engine::SceneObject* hitObj, Engine::Vector3 contactPoint,
                         Const::kDeadType deadType) = 0;
};

} // namespace App::Game::View
