#pragma once

#include "Engine/Core/IDisposable.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <vector>

namespace App::Game::View {

// The stage template's root view; Dispose removes the stage.
class IStageView : public Engine::IDisposable {
public:
    // The stage root's transform.
    virtual Engine::Transform* GetTransform() const = 0;
    virtual Engine::Transform* GetPlayerPositionTransform() const = 0;

    // Every T on the stage root and its active descendants, in hierarchy order. Not virtual (C++ has
    // no virtual templates): it collects from GetTransform().
    template <class T> std::vector<T*> GetComponentsInChildren() const {
        Engine::Transform* root = GetTransform();
        if (!root || !root->GetSceneObject()) return {};
        return root->GetSceneObject()->GetComponentsInChildren<T>();
    }

    virtual bool CheckExistItem() const = 0;
    virtual void PlayStart() = 0;
    // Touches in screen pixels.
    virtual void TouchStart(Engine::Vector3 touchPosition) = 0;
    virtual void TouchMove(Engine::Vector3 touchPosition) = 0;
    virtual void TouchEnd(Engine::Vector3 touchPosition) = 0;
};

} // namespace App::Game::View
