/*
 * Assembles the launch when the component wakes: the tools, developer info and dialog template go
 * into the consent object, and that goes with the prompt into a Launcher. The work goes on as a
 * routine on this component, and OnInitialized is called at its end. Derived launchers plug in
 * through the virtual getters.
 */
#include "Consent/LauncherBase.h"

#include "Consent/IAtt.h"
#include "Consent/IPrivacyTrackingTool.h"
#include "Consent/Launcher.h"
#include "Consent/PrivacyTrackingConsent.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Content/Template.h"

INKGUARD_REGISTER_COMPONENT(Consent::LauncherBase);

namespace Consent {

namespace {
class PlaceholderAtt : public IAtt {
public:
    Engine::Task<bool> ShowAtt() override {
        Engine::TaskCompletionSource<bool> answer;
        answer.SetResult(false);
        return answer.GetTask();
    }
};
} // namespace

// Defined here because the header only declares Launcher, and destroying the unique_ptr needs the
// complete type.
LauncherBase::LauncherBase() = default;
LauncherBase::~LauncherBase() = default;

void LauncherBase::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_developerInfo", _developerInfo);
    visitor.Field("_consentDialogTemplate", _consentDialogTemplate);
}

void LauncherBase::Awake() {
    Initialize();
}

std::shared_ptr<IAtt> LauncherBase::GetAtt() {
    return std::make_shared<PlaceholderAtt>();
}

std::vector<std::shared_ptr<IPrivacyTrackingTool>> LauncherBase::GetPrivacyTrackingTools() {
    return {};
}

void LauncherBase::Initialize() {
    auto consent =
        PrivacyTrackingConsent::Create(GetPrivacyTrackingTools(), _developerInfo, _consentDialogTemplate);
    // Kept in a member because its routine goes on after this method returns.
    _launcher = std::make_unique<Launcher>(GetAtt(), std::move(consent));
    _launcher->Initialize(
        [this] {
            // Set before the hook, so IsInitialized is already true inside OnInitialized.
            _initialized = true;
            OnInitialized();
        },
        *this);
}

} // namespace Consent
