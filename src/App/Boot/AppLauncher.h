#pragma once

#include "Consent/LauncherBase.h"

#include <string>

namespace App::Boot {

// The game's launcher: the five tracking services with the build's keys, then the next scene.
// Serialised fields: _NextSceneName, and those of LauncherBase.
class AppLauncher : public Consent::LauncherBase {
public:
    const std::string& NextSceneName() const { return _NextSceneName; }
    void Fields(Engine::FieldVisitor& visitor) override;

protected:
    std::shared_ptr<Consent::IAtt> GetAtt() override;
    std::vector<std::shared_ptr<Consent::IPrivacyTrackingTool>> GetPrivacyTrackingTools() override;
    void OnInitialized() override;

private:
    std::string _NextSceneName;
};

} // namespace App::Boot
