#pragma once

#include "Engine/Scene/Behaviour.h"
#include "LoomLib/Config/PrivacyTrackingDeveloperInfo.h"

#include <memory>

namespace LoomLib {

// Opens the developer's privacy policy in the system browser when its button is clicked.
// Serialised fields: _developerInfo (asset path).
class BtnPrivacyPolicy : public Engine::Behaviour {
public:
    // False when there is no policy to open.
    bool Open();

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    std::shared_ptr<Config::PrivacyTrackingDeveloperInfo> _developerInfo;
};

} // namespace LoomLib
