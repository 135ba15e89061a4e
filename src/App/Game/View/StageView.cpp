/*
 * Answers questions about one stage by searching the objects beneath it. The player's start is
 * found once in Awake and kept, while leftover items are searched for on each call, so that answer
 * follows items as they go. Dispose ends it by removing the whole stage object.
 */
#include "App/Game/View/StageView.h"

#include "App/Game/View/IItemView.h"
#include "App/Game/View/PlayerPositionView.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::StageView);

namespace App::Game::View {

void StageView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_guideLineObject", _guideLineObject);
}

void StageView::Awake() {
    _playerPosition = GetComponentInChildren<PlayerPositionView>();
    if (!_playerPosition)
        Engine::Debug::LogError("StageView: the stage " + Name() + " has no PlayerPositionView");
}

// Null until Awake has found the view, and also when the stage has none, so callers must check.
Engine::Transform* StageView::GetPlayerPositionTransform() const {
    auto* position = _playerPosition.Get();
    return position ? position->GetTransform() : nullptr;
}

bool StageView::CheckExistItem() const {
    // An item just taken goes at the end of the frame; it no longer counts.
    for (auto* item : GetSceneObject()->GetComponentsInChildren<IItemView>())
        if (auto* component = dynamic_cast<Engine::Component*>(item);
            component && !component->IsBeingDestroyed())
            return true;
    return false;
}

void StageView::Dispose() {
    // A repeated call does nothing once destruction is under way.
    if (IsBeingDestroyed()) return;
    if (Engine::SceneObject* stage = GetSceneObject()) Engine::Object::Destroy(stage);
}

} // namespace App::Game::View
