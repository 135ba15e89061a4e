/*
 * Declares the component that puts the player's face back to idle, or to hungry once an item is
 * lost.
 */
#pragma once

#include "App/Game/View/IPlayerIdleView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace App::Game::View {

// A forward declaration is enough here, as the header only names the type inside a Ref.
class PlayerFaceView;

// The idle and hungry faces.
class PlayerIdleView : public Engine::Behaviour, public IPlayerIdleView {
public:
    void Execute() override;
    void LossItem() override;

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<PlayerFaceView> _playerFaceView;
};

} // namespace App::Game::View
