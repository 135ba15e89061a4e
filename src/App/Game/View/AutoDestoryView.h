#pragma once

#include "Engine/Scene/Behaviour.h"

namespace App::Game::View {

// Removes its object a while after it first runs (particle bursts and other short-lived effects).
class AutoDestoryView : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;

private:
    float _LifeTime = 1.0f;
};

} // namespace App::Game::View
