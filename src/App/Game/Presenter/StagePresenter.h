#pragma once

#include "App/Game/Presenter/IStagePresenter.h"
#include "Engine/Core/IDisposable.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rx/CompositeDisposable.h"

#include <vector>

namespace App::Game::View {
class IStageObjectView;
class IStageView;
} // namespace App::Game::View

namespace App::Game::Presenter {

// Wraps the stage view for the game presenter: the player's start, whether an item is there, the
// release of the stage objects at play start, and the stage's removal.
class StagePresenter : public IStagePresenter, public Engine::IDisposable {
public:
    // Collects the stage objects to release once, now.
    explicit StagePresenter(View::IStageView& stageView);

    Engine::Transform* GetPlayerPositionTransform() const override;
    Engine::IDisposable& GetDisposable() override { return *this; }
    Engine::Transform* GetTransform() const override;
    bool CheckExistItem() const override;
    // The view first, then every stage object in the order collected.
    void PlayStart() override;
    void TouchStart(Engine::Vector3 touchPosition) override;
    void TouchMove(Engine::Vector3 touchPosition) override;
    void TouchEnd(Engine::Vector3 touchPosition) override;
    void Dispose() override;

private:
    Engine::Ref<View::IStageView> _view;
    Engine::Rx::CompositeDisposable _compositeDisposable;
    std::vector<Engine::Ref<View::IStageObjectView>> _stageObjectViews;
};

} // namespace App::Game::Presenter
