#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {
class Material;
class Renderer;
} // namespace Engine

namespace App::Game::View {

// Colours a renderer for the current location: one material per location type, by its number.
class LocationChangeMaterialView : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    Engine::Ref<Engine::Renderer> _Renderer;
    std::vector<std::shared_ptr<Engine::Material>> _Materials;
};

} // namespace App::Game::View
