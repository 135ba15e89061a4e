#pragma once

#include "Consent/LauncherBase.h"

#include <string>

namespace App::Boot {

// The game's launcher: the five tracking services with the build's keys, then the next scene.
// Serialised fields: _NextSceneName, and those of LauncherBase.
class AppLauncher : public Consent::LauncherBase {
public:
    const std::string& NextSceneName() const { return _NextSceneName; }
    // For a run that starts past the launcher (one stage, one scene): a choice settled earlier is
    // applied to the services all the same; an unsettled one waits for the launcher.
    static void ApplySettledChoice();
    void Fields(Engine::FieldVisitor& visitor) override;

protected:
    std::shared_ptr<Consent::IAtt> GetAtt() override;
    std::vector<std::shared_ptr<Consent::IPrivacyTrackingTool>> GetPrivacyTrackingTools() override;
    void OnInitialized() override;

private:
    // The five services, in the order they hear the choice.
    static std::vector<std::shared_ptr<Consent::IPrivacyTrackingTool>> MakeTools();

    std::string _NextSceneName;
};

} // namespace App::Boot
