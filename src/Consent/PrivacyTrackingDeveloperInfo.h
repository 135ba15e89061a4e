#pragma once

#include "LoomLib/Config/PrivacyTrackingDeveloperInfo.h"

namespace Consent {

// The asset itself sits with the shipped settings, where the studio's privacy button can read it too.
using PrivacyTrackingDeveloperInfo = LoomLib::Config::PrivacyTrackingDeveloperInfo;

} // namespace Consent
