#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace LoomLib::Helper {

// The second analytics service: wired but silent; only the screen name is logged.
class FirebaseAnalyticsHelper {
public:
    static void Initialize() {}
    static void SetUserProperty(std::string_view name, std::string_view value) {}
    static void StartGame(int stageNo) {}
    static void SendEvent(std::string_view name, std::string_view key, std::string_view value) {}
    static void SendEvent(std::string_view name, const std::vector<std::string>& keys,
                          const std::vector<std::string>& values) {}
    static void SetScreen(std::string_view screenName);
};

} // namespace LoomLib::Helper
