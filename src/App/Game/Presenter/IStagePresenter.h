#pragma once

#include "Engine/Core/IDisposable.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <vector>

namespace App::Game::Presenter {

class IStagePresenter {
public:
    virtual ~IStagePresenter() = default;

    // Every T on the stage object and its active descendants, in hierarchy order. Not virtual (C++
    // has no virtual templates): it collects from GetTransform().
    template <class T> std::vector<T*> GetComponents() const {
        Engine::Transform* root = GetTransform();
        if (!root || !root->GetSceneObject()) return {};
        return root->GetSceneObject()->GetComponentsInChildren<T>();
    }

    // Where the player is placed.
    virtual Engine::Transform* GetPlayerPositionTransform() const = 0;
    // The presenter itself as a disposable.
    virtual Engine::IDisposable& GetDisposable() = 0;
    // The stage object's transform.
    virtual Engine::Transform* GetTransform() const = 0;
    // The stage contains an item.
    virtual bool CheckExistItem() const = 0;
    virtual void PlayStart() = 0;
    // Touches in screen pixels, forwarded to the stage view.
    virtual void TouchStart(Engine::Vector3 touchPosition) = 0;
    virtual void TouchMove(Engine::Vector3 touchPosition) = 0;
    virtual void TouchEnd(Engine::Vector3 touchPosition) = 0;
};

} // namespace App::Game::Presenter
