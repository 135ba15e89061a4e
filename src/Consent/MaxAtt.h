#pragma once

#include "Consent/IAtt.h"

#include <string>
#include <utility>

namespace Consent {

// The tracking-authorisation prompt through the ad-mediation SDK. This platform has no such
// prompt (AttRequiredChecker says so), so tracking is never authorised through it: the answer
// comes as soon as the SDK has started, and is no.
class MaxAtt : public IAtt {
public:
    explicit MaxAtt(std::string sdkKey) : _sdkKey(std::move(sdkKey)) {}
    Engine::Task<bool> ShowAtt() override;

private:
    std::string _sdkKey;
};

} // namespace Consent
