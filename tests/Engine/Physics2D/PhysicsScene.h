/*
 * Builds small physics scenes and records the contacts that follow. A test makes objects with the
 * builders, adds a ContactRecorder to those it watches, runs the simulation and then reads the
 * recorder's log and stored collisions, or reacts during the callback through its hook.
 */
#pragma once

#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

#include <functional>
#include <string>
#include <vector>

namespace Tests {

// Small builders for physics scenes: everything at z = 0, angles in degrees.
inline Engine::SceneObject* MakeStaticBox(const std::string& name, Engine::Vector2 position,
                                          Engine::Vector2 size) {
    // Static because it gets no Rigidbody2D. The position is the box's centre: size {20, 1} at the
    // origin puts the top at y = 0.5.
    auto* o = Engine::SceneObject::Create(name);
    o->GetTransform()->SetPosition(position);
    o->AddComponent<Engine::BoxCollider2D>()->SetSize(size);
    return o;
}

// The object is placed before its body and collider are added, so both start out at the given
// position.
inline Engine::SceneObject* MakeBall(const std::string& name, Engine::Vector2 position, float radius = 0.5f,
                                     Engine::RigidbodyType2D type = Engine::RigidbodyType2D::Dynamic) {
    auto* o = Engine::SceneObject::Create(name);
    o->GetTransform()->SetPosition(position);
    o->AddComponent<Engine::Rigidbody2D>()->SetBodyType(type);
    o->AddComponent<Engine::CircleCollider2D>()->SetRadius(radius);
    return o;
}

// Unlike MakeStaticBox this adds a Rigidbody2D whatever the type.
inline Engine::SceneObject* MakeBox(const std::string& name, Engine::Vector2 position, Engine::Vector2 size,
                                    Engine::RigidbodyType2D type = Engine::RigidbodyType2D::Dynamic) {
    auto* o = Engine::SceneObject::Create(name);
    o->GetTransform()->SetPosition(position);
    o->AddComponent<Engine::Rigidbody2D>()->SetBodyType(type);
    o->AddComponent<Engine::BoxCollider2D>()->SetSize(size);
    return o;
}

// Writes every contact callback it receives as "Hook:<other object>" and keeps the collisions.
class ContactRecorder : public Engine::Behaviour {
public:
    // Shared by all four hooks in order of arrival and not cleared here, so comparing the whole
    // list also catches repeated callbacks.
    std::vector<std::string> log;
    // Copies that outlast the callback, though the pointers inside them are good just as long as
    // their objects live.
    std::vector<Engine::Collision2D> enters;
    std::function<void(const Engine::Collision2D&)> onEnter;

    void OnCollisionEnter2D(const Engine::Collision2D& c) override {
        log.push_back("CollisionEnter:" + c.sceneObject->Name());
        enters.push_back(c);
        // Runs last, so a hook that destroys objects finds the contact already recorded and
        // nothing here touches it afterwards. Calling an empty std::function would throw, hence
        // the test.
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit2D(const Engine::Collision2D& c) override {
        log.push_back("CollisionExit:" + c.sceneObject->Name());
    }
    void OnTriggerEnter2D(Engine::Collider2D* other) override {
        log.push_back("TriggerEnter:" + other->Name());
    }
    void OnTriggerExit2D(Engine::Collider2D* other) override {
        log.push_back("TriggerExit:" + other->Name());
    }
};

} // namespace Tests
