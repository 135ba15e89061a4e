/*
 * Shows and hides the loading modal by switching the canvas's object on or off together with its
 * animation. Unset references are skipped.
 */
#include "App/Core/UILoadingModalController.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rendering/Animation.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"

INKGUARD_REGISTER_COMPONENT(App::Core::UILoadingModalController);

namespace App::Core {

void UILoadingModalController::Show() {
    if (_canvas) _canvas->GetSceneObject()->SetActive(true);
    if (_animation) {
        // Rewound first, so a repeated Show starts the animation from its beginning.
        _animation->Rewind();
        _animation->Play();
    }
}

void UILoadingModalController::Hide() {
    // Reverses the order of Show: the animation stops before the object is switched off.
    if (_animation) _animation->Stop();
    if (_canvas) _canvas->GetSceneObject()->SetActive(false);
}

void UILoadingModalController::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_canvas", _canvas);
    visitor.Field("_image", _image);
    visitor.Field("_animation", _animation);
}

} // namespace App::Core
