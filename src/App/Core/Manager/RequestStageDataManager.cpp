#include "App/Core/Manager/RequestStageDataManager.h"

#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string>

namespace App::Core::Manager {

namespace {
using nlohmann::json;

constexpr const char* kShippedListResource = "stage";
// What plays when there is no usable list: the first stage template in the stage scene.
constexpr const char* kDefaultGameType = "InGame";
constexpr int kDefaultStageFrameNo = 1;

std::vector<Const::StageData> DefaultList() {
    Const::StageData stage;
    stage.GameType = kDefaultGameType;
    stage.StageFrameNo = kDefaultStageFrameNo;
    return {stage};
}

bool ReadInt(const json& node, const char* member, std::int32_t& out, const std::string& where) {
    auto it = node.find(member);
    if (it == node.end()) return false;
    if (!it->is_number_integer() || it->get<long long>() < std::numeric_limits<std::int32_t>::min() ||
        it->get<long long>() > std::numeric_limits<std::int32_t>::max()) {
        Engine::Debug::LogError(where + "/" + member + ": expected a 32-bit integer");
        return false;
    }
    out = static_cast<std::int32_t>(it->get<long long>());
    return true;
}

// Members by exact name; others are ignored, missing or mistyped ones keep their zero value.
Const::StageData ReadStage(const json& node, const std::string& where) {
    Const::StageData stage;
    if (auto it = node.find("GameType"); it != node.end()) {
        if (it->is_string())
            stage.GameType = it->get<std::string>();
        else
            Engine::Debug::LogError(where + "/GameType: expected a text");
    }
    ReadInt(node, "StageFrameNo", stage.StageFrameNo, where);
    std::int32_t value = 0;
    if (ReadInt(node, "PlayerType", value, where))
        stage.PlayerType = static_cast<Game::Const::kPlayerType>(value);
    if (ReadInt(node, "LocationType", value, where))
        stage.LocationType = static_cast<Game::Const::kLocationType>(value);
    return stage;
}
} // namespace

std::vector<Const::StageData> RequestStageDataManager::GetDataList() const {
    auto text = Engine::Resources::LoadText(kShippedListResource);
    if (!text) {
        Engine::Debug::LogError(std::string("RequestStageDataManager: no stage list resource \"") +
                                kShippedListResource + "\"; playing the default stage");
        return DefaultList();
    }
    return ParseDataList(*text, kShippedListResource);
}

std::vector<Const::StageData> RequestStageDataManager::ParseDataList(std::string_view text,
                                                                     std::string_view source) {
    const std::string name(source);
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Engine::Debug::LogError(name + ": not a stage list (a JSON object); playing the default stage");
        return DefaultList();
    }
    auto list = root.find("StageList");
    if (list == root.end() || !list->is_array()) {
        Engine::Debug::LogError(name + ": /StageList: expected an array; playing the default stage");
        return DefaultList();
    }
    std::vector<Const::StageData> stages;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = name + ": /StageList/" + std::to_string(i);
        const json& node = (*list)[i];
        if (!node.is_object()) {
            Engine::Debug::LogError(where + ": expected a stage object; skipped");
            continue;
        }
        stages.push_back(ReadStage(node, where));
    }
    if (stages.empty()) {
        Engine::Debug::LogError(name + ": /StageList: no stages; playing the default stage");
        return DefaultList();
    }
    return stages;
}

} // namespace App::Core::Manager
