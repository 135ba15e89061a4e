#pragma once

#include "App/Game/View/IPlayerIdleView.h"
#include "Engine/Behaviour.h"
#include "Engine/Ref.h"

namespace App::Game::View {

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
