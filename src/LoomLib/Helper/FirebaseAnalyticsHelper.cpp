/*
 * Writes the screen name to the debug log and sends nothing to any service.
 */
#include "LoomLib/Helper/FirebaseAnalyticsHelper.h"

#include "Engine/Core/Debug.h"

namespace LoomLib::Helper {

void FirebaseAnalyticsHelper::SetScreen(std::string_view screenName) {
    Engine::Debug::Log("FirebaseAnalytics ==== SetScreen: " + std::string(screenName));
}

} // namespace LoomLib::Helper
