/*
 * Switches scenery objects on and off as the location observable emits, through a subscription
 * made in Awake that ends with this component.
 */
#include "App/Game/View/LocationView.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::LocationView);

namespace App::Game::View {

void LocationView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_objects", _objects);
}

void LocationView::Awake() {
    if (_objects.empty()) return;
    Core::Manager::PlayingDataManager::I()
        .ObservableLocation()
        .Subscribe([this](const Const::kLocationType& location) {
            // Everything goes off before one goes on, so an object listed in two slots still ends
            // up shown. The wrap keeps the index in range: with 2 objects, location 3 shows index
            // 1.
            for (auto& object : _objects)
                if (auto* o = object.Get()) o->SetActive(false);
            auto& shown = _objects[static_cast<std::size_t>(location) % _objects.size()];
            if (auto* o = shown.Get()) o->SetActive(true);
        })
        .AddTo(this);
}

} // namespace App::Game::View
