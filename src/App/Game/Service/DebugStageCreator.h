#pragma once

#include "App/Core/Const/StageData.h"
#include "App/Game/Service/IStageCreator.h"
#include "Engine/Scene/Behaviour.h"

#include <cstdint>
#include <vector>

namespace App::Game::Service {

// A stage source set up in the scene for trying stages out; it ignores the stage number asked for.
class DebugStageCreator : public Engine::Behaviour, public IStageCreator {
public:
    // Below 1: _DebugStageData with the stage placed in the scene; otherwise the list entry at
    // _DebugStageNo modulo the list's length (no shift by one).
    Core::Const::StageData GetStageData(int stageNo) override;
    void Fields(Engine::FieldVisitor& visitor) override;

private:
    std::int32_t _DebugStageNo = 1;
    std::vector<Core::Const::StageData> _DebugStageDataList;
    Core::Const::StageData _DebugStageData;
};

} // namespace App::Game::Service
