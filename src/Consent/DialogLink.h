#pragma once

#include "Consent/PrivacyTrackingDeveloperInfo.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Scene/Behaviour.h"

#include <memory>
#include <string>

namespace Consent {

// Opens the link of the rich-text label under a click in the system browser. Sits on the label
// with a Button, which turns pointer presses into clicks. With _developerInfo set, only that
// asset's two documents are opened, whatever the label says.
// Serialised fields: _developerInfo (asset path).
class DialogLink : public Engine::Behaviour {
public:
    // The link under a point in screen pixels (y up) opened; false when there is none or it is
    // not one that may be opened.
    bool OpenLinkAt(Engine::Vector2 screenPoint);
    // What the last click or OpenLinkAt opened; empty when nothing.
    const std::string& LastOpened() const { return _lastOpened; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;

private:
    std::shared_ptr<PrivacyTrackingDeveloperInfo> _developerInfo;
    std::string _lastOpened;
};

} // namespace Consent
