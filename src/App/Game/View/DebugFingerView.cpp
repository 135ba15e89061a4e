/*
 * Places a marker under the finger while the session wants it. The subscription from Awake keeps
 * the wanted flag that Touch checks before it shows and moves the marker.
 */
#include "App/Game/View/DebugFingerView.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rx/Disposable.h"
#include "Engine/Scene/SceneObject.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::DebugFingerView);

namespace App::Game::View {

void DebugFingerView::Awake() {
    Core::Manager::PlayingDataManager::I()
        .ObservableNeedShowFinger()
        .Subscribe([this](const bool& need) {
            _need = need;
            // Turning the setting off hides the marker at once; turning it on shows nothing until
            // the next Touch.
            if (!need) Hide();
        })
        .AddTo(this);
}

void DebugFingerView::Start() {
    Hide();
}

void DebugFingerView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_camera", _camera);
}

void DebugFingerView::Touch(Engine::Vector3 touchPosition) {
    if (!_need) return;
    Show();
    // Without a camera the marker is shown but stays where it was.
    if (!_camera) return;
    // A depth of minus the camera's z lands on z = 0 for a camera looking along +z.
    const float depth = -_camera->GetTransform()->Position().z;
    // A camera at z = -10 gives a depth of 10.
    GetTransform()->SetPosition(_camera->ScreenToWorldPoint({touchPosition.x, touchPosition.y, depth}));
}

void DebugFingerView::Show() {
    GetSceneObject()->SetActive(true);
}

void DebugFingerView::Hide() {
    GetSceneObject()->SetActive(false);
}

} // namespace App::Game::View
