#pragma once

#include "App/Game/Model/DrawLineModel.h"
#include "App/Game/Model/DrawPointHolder.h"
#include "App/Game/Presenter/IDrawLinePresenter.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rx/Subject.h"

namespace App::Game::View {
class IDrawLineView;
}

namespace App::Game::Presenter {

// One stroke of the finger: turns touches into points on the drawing surface, feeds them to its
// line view and, at touch-up, fixes the line or throws it away.
class DrawLine2DPresenter : public IDrawLinePresenter {
public:
    // How far the camera's rays look for the drawing surface, in world units.
    static constexpr float kRayDistance = 30.0f;
    // Obstacle mode ends when the finger comes back this close (squared) to where it began.
    static constexpr float kObstacleExitSqrDistance = 0.1f;

    // Hit tests from the main camera against the "Touchable" layer.
    explicit DrawLine2DPresenter(View::IDrawLineView& drawLineView);

    Engine::Rx::Observable<Engine::Rx::Unit> ObservableDone() const override {
        return _onDoneSubject.AsObservable();
    }
    Engine::Rx::Observable<Engine::Rx::Unit> ObservableAddPoint() const override {
        return _onAddPointSuject.AsObservable();
    }
    // nullptr once the line object is gone.
    Engine::Transform* Body() const override;
    bool HasLine() const override { return _drawPointHolder.IsExistPoints(); }
    std::vector<Engine::Vector3> GetPath() const override { return _drawPointHolder.GetPoints(); }

    // Starts the line at the touched point of a "Touchable" surface; false elsewhere.
    bool TouchStart(Engine::Vector3 touchPos) override;
    // False only while the finger is over an obstacle.
    bool TouchMove(Engine::Vector3 touchPos) override;
    // Fixes a line of two or more points; a shorter one is disposed and false is returned. The
    // touch-up position itself is never a point.
    bool TouchEnd(Engine::Vector3 touchPos) override;
    // Destroys the line object.
    void Dispose() override;

private:
    void AddPoint(Engine::Vector3 point);

    Engine::Rx::Subject<Engine::Rx::Unit> _onDoneSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> _onAddPointSuject;
    Model::DrawLineModel _model;
    Engine::Ref<View::IDrawLineView> _view;
    Model::DrawPointHolder _drawPointHolder;
    bool _isObstacle = false;
    Engine::Vector3 _enterObstaclePoint;
};

} // namespace App::Game::Presenter
