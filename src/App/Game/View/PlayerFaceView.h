#pragma once

#include "App/Game/Const/InGameEnums.h"
#include "App/Game/View/IPlayerFaceView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <vector>

namespace App::Game::View {

// Shows one face object at a time and restarts its animation shortly after each change. The eating
// face stays through the clear.
class PlayerFaceView : public Engine::Behaviour, public IPlayerFaceView {
public:
    void SetType(Const::kPlayerFace face) override;
    Const::kPlayerFace CurFaceType() const { return _curFaceType; }

    // The delay before the face's animation starts again.
    static constexpr float RestartDelay = 0.1f;

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    // One object per face, by its number.
    std::vector<Engine::Ref<Engine::SceneObject>> _faceObjects;
    Const::kPlayerFace _curFaceType = Const::kPlayerFace::Idle;
};

} // namespace App::Game::View
