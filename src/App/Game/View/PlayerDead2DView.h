#pragma once

#include "App/Core/Const/Define.h"
#include "App/Game/View/IPlayerDeadView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <optional>
#include <vector>

namespace Engine {
class Collider2D;
}

namespace App::Game::View {

class PlayerFaceView;

// The death of the player, shown once: the face of the way it died, the colliders that must stop
// colliding, and the death sound. Hurts short of death change the face only.
class PlayerDead2DView : public Engine::Behaviour, public IPlayerDeadView {
public:
    void Execute(Const::kDeadType deadType) override;
    void Damage(Const::kDeadType deadType) override;

    bool IsDead() const { return isDead; }

    // The face for a way of being hurt; empty when the None bit asks for no change. Drown wins
    // over Explosion, which wins over the rest.
    static std::optional<Const::kPlayerFace> FaceFor(Const::kDeadType deadType);

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    void ChangeFace(Const::kDeadType deadType);

    std::vector<Engine::Ref<Engine::Collider2D>> _needDisableColliders;
    Core::Const::Define::kSe _DeadSe = Core::Const::Define::kSe::BoyDead;
    Engine::Ref<PlayerFaceView> _faceView;
    bool isDead = false;
};

} // namespace App::Game::View
