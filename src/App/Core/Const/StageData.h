#pragma once

#include "App/Game/Const/InGameEnums.h"

#include <cstdint>
#include <string>

namespace Engine {
class FieldVisitor;
}

namespace App::Core::Const {

// One stage of the stage list, read from JSON by member name.
struct StageData {
    // The scene of the stage.
    std::string GameType;
    // The stage template to build; 0 or less keeps the one already placed in the scene.
    std::int32_t StageFrameNo = 0;
    Game::Const::kPlayerType PlayerType = Game::Const::kPlayerType::Boy;
    Game::Const::kLocationType LocationType = Game::Const::kLocationType::Blue;

    void Fields(Engine::FieldVisitor& visitor);

    bool operator==(const StageData&) const = default;
};

} // namespace App::Core::Const
