#pragma once

namespace App::Core::Const {
struct StageData;
}

namespace App::Game::Service {

// Where the in-game side gets the record of a stage number.
class IStageCreator {
public:
    virtual ~IStageCreator() = default;
    virtual Core::Const::StageData GetStageData(int stageNo) = 0;
};

} // namespace App::Game::Service
