#pragma once

#include "App/Core/Const/Define.h"
#include "App/Game/View/IItemView.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {
class Template;
}

namespace App::Game::View {

// Something the player can take: a sound and particles where it was taken, then it is gone.
class ItemSimpleView : public Engine::Behaviour, public IItemView {
public:
    Const::kItemType ItemType() const override { return _ItemType; }
    // The particles are made under the topmost object, so they outlive the item.
    void Execute(Engine::Vector3 point) override;

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    Const::kItemType _ItemType = Const::kItemType::Food;
    std::vector<std::shared_ptr<Engine::Template>> _ParticleTemplates;
    Core::Const::Define::kSe _Se = Core::Const::Define::kSe::Eat;
};

} // namespace App::Game::View
