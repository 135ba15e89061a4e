#pragma once

namespace App::Game::View {

// A stage object that is released into the physics when play starts.
class IStageObjectView {
public:
    virtual ~IStageObjectView() = default;
    virtual void PlayStart() = 0;
};

} // namespace App::Game::View
