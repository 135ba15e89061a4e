/*
 * Passes the game's calls on to a stage view that it refers to but does not own. The constructor
 * also gathers the stage objects under that view, and PlayStart releases them after the view
 * itself. If the view has gone, queries answer nullptr or false and the other calls skip it.
 */
#include "App/Game/Presenter/StagePresenter.h"

#include "App/Game/View/IStageObjectView.h"
#include "App/Game/View/IStageView.h"

namespace App::Game::Presenter {

StagePresenter::StagePresenter(View::IStageView& stageView) : _view(&stageView) {
    // The list is not refreshed, so a stage object added later gets no PlayStart from here.
    for (auto* objectView : stageView.GetComponentsInChildren<View::IStageObjectView>())
        _stageObjectViews.emplace_back(objectView);
}

Engine::Transform* StagePresenter::GetPlayerPositionTransform() const {
    auto* view = _view.Get();
    return view ? view->GetPlayerPositionTransform() : nullptr;
}

Engine::Transform* StagePresenter::GetTransform() const {
    auto* view = _view.Get();
    return view ? view->GetTransform() : nullptr;
}

bool StagePresenter::CheckExistItem() const {
    auto* view = _view.Get();
    return view && view->CheckExistItem();
}

void StagePresenter::PlayStart() {
    if (auto* view = _view.Get()) view->PlayStart();
    // Each Ref is checked again, since an object may have been destroyed between collection and
    // play start.
    for (auto& objectView : _stageObjectViews)
        if (auto* v = objectView.Get()) v->PlayStart();
}

void StagePresenter::TouchStart(Engine::Vector3 touchPosition) {
    if (auto* view = _view.Get()) view->TouchStart(touchPosition);
}

void StagePresenter::TouchMove(Engine::Vector3 touchPosition) {
    if (auto* view = _view.Get()) view->TouchMove(touchPosition);
}

void StagePresenter::TouchEnd(Engine::Vector3 touchPosition) {
    if (auto* view = _view.Get()) view->TouchEnd(touchPosition);
}

void StagePresenter::Dispose() {
    if (auto* view = _view.Get()) view->Dispose();
    _compositeDisposable.Dispose();
}

} // namespace App::Game::Presenter
