#pragma once

#include "App/Game/View/IStageView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace App::Game::View {

class PlayerPositionView;

// The root of a stage template: where the player starts, whether an item is left, and the stage's
// removal. Touches and play start need nothing of the stage itself.
class StageView : public Engine::Behaviour, public IStageView {
public:
    Engine::Transform* GetTransform() const override { return Component::GetTransform(); }
    Engine::Transform* GetPlayerPositionTransform() const override;
    bool CheckExistItem() const override;
    void PlayStart() override {}
    void TouchStart(Engine::Vector3) override {}
    void TouchMove(Engine::Vector3) override {}
    void TouchEnd(Engine::Vector3) override {}
    // Removes the stage object with everything under it.
    void Dispose() override;

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<PlayerPositionView> _playerPosition;
    // Set on templates for the stage editor; the game does not use it.
    Engine::Ref<Engine::SceneObject> _guideLineObject;
};

} // namespace App::Game::View
