#pragma once

#include "App/Core/Const/StageData.h"

#include <vector>

namespace App::Core::Const {

// The stages in play order; element 0 is stage 1.
struct StageDataList {
    std::vector<StageData> StageList;

    int GetStageCount() const { return static_cast<int>(StageList.size()); }
    // Stage numbers count from 1 and wrap around past the end; 0 and below give the first stage. An
    // empty list gives a default record and an error line.
    StageData GetStageData(int stageNo) const;

    void Fields(Engine::FieldVisitor& visitor);
};

} // namespace App::Core::Const
