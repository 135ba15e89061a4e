/*
 * Answers stage requests from values set on the component, choosing between a single record and a
 * list by _DebugStageNo.
 */
#include "App/Game/Service/DebugStageCreator.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"

INKGUARD_REGISTER_COMPONENT(App::Game::Service::DebugStageCreator);

namespace App::Game::Service {

Core::Const::StageData DebugStageCreator::GetStageData(int stageNo) {
    if (_DebugStageNo < 1) {
        // Written to the field itself, so the -1 stays in _DebugStageData after the call.
        _DebugStageData.StageFrameNo = -1;
        return _DebugStageData;
    }
    if (_DebugStageDataList.empty()) {
        Engine::Debug::LogError("DebugStageCreator: _DebugStageDataList is empty; using _DebugStageData");
        return _DebugStageData;
    }
    // The number is at least 1 here, so the cast cannot wrap. With three entries, 1 picks index 1,
    // the second entry, and 3 picks index 0.
    return _DebugStageDataList[static_cast<std::size_t>(_DebugStageNo) % _DebugStageDataList.size()];
}

void DebugStageCreator::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_DebugStageNo", _DebugStageNo);
    visitor.Field("_DebugStageDataList", _DebugStageDataList);
    visitor.Field("_DebugStageData", _DebugStageData);
}

} // namespace App::Game::Service
