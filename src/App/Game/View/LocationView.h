#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <vector>

namespace App::Game::View {

// Shows the scenery of the current location: one object per location type, by its number.
class LocationView : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    std::vector<Engine::Ref<Engine::SceneObject>> _objects;
};

} // namespace App::Game::View
