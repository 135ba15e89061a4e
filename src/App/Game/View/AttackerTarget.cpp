/*
 * Looks for the player object by climbing to the root of the attacker's hierarchy and searching
 * down from there, so an object under a different root is not found.
 */
#include "App/Game/View/AttackerTarget.h"

#include "App/Game/Const/InspectorData.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"

namespace App::Game::View {

namespace {
// Depth first, parent before children; t must not be null. A tagged but inactive object is passed
// over, though its children are still searched.
Engine::Transform* FindTagged(Engine::Transform* t) {
    if (t->GetSceneObject()->CompareTag(Const::InspectorData::Tag::Player) &&
        t->GetSceneObject()->ActiveInHierarchy())
        return t;
    for (int i = 0; i < t->ChildCount(); ++i)
        if (auto* found = FindTagged(t->GetChild(i))) return found;
    return nullptr;
}
} // namespace

Engine::Transform* AttackerTarget::FindBoy(const Engine::Component& attacker) {
    auto* t = attacker.GetTransform();
    return t ? FindTagged(t->Root()) : nullptr;
}

} // namespace App::Game::View
