#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rx/CompositeDisposable.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AsyncOperation;
}

namespace App::Core::Controller {
class IInGameController;
}

namespace App::Game::View {
class PlayerFaceView;
}

namespace Main {

// Plays one stage scene headless the way the game scene drives it: an empty host scene stands in
// for the game scene, the stage scene is loaded additively, and this object answers the stage's
// game presenter as the game controller would (Prepare, PlayStart). A scripted stroke is drawn once
// the stage is ready; the outcome is reported as JSON.
class StagePlay {
public:
    StagePlay(std::string sceneName, int stageNo, std::vector<Engine::Vector2> stroke);
    ~StagePlay();

    // Loads the host and the stage scene; false (and Failed()) when the scene does not exist or
    // the stage is not in the stage list.
    bool Start();
    // Called once per frame by the program's loop.
    void Tick();
    // The stage reached a final status and the short aftermath has been shown, or it failed.
    bool IsFinished() const;
    // The scene or the stage could not be loaded or played; the report's result is "Error".
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    std::string ReportJson() const;

    // Why `stageNo` cannot be asked for (it is not in the stage list), or empty.
    static std::string StageNotInList(int stageNo);

private:
    void OnLocated();
    void Fail(std::string message);
    void OnStatus(int status);
    // The Boy's faces in the order shown, sampled once a frame.
    void NoteFace();

    std::string _sceneName;
    int _stageNo;
    std::vector<Engine::Vector2> _stroke;
    std::shared_ptr<Engine::AsyncOperation> _load;
    std::string _error;
    std::shared_ptr<App::Core::Controller::IInGameController> _controller;
    Engine::Rx::CompositeDisposable _subscriptions;
    std::uint64_t _locatedToken = 0;
    std::vector<std::string> _statuses;
    std::vector<std::string> _touched;
    Engine::Ref<App::Game::View::PlayerFaceView> _face;
    std::vector<std::string> _faces;
    bool _ready = false;
    bool _strokeStarted = false;
    int _finalStatus = -1;
    double _finishedAt = -1.0;
    double _readyAt = -1.0;
};

} // namespace Main
