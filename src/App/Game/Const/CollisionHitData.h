#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Scene/SceneObject.h"

#include <string_view>

namespace App::Game::Const {

// One contact of the player. The objects are handles: a late subscriber sees a destroyed one as
// empty instead of touching freed memory.
struct CollisionHitData {
    // The player's own object in the contact.
    Engine::Ref<Engine::SceneObject> SelfObject;
    Engine::Ref<Engine::SceneObject> HitObject;
    // World point of the contact, z = 0.
    Engine::Vector3 HitPoint;
    // Unit vector from the player towards the other object; zero when they coincide.
    Engine::Vector3 Direction;

    // False when the object is gone.
    bool CompareSelfTag(std::string_view tag) const { return SelfObject && SelfObject->CompareTag(tag); }
    bool CompareHitTag(std::string_view tag) const { return HitObject && HitObject->CompareTag(tag); }
};

} // namespace App::Game::Const
