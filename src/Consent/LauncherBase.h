#pragma once

#include "Consent/PrivacyTrackingDeveloperInfo.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {
class Template;
}

namespace Consent {

class IAtt;
class IPrivacyTrackingTool;
class Launcher;
class PrivacyTrackingConsent;

// The launcher scene's component: settles the privacy choice as soon as it is made, applies it to
// the tools a derived launcher names, then calls OnInitialized.
// Serialised fields: _developerInfo (asset path), _consentDialogTemplate (template path).
class LauncherBase : public Engine::Behaviour {
public:
    LauncherBase();
    ~LauncherBase() override;

    void Initialize();

    // Whether OnInitialized has run.
    bool IsInitialized() const { return _initialized; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

protected:
    // A prompt that answers "not authorised" at once.
    virtual std::shared_ptr<IAtt> GetAtt();
    virtual std::vector<std::shared_ptr<IPrivacyTrackingTool>> GetPrivacyTrackingTools();
    virtual void OnInitialized() {}

    std::shared_ptr<PrivacyTrackingDeveloperInfo> _developerInfo;
    std::shared_ptr<Engine::Template> _consentDialogTemplate;

private:
    std::unique_ptr<Launcher> _launcher;
    bool _initialized = false;
};

} // namespace Consent
