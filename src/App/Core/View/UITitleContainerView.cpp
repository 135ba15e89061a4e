/*
 * Shows and hides its own scene object by switching it active or inactive; the component keeps no
 * state.
 */
#include "App/Core/View/UITitleContainerView.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(App::Core::View::UITitleContainerView);

namespace App::Core::View {

void UITitleContainerView::Show() {
    GetSceneObject()->SetActive(true);
}

void UITitleContainerView::Hide() {
    GetSceneObject()->SetActive(false);
}

} // namespace App::Core::View
