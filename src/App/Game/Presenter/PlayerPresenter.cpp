/*
 * Turns contacts reported by the hit-detect view into changes of one status value and into calls
 * on the player's other views. The constructor looks up the views and subscribes. A hit then
 * passes through OnHit to the trap or the item path, and the end of a contact goes to OnExit. Once
 * the status is Dead, contacts are ignored. Views are read through their Ref at the moment of use,
 * so one that is missing costs only its own effect while the status and signals carry on.
 */
#include "App/Game/Presenter/PlayerPresenter.h"

#include "App/Game/Const/InspectorData.h"
#include "App/Game/View/IItemView.h"
#include "App/Game/View/IPlayerBodyView.h"
#include "App/Game/View/IPlayerClearView.h"
#include "App/Game/View/IPlayerDeadView.h"
#include "App/Game/View/IPlayerHitDetectView.h"
#include "App/Game/View/IPlayerHitEffectView.h"
#include "App/Game/View/IPlayerIdleView.h"
#include "App/Game/View/IPlayerPlayStartView.h"
#include "App/Game/View/ITrapView.h"
#include "Engine/Core/Debug.h"
#include "Engine/DI/TypeName.h"
#include "Engine/Scene/SceneObject.h"

#include <string>

namespace App::Game::Presenter {

namespace {
using Const::CollisionHitData;
using Const::InspectorData;
using Const::kDeadType;

// The first component implementing T on the player object or its active descendants. Missing views
// are a content error: the presenter then skips what they would show.
template <class T> Engine::Ref<T> FindView(Engine::SceneObject* viewObject) {
    T* found = viewObject ? viewObject->GetComponentInChildren<T>() : nullptr;
    if (!found)
        Engine::Debug::LogError(
            "PlayerPresenter: " + (viewObject ? viewObject->Name() : std::string("no player")) + " has no " +
            Engine::DI::TypeName::Of<T>());
    return Engine::Ref<T>(found);
}

// Gives log messages a name even when the object behind the Ref no longer exists.
std::string NameOf(const Engine::Ref<Engine::SceneObject>& object) {
    return object ? object->Name() : std::string("(gone)");
}
} // namespace

PlayerPresenter::PlayerPresenter(Engine::SceneObject* viewObject) : _viewObject(viewObject) {
    _idleView = FindView<View::IPlayerIdleView>(viewObject);
    _bodyView = FindView<View::IPlayerBodyView>(viewObject);
    _deadView = FindView<View::IPlayerDeadView>(viewObject);
    _clearView = FindView<View::IPlayerClearView>(viewObject);
    _playStartView = FindView<View::IPlayerPlayStartView>(viewObject);
    _hitDetectView = FindView<View::IPlayerHitDetectView>(viewObject);
    if (auto* detect = _hitDetectView.Get()) {
        // Both callbacks capture this, so their subscriptions are kept in _compositeDisposable and
        // must end before the presenter's memory goes.
        detect->ObservableOnHit()
            .Subscribe([this](const CollisionHitData& hit) { OnHit(hit); })
            .AddTo(_compositeDisposable);
        detect->ObservableOnExit()
            .Subscribe([this](const CollisionHitData& hit) { OnExit(hit); })
            .AddTo(_compositeDisposable);
    }
    _hitEffectView = FindView<View::IPlayerHitEffectView>(viewObject);
}

// Covers a presenter dropped without Dispose: the contact callbacks end here, while the player
// object is left in the scene.
PlayerPresenter::~PlayerPresenter() {
    _compositeDisposable.Dispose();
}

Engine::Transform* PlayerPresenter::GetBodyTransform() const {
    auto* body = _bodyView.Get();
    return body ? body->GetTransform() : nullptr;
}

// From here CheckDead reports true, and a ForceDead passes None instead of Clash, so the hungry
// face is kept.
void PlayerPresenter::LossItem() {
    _status = kStatus::LossItem;
    if (auto* idle = _idleView.Get()) idle->LossItem();
}

void PlayerPresenter::PlayStart() {
    if (auto* playStart = _playStartView.Get()) playStart->Execute();
}

bool PlayerPresenter::CheckDead() {
    return _status != kStatus::None;
}

// The argument is worked out before Dead overwrites the status: None gives Clash, Damage or
// LossItem gives None. For a player already Dead the call changes nothing.
void PlayerPresenter::ForceDead() {
    // A Boy already hurt (drowning) or still hungry keeps the face that tells why he lost; a clash
    // face would show a hurt with nothing touching him. Only a fine Boy is struck by the clash.
    Dead(_status == kStatus::None ? kDeadType::Clash : kDeadType::None);
}

void PlayerPresenter::Clear() {
    if (auto* clear = _clearView.Get()) clear->Execute();
}

void PlayerPresenter::Dispose() {
    if (Engine::SceneObject* object = _viewObject.Get()) Engine::Object::Destroy(object);
    _compositeDisposable.Dispose();
}

// The Trap tag is tested before Item, and an object with neither tag has no effect.
void PlayerPresenter::OnHit(const CollisionHitData& hit) {
    if (_status == kStatus::Dead) return;
    if (hit.CompareHitTag(InspectorData::Tag::Trap))
        HitTrap(hit);
    else if (hit.CompareHitTag(InspectorData::Tag::Item))
        HitItem(hit);
}

void PlayerPresenter::HitTrap(const CollisionHitData& hit) {
    auto* trap = hit.HitObject->GetComponent<View::ITrapView>();
    if (!trap) {
        Engine::Debug::LogError("PlayerPresenter: the trap " + NameOf(hit.HitObject) + " has no trap view");
        return;
    }
    // Both answers are read before Execute runs the trap's own code, so a change it makes to the
    // trap cannot alter the outcome of this hit.
    const kDeadType deadType = trap->DeadType();
    const bool needDead = trap->NeedDead();
    trap->Execute(hit.HitPoint);
    // A trap that need not kill stops here with the status at Damage, which OnExit can take back
    // to None; a deadly one goes on to Dead.
    if (!needDead) {
        Damage(deadType);
        return;
    }
    // Shown before Dead, whose signal may end the stage and with it the objects used here.
    if (auto* effect = _hitEffectView.Get()) effect->Execute(hit.HitObject.Get(), hit.HitPoint, deadType);
    Dead(deadType);
}

void PlayerPresenter::HitItem(const CollisionHitData& hit) {
    auto* item = hit.HitObject->GetComponent<View::IItemView>();
    if (!item) {
        Engine::Debug::LogError("PlayerPresenter: the item " + NameOf(hit.HitObject) + " has no item view");
        return;
    }
    // The item's object goes at the end of the frame, so its type is still there after Execute.
    item->Execute(hit.HitPoint);
    if (auto* clear = _clearView.Get()) clear->GetItem(item->ItemType());
    _onGetItemubject.OnNext();
}

// Unlike Dead, this sends no signal; others learn of the hurt by asking CheckDead or Status.
void PlayerPresenter::Damage(kDeadType deadType) {
    if (_status == kStatus::Dead) return;
    _status = kStatus::Damage;
    if (auto* dead = _deadView.Get()) dead->Damage(deadType);
}

void PlayerPresenter::Dead(kDeadType deadType) {
    if (_status == kStatus::Dead) return;
    // Set before the view and the signal, so a subscriber that calls ForceDead in response is
    // turned away by the check above and the signal is not sent twice.
    _status = kStatus::Dead;
    if (auto* dead = _deadView.Get()) dead->Execute(deadType);
    // Last: a subscriber may end the stage and with it this presenter.
    _deadSubject.OnNext();
}

// The end of a contact returns a player who is not dead to None and to the idle look.
void PlayerPresenter::OnExit(const CollisionHitData&) {
    if (_status == kStatus::Dead) return;
    _status = kStatus::None;
    if (auto* idle = _idleView.Get()) idle->Execute();
}

} // namespace App::Game::Presenter
