#pragma once

#include <string>
#include <string_view>

namespace LoomLib {

// Custom events to the attribution SDK.
class TenjinHelper {
public:
    static void SendEvent(std::string_view eventName);
    // The build's API key (the settings' TenjinApiKey); the boot sequence hands it over.
    static void SetApiKey(std::string apiKey);
    static const std::string& ApiKey();
};

} // namespace LoomLib
