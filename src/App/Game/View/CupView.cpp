/*
 * Sets the cup's mass from a list whenever the cup weight type changes, through a subscription
 * made in Awake.
 */
#include "App/Game/View/CupView.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/Rigidbody2D.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::CupView);

namespace App::Game::View {

void CupView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_MassList", _MassList);
    visitor.Field("_rigidbody", _rigidbody);
}

void CupView::Awake() {
    if (_MassList.empty()) {
        Engine::Debug::LogError("CupView on " + Name() + ": _MassList is empty");
        // Without masses there is no subscription, so the modulo below cannot divide by zero.
        return;
    }
    Core::Manager::PlayingDataManager::I()
        .ObservableCupWeightType()
        .Subscribe([this](const Const::kCupWeightType& type) {
            auto* body = _rigidbody.Get();
            if (!body) return;
            // The modulo keeps the index inside the list: with three masses, type 4 takes entry 1.
            body->SetMass(_MassList[static_cast<std::size_t>(type) % _MassList.size()]);
        })
        .AddTo(this);
}

} // namespace App::Game::View
