/*
 * Awake routes the button's clicks to Open, which passes the configured address to the platform
 * and returns its answer.
 */
#include "LoomLib/BtnPrivacyPolicy.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"

INKGUARD_REGISTER_COMPONENT(LoomLib::BtnPrivacyPolicy);

namespace LoomLib {

void BtnPrivacyPolicy::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_developerInfo", _developerInfo);
}

void BtnPrivacyPolicy::Awake() {
    if (auto* button = GetComponent<Engine::UI::Button>())
        button->OnClick().Subscribe([this] { Open(); }).AddTo(this);
}

bool BtnPrivacyPolicy::Open() {
    // A missing asset and an asset with an empty address are treated alike: an error is logged and
    // the platform is not asked.
    if (!_developerInfo || _developerInfo->PrivacyPolicyUrl().empty()) {
        Engine::Debug::LogError("BtnPrivacyPolicy: no privacy policy to open");
        return false;
    }
    return Engine::Application::OpenURL(_developerInfo->PrivacyPolicyUrl());
}

} // namespace LoomLib
