/*
 * Replaces the input, stage, player and line of a running game with versions a test can steer and
 * inspect. The views are components on scene objects, while the presenters wrap a view or object
 * through a Ref and check it before use. What happens is written to the one shared World, whose
 * switches also decide some of the answers. Disposing a stage or line presenter passes to its
 * view, which destroys its own scene object. Since World outlives a single test, it must be reset
 * between tests that look at it.
 */
#pragma once

#include "App/Game/Presenter/IDrawLinePresenter.h"
#include "App/Game/Presenter/IPlayerPresenter.h"
#include "App/Game/Presenter/IStagePresenter.h"
#include "App/Game/View/IDrawLineView.h"
#include "App/Game/View/IStageView.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rx/Subject.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/Const/FlickData.h"
#include "LoomLib/Const/TouchData.h"
#include "LoomLib/View/IUserInput.h"

#include <memory>
#include <string>
#include <vector>

// Stand-ins for the in-game pieces around the game presenter: scene components that tests build from
// content, and presenters that record what they are asked to do.
namespace Tests::InGame {

// What the fakes record, and the switches the tests turn.
struct World {
    // Entries are kept in call order across stage and player, so a test can check the sequence of
    // calls between them.
    std::vector<std::string> journal;
    bool checkDead = false;
    bool stageHasItem = false;
    int linesCreated = 0;
    // Points to the player presenter made last, without owning it; null when that one has been
    // destroyed.
    class FakePlayerPresenter* player = nullptr;

    static World& I() {
        static World world;
        return world;
    }
    // Forgets the player without destroying it. A presenter still alive at that point is no longer
    // reachable through World.
    void Reset() { *this = World{}; }
    void Note(std::string entry) { journal.push_back(std::move(entry)); }
};

// A test plays the finger by calling OnNext on the public subjects; code under test sees only the
// observables.
class FakeUserInput : public Engine::Behaviour, public LoomLib::View::IUserInput {
public:
    Engine::Rx::Observable<LoomLib::Const::TouchData> OnTouchBegan() const override {
        return began.AsObservable();
    }
    Engine::Rx::Observable<LoomLib::Const::TouchData> OnTouchMoved() const override {
        return moved.AsObservable();
    }
    Engine::Rx::Observable<LoomLib::Const::TouchData> OnTouchEnd() const override {
        return ended.AsObservable();
    }
    Engine::Rx::Observable<LoomLib::Const::FlickData> OnFlick() const override {
        return flick.AsObservable();
    }

    Engine::Rx::Subject<LoomLib::Const::TouchData> began, moved, ended;
    Engine::Rx::Subject<LoomLib::Const::FlickData> flick;
};

class FakeStageView : public Engine::Behaviour, public App::Game::View::IStageView {
public:
    // The qualified name is needed: a plain GetTransform() here would call this override again
    // without end.
    Engine::Transform* GetTransform() const override { return Component::GetTransform(); }
    // The stage template needs a child named PlayerPosition for this to find a place for the
    // player.
    Engine::Transform* GetPlayerPositionTransform() const override {
        return GetTransform()->Find("PlayerPosition");
    }
    bool CheckExistItem() const override { return World::I().stageHasItem; }
    void PlayStart() override {}
    void TouchStart(Engine::Vector3) override {}
    void TouchMove(Engine::Vector3) override {}
    void TouchEnd(Engine::Vector3) override {}
    void Dispose() override { Engine::Object::Destroy(GetSceneObject()); }
};

class FakeDrawLineView : public Engine::Behaviour, public App::Game::View::IDrawLineView {
public:
    Engine::Transform* GetTransform() const override { return Component::GetTransform(); }
    void AddPoint(Engine::Vector3) override {}
    void AddObstacleDrawPoint(Engine::Vector3) override {}
    void DrawEnd() override {}
    void Dispose() override { Engine::Object::Destroy(GetSceneObject()); }
};

class FakeStagePresenter : public App::Game::Presenter::IStagePresenter, public Engine::IDisposable {
public:
    // Takes the view by reference but does not own it; the view belongs to its scene object.
    explicit FakeStagePresenter(App::Game::View::IStageView& view) : _view(&view) {}
    Engine::Transform* GetPlayerPositionTransform() const override {
        return _view ? _view->GetPlayerPositionTransform() : nullptr;
    }
    // The presenter is its own disposable, so disposing through this handle writes the journal
    // entry and removes the view too.
    Engine::IDisposable& GetDisposable() override { return *this; }
    Engine::Transform* GetTransform() const override { return _view ? _view->GetTransform() : nullptr; }
    bool CheckExistItem() const override { return _view && _view->CheckExistItem(); }
    void PlayStart() override { World::I().Note("stage PlayStart"); }
    void TouchStart(Engine::Vector3) override { World::I().Note("stage TouchStart"); }
    void TouchMove(Engine::Vector3) override {}
    void TouchEnd(Engine::Vector3) override {}
    // The entry is written on every call, so a double dispose shows up as two entries, even when
    // the view is already gone.
    void Dispose() override {
        World::I().Note("stage Dispose");
        if (_view) _view->Dispose();
    }

private:
    Engine::Ref<App::Game::View::IStageView> _view;
};

// Dies once, like the real player: a second death raises nothing.
class FakePlayerPresenter : public App::Game::Presenter::IPlayerPresenter {
public:
    explicit FakePlayerPresenter(Engine::SceneObject* object) : _object(object) { World::I().player = this; }
    ~FakePlayerPresenter() override {
        // Only the current player clears the pointer. If a new player is created before the old
        // one is destroyed, the old one's destructor leaves the new pointer alone.
        if (World::I().player == this) World::I().player = nullptr;
    }
    Engine::Rx::Observable<Engine::Rx::Unit> ObservableOnDead() const override {
        return _dead.AsObservable();
    }
    Engine::Rx::Observable<Engine::Rx::Unit> ObservableOnGetItem() const override {
        return _item.AsObservable();
    }
    Engine::Transform* GetBodyTransform() const override {
        return _object ? _object->GetTransform() : nullptr;
    }
    void LossItem() override { World::I().Note("player LossItem"); }
    void DrawStart() override { World::I().Note("player DrawStart"); }
    void PlayStart() override { World::I().Note("player PlayStart"); }
    // The World switch makes the player report death without raising the dead event; after a real
    // Die() the answer stays true whatever the switch says.
    bool CheckDead() override { return _isDead || World::I().checkDead; }
    // The journal records each request, even for a player already dead, whereas the event is
    // raised at most once.
    void ForceDead() override {
        World::I().Note("player ForceDead");
        Die();
    }
    void Clear() override { World::I().Note("player Clear"); }
    void Dispose() override {}

    // A lethal trap or an item touched.
    void Die() {
        if (_isDead) return;
        // Set before the event goes out, so a subscriber that calls CheckDead gets true, and one
        // that calls ForceDead raises no second event.
        _isDead = true;
        _dead.OnNext();
    }
    // There is no guard here: two calls raise two events, also after death.
    void TakeItem() { _item.OnNext(); }
    Engine::SceneObject* Object() const { return _object.Get(); }

private:
    Engine::Ref<Engine::SceneObject> _object;
    Engine::Rx::Subject<Engine::Rx::Unit> _dead, _item;
    bool _isDead = false;
};

// Accepts a touch-down at x ≥ 0 (x < 0 misses the drawing surface) and every move.
class FakeDrawLinePresenter : public App::Game::Presenter::IDrawLinePresenter {
public:
    explicit FakeDrawLinePresenter(App::Game::View::IDrawLineView& view) : _view(&view) {
        // Counts constructions and never goes down on dispose, so it tells how many lines were
        // begun, not how many exist.
        ++World::I().linesCreated;
    }
    Engine::Rx::Observable<Engine::Rx::Unit> ObservableDone() const override { return _done.AsObservable(); }
    Engine::Rx::Observable<Engine::Rx::Unit> ObservableAddPoint() const override {
        return _added.AsObservable();
    }
    Engine::Transform* Body() const override { return _view ? _view->GetTransform() : nullptr; }
    // One point is not a line. A touch-down at x = 1 gives one point, and the first move makes it
    // two.
    bool HasLine() const override { return _points.size() > 1; }
    std::vector<Engine::Vector3> GetPath() const override { return _points; }
    bool TouchStart(Engine::Vector3 p) override {
        // A refused touch-down stores nothing and leaves the view in place.
        if (p.x < 0) return false;
        _points.push_back(p);
        return true;
    }
    bool TouchMove(Engine::Vector3 p) override {
        _points.push_back(p);
        return true;
    }
    // A tap without a move has a single point, so the view is destroyed and false is returned.
    // With a move the line is kept, and its view stays until Dispose.
    bool TouchEnd(Engine::Vector3) override {
        if (HasLine()) return true;
        Dispose();
        return false;
    }
    void Dispose() override {
        if (_view) _view->Dispose();
    }

private:
    Engine::Ref<App::Game::View::IDrawLineView> _view;
    std::vector<Engine::Vector3> _points;
    // The fake raises neither of these, so subscribers hear nothing when points are added or the
    // line ends.
    Engine::Rx::Subject<Engine::Rx::Unit> _done, _added;
};

// A scene component as the container hands it out: a pointer that does not own it.
template <class T> std::shared_ptr<T> Borrow(T* component) {
    // Shares ownership with an empty pointer, so nothing is deleted when the last copy goes. The
    // result is valid only as long as the component lives.
    return std::shared_ptr<T>(std::shared_ptr<T>(), component);
}

} // namespace Tests::InGame
