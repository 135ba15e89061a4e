/*
 * Shows and hides the finger by switching its scene object on or off. Awake ends hidden, so a Show
 * made before it is undone.
 */
#include "App/Game/View/TutorialFingerView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::TutorialFingerView);

namespace App::Game::View {

void TutorialFingerView::Awake() {
    Hide();
}

void TutorialFingerView::Show() {
    GetSceneObject()->SetActive(true);
}

void TutorialFingerView::Hide() {
    GetSceneObject()->SetActive(false);
}

} // namespace App::Game::View
