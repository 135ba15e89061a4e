/*
 * Looks up stage records by stage number, so that play can go on past the end of the list.
 */
#include "App/Core/Const/StageDataList.h"

#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"

#include <string>

namespace App::Core::Const {

void StageDataList::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("StageList", StageList);
}

StageData StageDataList::GetStageData(int stageNo) const {
    if (StageList.empty()) {
        Engine::Debug::LogError("StageDataList: no stages; stage " + std::to_string(stageNo) +
                                " gets an empty record");
        return {};
    }
    // In 64 bits so that the lowest int cannot overflow on the subtraction.
    std::int64_t index = static_cast<std::int64_t>(stageNo) - 1;
    if (index < 0) index = 0;
    // With three stages, stage 3 gives index 2, and stage 4 gives 3 % 3 = 0, the first again.
    return StageList[static_cast<std::size_t>(index % static_cast<std::int64_t>(StageList.size()))];
}

} // namespace App::Core::Const
