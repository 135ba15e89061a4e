/*
 * Declares an overlay with two levels of visibility, the whole object and the retry button within
 * it, and a stream of retry clicks.
 */
#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Rx/Subject.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine::UI {
class Button;
}

namespace App::Game::View {

// The in-game overlay with the retry button. Starts hidden.
class UIOutGameView : public Engine::Behaviour {
public:
    // Hands out the observable and not the subject, so listeners can subscribe but cannot raise a
    // retry themselves.
    Engine::Rx::Observable<Engine::Rx::Unit> ObservableOnRetry() const {
        return _retrySubject.AsObservable();
    }
    void Show();
    void Hide();
    void ShowRetry();
    void HideRetry();

    void Awake() override;
    void Fields(Engine::FieldVisitor& visitor) override;

private:
    void SetRetryActive(bool active);

    Engine::Ref<Engine::UI::Button> _btnRetry;
    Engine::Rx::Subject<Engine::Rx::Unit> _retrySubject;
};

} // namespace App::Game::View
