/*
 * Carries one stroke from touch to line: each touch position is hit tested by the model, filtered
 * by the point holder and passed to the view. TouchStart empties the holder, TouchMove adds points
 * or pauses the line over an obstacle, and TouchEnd either finishes the line or disposes it.
 */
#include "App/Game/Presenter/DrawLine2DPresenter.h"

#include "App/Game/Const/InspectorData.h"
#include "App/Game/View/IDrawLineView.h"
#include "Engine/Rendering/Camera.h"

namespace App::Game::Presenter {

using Const::InspectorData;

DrawLine2DPresenter::DrawLine2DPresenter(View::IDrawLineView& drawLineView)
    : _model(Engine::Camera::Main(), kRayDistance,
             static_cast<std::int32_t>(
                 InspectorData::Layer::GetBitLayer(InspectorData::Layer::kLayer::Touchable)),
             {}),
      _view(&drawLineView) {}

Engine::Transform* DrawLine2DPresenter::Body() const {
    return _view ? _view->GetTransform() : nullptr;
}

void DrawLine2DPresenter::AddPoint(Engine::Vector3 point) {
    // A refused point reaches neither the view nor the subscribers, so both follow exactly what
    // the holder keeps.
    if (!_drawPointHolder.AddPoint(point)) return;
    if (_view) _view->AddPoint(point);
    _onAddPointSuject.OnNext();
}

bool DrawLine2DPresenter::TouchStart(Engine::Vector3 touchPos) {
    _drawPointHolder.Clear();
    Engine::Vector3 hitPoint;
    std::string tag;
    bool isObstacle = false;
    // Being on the layer is not enough to start a line: the collider's tag must match too.
    if (!_model.DetectHitPoint(touchPos, hitPoint, tag, isObstacle) || tag != InspectorData::Tag::Touchable)
        return false;
    AddPoint(hitPoint);
    return true;
}

bool DrawLine2DPresenter::TouchMove(Engine::Vector3 touchPos) {
    Engine::Vector3 hitPoint;
    std::string tag;
    bool isObstacle = false;
    // Off the surface: nothing to add; the next point on it bridges the gap.
    if (!_model.DetectHitPoint(touchPos, hitPoint, tag, isObstacle)) return true;

    // The first obstacle hit is remembered as the way back in; the view gets it as an obstacle
    // point, and the holder does not.
    if (!_isObstacle && isObstacle) {
        _isObstacle = true;
        _enterObstaclePoint = hitPoint;
        if (_view) _view->AddObstacleDrawPoint(hitPoint);
        return false;
    }
    if (_isObstacle) {
        // Leaving the obstacle elsewhere does not resume the line. Clear of it, 0.3 units from the
        // entry point gives 0.09 and resumes; 0.4 gives 0.16 and stays blocked.
        if (isObstacle || (hitPoint - _enterObstaclePoint).SqrMagnitude() > kObstacleExitSqrDistance) {
            if (_view) _view->AddObstacleDrawPoint(hitPoint);
            return false;
        }
        _isObstacle = false;
    }
    if (tag == InspectorData::Tag::Touchable) AddPoint(hitPoint);
    return true;
}

bool DrawLine2DPresenter::TouchEnd(Engine::Vector3 touchPos) {
    if (!_drawPointHolder.IsExistPoints()) {
        Dispose();
        return false;
    }
    // The view is finished before the signal, so subscribers meet a completed line.
    if (_view) _view->DrawEnd();
    _onDoneSubject.OnNext();
    return true;
}

void DrawLine2DPresenter::Dispose() {
    if (_view) _view->Dispose();
}

} // namespace App::Game::Presenter
