#pragma once

#include "App/Game/Service/IStageCreator.h"

namespace App::Game::Service {

// Stage records from the stage list in use, with its wrap-around numbering.
class StageCreator final : public IStageCreator {
public:
    Core::Const::StageData GetStageData(int stageNo) override;
};

} // namespace App::Game::Service
