#pragma once

#include "Engine/Core/IDisposable.h"
#include "Engine/Rx/Observable.h"
#include "Engine/Rx/Unit.h"

namespace Engine {
class Transform;
}

namespace App::Game::Presenter {

class IPlayerPresenter : public Engine::IDisposable {
public:
    // One signal when the player dies.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> ObservableOnDead() const = 0;
    // One signal per item taken.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> ObservableOnGetItem() const = 0;
    virtual Engine::Transform* GetBodyTransform() const = 0;
    // The stage holds an item the player still lacks.
    virtual void LossItem() = 0;
    // The first line has at least two points.
    virtual void DrawStart() = 0;
    // Releases the player into the physics.
    virtual void PlayStart() = 0;
    virtual bool CheckDead() = 0;
    virtual void ForceDead() = 0;
    virtual void Clear() = 0;
};

} // namespace App::Game::Presenter
