/*
 * Passes each camera scale of the running game on to the field of view adjuster, and shakes the
 * camera's own transform on request.
 */
#include "App/Game/View/GameCameraView.h"

#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "LoomLib/CameraAdjustFieldOfView.h"
#include "LoomLib/Helper/ShakeHelper.h"

INKGUARD_REGISTER_COMPONENT(App::Game::View::GameCameraView);

namespace App::Game::View {

void GameCameraView::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_fovAdjuster", _fovAdjuster);
}

void GameCameraView::Start() {
    Core::Manager::PlayingDataManager::I()
        .ObservableCameraScale()
        .Subscribe([this](const float& scale) {
            // The reference is resolved at every change; while it is unset, the new scale is
            // dropped.
            if (auto* adjuster = _fovAdjuster.Get()) adjuster->SetOrthographicScale(scale);
        })
        .AddTo(this);
}

void GameCameraView::Shake(float strong) {
    LoomLib::Helper::ShakeHelper::Execute(GetTransform(), strong, nullptr);
}

} // namespace App::Game::View
