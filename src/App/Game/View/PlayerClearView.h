#pragma once

#include "App/Game/View/IPlayerClearView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace App::Game::View {

class PlayerFaceView;

// The clear face, and the eating face when food is taken.
class PlayerClearView : public Engine::Behaviour, public IPlayerClearView {
public:
    void Execute() override;
    void GetItem(Const::kItemType itemType) override;

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<PlayerFaceView> _faceView;
};

} // namespace App::Game::View
