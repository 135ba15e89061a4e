/*
 * Shows the stored coin total: Awake writes it once and subscribes to the draw status, and each
 * status that arrives makes the component read the total again from UserDataHelper. The status
 * only chooses between counting and setting at once; the amount is not taken from it, so a new
 * total must be stored before the status is raised.
 */
#include "App/Core/View/UICoinText.h"

#include "App/Core/Data/UserDataHelper.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Core/Debug.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/RichText.h"
#include "LoomLib/Extensions/TextExtentions.h"

#include <string>

INKGUARD_REGISTER_COMPONENT(App::Core::View::UICoinText);

namespace App::Core::View {

void UICoinText::Awake() {
    _mText = GetSceneObject()->GetComponent<Engine::UI::RichText>();
    if (!_mText) {
        Engine::Debug::LogError("UICoinText on " + GetSceneObject()->Name() + " needs a RichText beside it");
        return;
    }
    _mText->SetText(std::to_string(Data::UserDataHelper::GetHasCoin()));
    Manager::PlayingDataManager::I()
        .OnChangeCoinDrawStatus()
        .Subscribe([this](const Const::kCoinDrawStatus& status) { OnChangeDrawStatus(status); })
        .AddTo(this);
}

void UICoinText::OnChangeDrawStatus(Const::kCoinDrawStatus status) {
    if (!_mText) return;
    const int total = Data::UserDataHelper::GetHasCoin();
    // A text that is inactive in the hierarchy gets the final number at once, even when animation
    // was asked for.
    if (status == Const::kCoinDrawStatus::UpdateWithAnimation &&
        _mText->GetSceneObject()->ActiveInHierarchy()) {
        LoomLib::Extensions::TextExtentions::NumberAnimation(_mText.Get(), 0.2f, total, "", "");
        return;
    }
    _mText->SetText(std::to_string(total));
}

} // namespace App::Core::View
