/*
 * Applies two running-game settings to the player: friction picks the rigid body's shared
 * material, and scale resizes the parent transform. Awake makes one subscription for each, both
 * bound to this component's lifetime. After that the callbacks do all the work.
 */
#include "App/Game/View/PlayerBodyView.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/PhysicsMaterial2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/Transform.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::PlayerBodyView);

namespace App::Game::View {

using Core::Manager::PlayingDataManager;

void PlayerBodyView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_rigidbody", _rigidbody);
    visitor.Field("_PhysicsMaterialList", _PhysicsMaterialList);
}

void PlayerBodyView::Awake() {
    auto& playing = PlayingDataManager::I();
    // An empty list costs only the friction subscription, which would otherwise take a remainder
    // by zero; the scale subscription below is made either way.
    if (_PhysicsMaterialList.empty()) {
        Engine::Debug::LogError("PlayerBodyView on " + Name() + ": _PhysicsMaterialList is empty");
    } else {
        playing.ObservableFriction()
            .Subscribe([this](const Const::kFrictionType&) {
                auto* body = _rigidbody.Get();
                if (!body) return;
                // The type is read from the manager rather than from the emitted value. It wraps:
                // with 2 materials, type 3 uses index 1.
                auto index = static_cast<std::size_t>(PlayingDataManager::I().FrictionType());
                body->SetSharedMaterial(_PhysicsMaterialList[index % _PhysicsMaterialList.size()]);
            })
            .AddTo(this);
    }
    playing.ObservablePlayerScale()
        .Subscribe([this](const float& scale) {
            // The scale goes on the parent, so siblings under it grow too; without a parent
            // nothing is resized.
            if (Engine::Transform* parent = GetTransform()->Parent())
                parent->SetLocalScale({scale, scale, scale});
        })
        .AddTo(this);
}

} // namespace App::Game::View
