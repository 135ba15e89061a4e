#pragma once

#include "App/Core/Const/StageData.h"
#include "LoomLib/Singleton.h"

#include <string_view>
#include <vector>

namespace App::Core::Manager {

// The stage list the game plays.
class RequestStageDataManager : public LoomLib::Singleton<RequestStageDataManager> {
public:
    // The stages in play order, read from the list shipped with the game (text resource "stage").
    // Never empty: a missing, broken or empty list gives a log line and a one-stage default list.
    std::vector<Const::StageData> GetDataList() const;

    // Parses the stage list form {"StageList": [{...}, ...]}; `source` names the text in log lines.
    static std::vector<Const::StageData> ParseDataList(std::string_view text, std::string_view source);

private:
    friend class LoomLib::Singleton<RequestStageDataManager>;
    RequestStageDataManager() = default;
};

} // namespace App::Core::Manager
