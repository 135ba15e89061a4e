/*
 * Runs the title strip: Awake puts the settings panel into its closed state and wires the button,
 * and each click then flips the flag and applies it to the panel. The scene references arrive
 * through Fields, and those used here are tested first, so a strip with some left unset still
 * works.
 */
#include "App/Core/Controller/UITitleController.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "LoomLib/Service/BuildStatusService.h"

#include <string>

INKGUARD_REGISTER_COMPONENT(App::Core::Controller::UITitleController);

namespace App::Core::Controller {

void UITitleController::Awake() {
    // Forces the panel to match _mIsShowSettings, which starts false, whatever state the scene was
    // saved in.
    if (_mSettingsContainerObject) _mSettingsContainerObject->SetActive(false);
    if (LoomLib::Service::BuildStatusService::IsForMovieBuild())
        for (auto& object : _mNeedHideObjectsInDev)
            if (object) object->SetActive(false);
    // AddTo(this) ties the subscription to this component, which the lambda captures by pointer.
    if (_btnSettings) _btnSettings->OnClick().Subscribe([this] { OnClickSettings(); }).AddTo(this);
}

void UITitleController::Show() {
    GetSceneObject()->SetActive(true);
}

void UITitleController::Hide() {
    GetSceneObject()->SetActive(false);
}

void UITitleController::SetStageNo(std::int32_t stageNo) {
    if (_stageNoText) _stageNoText->SetText("LEVEL " + std::to_string(stageNo));
}

void UITitleController::OnClickSettings() {
    // The flag flips even when no panel is set, so IsShowSettings still follows the clicks.
    _mIsShowSettings = !_mIsShowSettings;
    if (_mSettingsContainerObject) _mSettingsContainerObject->SetActive(_mIsShowSettings);
}

void UITitleController::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_mSettingsContainerObject", _mSettingsContainerObject);
    visitor.Field("_stageNoText", _stageNoText);
    visitor.Field("_mNeedHideObjectsInDev", _mNeedHideObjectsInDev);
    visitor.Field("_btnSettings", _btnSettings);
}

} // namespace App::Core::Controller
