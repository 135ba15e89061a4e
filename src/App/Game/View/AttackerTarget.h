#pragma once

namespace Engine {
class Component;
class Transform;
} // namespace Engine

namespace App::Game::View {

// Where attackers aim: the Boy (the object tagged "Player") in the stage that holds them.
class AttackerTarget {
public:
    // nullptr while the stage has no Boy.
    static Engine::Transform* FindBoy(const Engine::Component& attacker);
};

} // namespace App::Game::View
