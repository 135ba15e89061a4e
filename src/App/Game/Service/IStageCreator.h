#pragma once

#include "App/Core/Const/StageData.h"

namespace App::Game::Service {

// Where the in-game side gets the record of a stage number.
class IStageCreator {
public:
    virtual ~IStageCreator() = default;
    virtual Core::Const::StageData GetStageData(int stageNo) = 0;
};

} // namespace App::Game::Service
