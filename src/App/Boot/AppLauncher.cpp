/*
 * Supplies the game's own parts to the launcher base class: the tracking prompt, the list of
 * privacy tools, and the step to the next scene once initialisation is over. MakeTools is the
 * single source of the tools, shared by the launcher's override and by ApplySettledChoice, which
 * works without a launcher instance.
 */
#include "App/Boot/AppLauncher.h"

#include "Consent/EngineAnalyticsPrivacyTrackingTool.h"
#include "Consent/FacebookPrivacyTrackingTool.h"
#include "Consent/GameAnalyticsPrivacyTrackingTool.h"
#include "Consent/MaxAtt.h"
#include "Consent/MaxPrivacyTrackingTool.h"
#include "Consent/PrivacyTrackingConsentPrefs.h"
#include "Consent/TenjinPrivacyTrackingTool.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Scene/SceneManager.h"
#include "LoomLib/Config/AppConfigReader.h"

INKGUARD_REGISTER_COMPONENT(App::Boot::AppLauncher);

namespace App::Boot {

using LoomLib::Config::AppConfigReader;

void AppLauncher::Fields(Engine::FieldVisitor& visitor) {
    // Keeps the base class's fields readable; without this call they would be dropped from the
    // visit.
    LauncherBase::Fields(visitor);
    visitor.Field("_NextSceneName", _NextSceneName);
}

std::shared_ptr<Consent::IAtt> AppLauncher::GetAtt() {
    return std::make_shared<Consent::MaxAtt>(AppConfigReader::I().Config().MaxSdkKey);
}

std::vector<std::shared_ptr<Consent::IPrivacyTrackingTool>> AppLauncher::GetPrivacyTrackingTools() {
    return MakeTools();
}

std::vector<std::shared_ptr<Consent::IPrivacyTrackingTool>> AppLauncher::MakeTools() {
    // The configuration is read at each call, and its MaxSdkKey also serves GetAtt.
    const auto& config = AppConfigReader::I().Config();
    return {
        std::make_shared<Consent::FacebookPrivacyTrackingTool>(),
        std::make_shared<Consent::GameAnalyticsPrivacyTrackingTool>(),
        std::make_shared<Consent::TenjinPrivacyTrackingTool>(config.TenjinApiKey),
        std::make_shared<Consent::MaxPrivacyTrackingTool>(config.MaxSdkKey),
        std::make_shared<Consent::EngineAnalyticsPrivacyTrackingTool>(),
    };
}

void AppLauncher::ApplySettledChoice() {
    // Until the dialog has been shown there is no answer to pass on, so no tool is even created.
    if (!Consent::PrivacyTrackingConsentPrefs::ConsentDialogShown()) return;
    const bool optIn = Consent::PrivacyTrackingConsentPrefs::TrackingApproved();
    for (auto& tool : MakeTools())
        tool->Init(optIn);
}

void AppLauncher::OnInitialized() {
    // On a missing scene the error is logged and nothing is loaded, so the launcher's scene stays.
    if (_NextSceneName.empty() || !Engine::SceneManager::SceneExists(_NextSceneName)) {
        Engine::Debug::LogError("AppLauncher: no next scene \"" + _NextSceneName + "\"");
        return;
    }
    Engine::Debug::Log("AppLauncher: the privacy choice is applied; next is " + _NextSceneName);
    Engine::SceneManager::LoadScene(_NextSceneName);
}

} // namespace App::Boot
