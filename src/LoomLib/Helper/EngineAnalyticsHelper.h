#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace LoomLib::Helper {

// Custom events to the engine's analytics.
class EngineAnalyticsHelper {
public:
    // One parameter key = value when both are given, else none.
    static void SendEvent(std::string_view name, std::string_view key = {}, std::string_view value = {});
    // Pairs keys[i] with values[i]; a repeated key keeps its last value. A key without a value
    // gets an empty one.
    static void SendEvent(std::string_view name, const std::vector<std::string>& keys,
                          const std::vector<std::string>& values);
    static void StartGame(int stageNo) {}
    static void FinishGame(int score) {}
    static void ClearGame(int stageNo, int score) {}
    static void FailGame(int stageNo) {}
    static void QuitGame(int stageNo) {}
};

} // namespace LoomLib::Helper
