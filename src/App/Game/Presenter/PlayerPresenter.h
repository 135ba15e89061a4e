#pragma once

#include "App/Game/Const/CollisionHitData.h"
#include "App/Game/Const/InGameEnums.h"
#include "App/Game/Presenter/IPlayerPresenter.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rx/CompositeDisposable.h"
#include "Engine/Rx/Subject.h"

#include <cstdint>

namespace Engine {
class SceneObject;
}
namespace App::Game::View {
class IPlayerBodyView;
class IPlayerClearView;
class IPlayerDeadView;
class IPlayerHitDetectView;
class IPlayerHitEffectView;
class IPlayerIdleView;
class IPlayerPlayStartView;
} // namespace App::Game::View

namespace App::Game::Presenter {

// The player's logic: classifies what touches it by tag, lets traps hurt or kill and items be taken,
// and keeps its condition. The look is left to the player views found on the player object.
class PlayerPresenter : public IPlayerPresenter {
public:
    enum class kStatus : std::int32_t { None = 0, Damage = 1, LossItem = 2, Dead = 3 };

    explicit PlayerPresenter(Engine::SceneObject* viewObject);
    ~PlayerPresenter() override;
    PlayerPresenter(const PlayerPresenter&) = delete;
    PlayerPresenter& operator=(const PlayerPresenter&) = delete;

    Engine::Rx::Observable<Engine::Rx::Unit> ObservableOnDead() const override {
        return _deadSubject.AsObservable();
    }
    Engine::Rx::Observable<Engine::Rx::Unit> ObservableOnGetItem() const override {
        return _onGetItemubject.AsObservable();
    }
    Engine::Transform* GetBodyTransform() const override;
    void LossItem() override;
    void DrawStart() override {}
    void PlayStart() override;
    // True unless the player is fine: hurt, hungry and dead all count.
    bool CheckDead() override;
    void ForceDead() override;
    void Clear() override;
    // Removes the player object and ends the contact subscriptions.
    void Dispose() override;

    kStatus Status() const { return _status; }

private:
    void OnHit(const Const::CollisionHitData& hit);
    void OnExit(const Const::CollisionHitData& hit);
    void HitTrap(const Const::CollisionHitData& hit);
    void HitItem(const Const::CollisionHitData& hit);
    void Damage(Const::kDeadType deadType);
    void Dead(Const::kDeadType deadType);

    Engine::Rx::Subject<Engine::Rx::Unit> _deadSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> _onGetItemubject;
    Engine::Rx::CompositeDisposable _compositeDisposable;
    Engine::Ref<Engine::SceneObject> _viewObject;
    Engine::Ref<View::IPlayerIdleView> _idleView;
    Engine::Ref<View::IPlayerBodyView> _bodyView;
    Engine::Ref<View::IPlayerDeadView> _deadView;
    Engine::Ref<View::IPlayerClearView> _clearView;
    Engine::Ref<View::IPlayerHitDetectView> _hitDetectView;
    Engine::Ref<View::IPlayerHitEffectView> _hitEffectView;
    Engine::Ref<View::IPlayerPlayStartView> _playStartView;
    kStatus _status = kStatus::None;
};

} // namespace App::Game::Presenter
