#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rx/CompositeDisposable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace App::Core::Controller {
class GameController;
class IInGameController;
} // namespace App::Core::Controller

namespace App::Game::View {
class DrawLine2DView;
class PlayerFaceView;
} // namespace App::Game::View

namespace Main {

// Watches whatever stage scene the game controller has loaded, stage after stage: the in-game
// statuses, what touched the Boy, the faces he showed and how far each finished line moved in its
// first moments. It only looks; the game controller drives the stages.
class StageObserver {
public:
    struct LineTrack {
        Engine::Ref<App::Game::View::DrawLine2DView> view;
        std::vector<Engine::Vector2> points; // world, when the body was made
        Engine::Vector2 position;
        float rotation = 0.0f;
        double since = 0.0;
        float maxMove = 0.0f; // design px
    };
    // One attempt at a stage: from its scene's in-game controller registering to the next one.
    struct Attempt {
        int stage = 0;
        bool retry = false;
        std::vector<std::string> statuses;
        std::vector<std::string> touched;
        std::vector<std::string> faces;
        std::vector<LineTrack> lines;
        int finalStatus = -1; // Clear, GameOver or Retry once reached
        double finishedAt = -1.0;
        // The stage has been revealed and waits for the first touch.
        double shownAt = -1.0;
        bool hitsWatched = false;
    };

    StageObserver();
    ~StageObserver();
    StageObserver(const StageObserver&) = delete;
    StageObserver& operator=(const StageObserver&) = delete;

    // Called once per frame.
    void Tick();
    // The active game controller, or none (searched for again only once the last one has gone).
    App::Core::Controller::GameController* Game();

    const std::vector<Attempt>& Attempts() const { return _attempts; }
    // The attempt being played, or none yet.
    const Attempt* Current() const { return _attempts.empty() ? nullptr : &_attempts.back(); }
    // Per finished line of an attempt: the farthest any of its points moved in its first 0.2 s.
    static std::vector<float> LineMoves(const Attempt& attempt);
    // The status's name ("Clear"), or "None" when there is none yet.
    static std::string StatusName(int status);

private:
    void OnLocated();
    void NoteFace(Attempt& attempt);
    void NoteLines(Attempt& attempt);
    void WatchHits(Attempt& attempt);

    std::vector<Attempt> _attempts;
    std::shared_ptr<App::Core::Controller::IInGameController> _controller;
    Engine::Rx::CompositeDisposable _subscriptions;
    Engine::Ref<App::Game::View::PlayerFaceView> _face;
    Engine::Ref<App::Core::Controller::GameController> _game;
    std::uint64_t _locatedToken = 0;
};

} // namespace Main
