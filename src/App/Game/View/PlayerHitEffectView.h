#pragma once

#include "App/Game/View/IPlayerHitEffectView.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {
class Template;
}

namespace App::Game::View {

// Particles where a trap struck the player, one set per way of being hurt.
class PlayerHitEffectView : public Engine::Behaviour, public IPlayerHitEffectView {
public:
    // Clash, then Blood, then Explosion: each set whose flag is in deadType, all at contactPoint.
    void Execute(Engine::SceneObject* hitObj, Engine::Vector3 contactPoint,
                 Const::kDeadType deadType) override;

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    void Show(const std::vector<std::shared_ptr<Engine::Template>>& templates, Engine::Vector3 point);

    std::vector<std::shared_ptr<Engine::Template>> _ClashParticleTemplates;
    std::vector<std::shared_ptr<Engine::Template>> _ExplosionParticleTemplates;
    std::vector<std::shared_ptr<Engine::Template>> _BloodParticleTemplates;
};

} // namespace App::Game::View
