/*
 * Swaps a renderer's shared material whenever the location observable emits, through a
 * subscription made once in Awake and tied to this component's lifetime.
 */
#include "App/Game/View/LocationChangeMaterialView.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Renderer.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::LocationChangeMaterialView);

namespace App::Game::View {

void LocationChangeMaterialView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_Renderer", _Renderer);
    visitor.Field("_Materials", _Materials);
}

void LocationChangeMaterialView::Awake() {
    // Without materials there is no subscription at all, since the callback's remainder by the
    // list size would divide by zero.
    if (_Materials.empty()) {
        Engine::Debug::LogError("LocationChangeMaterialView on " + Name() + ": _Materials is empty");
        return;
    }
    Core::Manager::PlayingDataManager::I()
        .ObservableLocation()
        .Subscribe([this](const Const::kLocationType& location) {
            // The renderer is looked up on each emission, and a missing one skips the change. The
            // remainder wraps numbers past the list: with 3 materials, location 4 uses index 1.
            if (auto* renderer = _Renderer.Get())
                renderer->SetSharedMaterial(
                    _Materials[static_cast<std::size_t>(location) % _Materials.size()]);
        })
        .AddTo(this);
}

} // namespace App::Game::View
