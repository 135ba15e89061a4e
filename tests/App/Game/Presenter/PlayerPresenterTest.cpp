/*
 * Tests PlayerPresenter, which turns contacts into view calls, a status and two signals. Build
 * makes a player object whose fake views write what they are asked into one journal, adds traps,
 * an item and ground to touch, and constructs the presenter on that player. Send then pushes a
 * contact through the fake hit detector or calls the presenter directly. Since the presenter's
 * signals go into the same journal, a test can check the order of view calls and signals as well
 * as the resulting status.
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
#include "Engine/Core/EnumTraits.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using App::Game::Const::CollisionHitData;
using App::Game::Const::kDeadType;
using App::Game::Const::kItemType;
using App::Game::Presenter::PlayerPresenter;
using Status = PlayerPresenter::kStatus;
namespace View = App::Game::View;

namespace {

// One list shared by the fakes and living as long as the process, so Build has to clear it for
// each new world.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
// Journal entries show a death type as its number: 1 for None, 2 for a clash, 4 for Blood, 8 for
// Explosion.
std::string Flags(kDeadType t) {
    return std::to_string(static_cast<int>(t));
}

// The player views, each writing what it is asked into the journal.
class RecordingIdleView : public Engine::Behaviour, public View::IPlayerIdleView {
public:
    void Execute() override { Journal().push_back("idle"); }
    void LossItem() override { Journal().push_back("hungry"); }
};
class RecordingBodyView : public Engine::Behaviour, public View::IPlayerBodyView {
public:
    // The component base has a function of the same name, so this forwards to it by qualified
    // name; without the qualifier it would call itself without end.
    Engine::Transform* GetTransform() const override { return Component::GetTransform(); }
};
class RecordingDeadView : public Engine::Behaviour, public View::IPlayerDeadView {
public:
    void Execute(kDeadType t) override { Journal().push_back("dead " + Flags(t)); }
    void Damage(kDeadType t) override { Journal().push_back("damage " + Flags(t)); }
};
class RecordingClearView : public Engine::Behaviour, public View::IPlayerClearView {
public:
    void Execute() override { Journal().push_back("clear"); }
    void GetItem(kItemType t) override {
        Journal().push_back("got item " + std::to_string(static_cast<int>(t)));
    }
};
class RecordingPlayStartView : public Engine::Behaviour, public View::IPlayerPlayStartView {
public:
    void Execute() override { Journal().push_back("released"); }
};
class RecordingHitEffectView : public Engine::Behaviour, public View::IPlayerHitEffectView {
public:
    void Execute(Engine::SceneObject* hit, Engine::Vector3 p, kDeadType t) override {
        Journal().push_back("particles " + hit->Name() + " " + std::to_string(p.x) + " " + Flags(t));
    }
};

// Hands the presenter streams to listen to, while the subjects behind them are public so that Send
// can push contacts in.
class FakeHitDetect : public Engine::Behaviour, public View::IPlayerHitDetectView {
public:
    Engine::Rx::Observable<CollisionHitData> ObservableOnHit() const override { return hit.AsObservable(); }
    Engine::Rx::Observable<CollisionHitData> ObservableOnExit() const override { return exit.AsObservable(); }
    Engine::Rx::Subject<CollisionHitData> hit, exit;
};

// As created it is a trap that hurts without killing; Build changes the Bomb into a lethal one.
class FakeTrap : public Engine::Behaviour, public View::ITrapView {
public:
    bool needDead = false;
    kDeadType deadType = kDeadType::Blood;
    bool NeedDead() const override { return needDead; }
    kDeadType DeadType() const override { return deadType; }
    void Execute(Engine::Vector3 p) override {
        Journal().push_back("trap " + Name() + " " + std::to_string(p.x));
    }
};

class FakeItem : public Engine::Behaviour, public View::IItemView {
public:
    kItemType ItemType() const override { return kItemType::Food; }
    void Execute(Engine::Vector3) override { Journal().push_back("item taken"); }
};

// What Send can do to the player. Hurt, Lethal, Item and Untagged go in as hits and Exit as an
// exit; LossItem and ForceDead are direct calls. Untagged uses the ground, which does have a tag,
// but neither the trap's nor the item's.
enum class Event { Hurt, Lethal, Item, Exit, Untagged, LossItem, ForceDead };

class PlayerPresenterTest : public Tests::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Build();
    }
    // A fresh world: the player with its views, two traps, an item and the ground.
    void Build() {
        // The presenter of the last world goes before the runtime that holds its player is reset.
        _presenter.reset();
        Engine::Runtime::Reset();
        Journal().clear();
        _deadSignals = _itemSignals = 0;
        _player = Engine::SceneObject::Create("Boy");
        _player->AddComponent<RecordingIdleView>();
        // Views may sit anywhere under the player object.
        auto* body = Engine::SceneObject::Create("Body", _player->GetTransform());
        body->AddComponent<RecordingBodyView>();
        body->AddComponent<RecordingDeadView>();
        body->AddComponent<RecordingClearView>();
        body->AddComponent<RecordingPlayStartView>();
        body->AddComponent<RecordingHitEffectView>();
        _detect = body->AddComponent<FakeHitDetect>();

        _hurt = MakeHazard("Water", App::Game::Const::InspectorData::Tag::Trap);
        _hurt->AddComponent<FakeTrap>();
        _lethal = MakeHazard("Bomb", App::Game::Const::InspectorData::Tag::Trap);
        auto* bomb = _lethal->AddComponent<FakeTrap>();
        bomb->needDead = true;
        bomb->deadType = kDeadType::Explosion;
        _item = MakeHazard("Apple", App::Game::Const::InspectorData::Tag::Item);
        _item->AddComponent<FakeItem>();
        _ground = MakeHazard("Ground", App::Game::Const::InspectorData::Tag::Ground);

        // Made last, as it receives the player object alone and has to find the views under it by
        // itself.
        _presenter = std::make_unique<PlayerPresenter>(_player);
        // The signals go into the journal as well as the counters, so their place after the view
        // calls can be checked.
        _presenter->ObservableOnDead().Subscribe(
            [this] { Journal().push_back("signal dead"), ++_deadSignals; });
        _presenter->ObservableOnGetItem().Subscribe(
            [this] { Journal().push_back("signal item"), ++_itemSignals; });
    }
    void TearDown() override {
        _presenter.reset();
        EngineFixture::TearDown();
    }
    static Engine::SceneObject* MakeHazard(const char* name, std::string_view tag) {
        auto* o = Engine::SceneObject::Create(name);
        o->SetTag(std::string(tag));
        return o;
    }
    // The contact point is fixed at x = 1.5, which std::to_string prints as "1.500000" in the trap
    // and particle entries.
    CollisionHitData Hit(Engine::SceneObject* other) const {
        return {_player, other, {1.5f, 2.0f, 0.0f}, {0, 1, 0}};
    }
    void Send(Event e) {
        switch (e) {
        case Event::Hurt:
            _detect->hit.OnNext(Hit(_hurt));
            break;
        case Event::Lethal:
            _detect->hit.OnNext(Hit(_lethal));
            break;
        case Event::Item:
            _detect->hit.OnNext(Hit(_item));
            break;
        case Event::Exit:
            _detect->exit.OnNext(Hit(_hurt));
            break;
        case Event::Untagged:
            _detect->hit.OnNext(Hit(_ground));
            break;
        case Event::LossItem:
            _presenter->LossItem();
            break;
        case Event::ForceDead:
            _presenter->ForceDead();
            break;
        }
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(Journal().begin(), Journal().end(), line));
    }

    Engine::SceneObject* _player = nullptr;
    Engine::SceneObject *_hurt = nullptr, *_lethal = nullptr, *_item = nullptr, *_ground = nullptr;
    FakeHitDetect* _detect = nullptr;
    std::unique_ptr<PlayerPresenter> _presenter;
    int _deadSignals = 0;
    int _itemSignals = 0;
};

} // namespace

TEST_F(PlayerPresenterTest, StatusFollowsContactsAndDeathIsFinal) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        Status status;
        int deadSignals;
        int itemSignals;
    };
    // In the last row the first lethal contact gives the one death signal; the five events after
    // it must change neither the status nor the counts.
    const Case cases[] = {
        {"a fresh player is fine", {}, Status::None, 0, 0},
        {"a non-lethal trap hurts", {Event::Hurt}, Status::Damage, 0, 0},
        {"leaving the trap heals", {Event::Hurt, Event::Exit}, Status::None, 0, 0},
        {"a lethal trap kills", {Event::Lethal}, Status::Dead, 1, 0},
        {"hungry", {Event::LossItem}, Status::LossItem, 0, 0},
        {"any exit resets hunger", {Event::LossItem, Event::Exit}, Status::None, 0, 0},
        {"taking the item leaves the status", {Event::LossItem, Event::Item}, Status::LossItem, 0, 1},
        {"an item while fine", {Event::Item}, Status::None, 0, 1},
        {"untagged contacts change nothing", {Event::Hurt, Event::Untagged}, Status::Damage, 0, 0},
        {"a hurt player can be killed", {Event::Hurt, Event::Lethal}, Status::Dead, 1, 0},
        {"ForceDead on a hurt player", {Event::Hurt, Event::ForceDead}, Status::Dead, 1, 0},
        {"a dead player ignores everything",
         {Event::Lethal, Event::Lethal, Event::Hurt, Event::Item, Event::Exit, Event::ForceDead},
         Status::Dead,
         1,
         0},
    };
    for (const auto& c : cases) {
        Build();
        for (Event e : c.events)
            Send(e);
        EXPECT_EQ(_presenter->Status(), c.status) << c.name;
        // CheckDead covers more than death: hurt and hungry count too, and None alone passes as
        // fine.
        EXPECT_EQ(_presenter->CheckDead(), c.status != Status::None) << c.name;
        EXPECT_EQ(_deadSignals, c.deadSignals) << c.name;
        EXPECT_EQ(_itemSignals, c.itemSignals) << c.name;
    }
}

TEST_F(PlayerPresenterTest, ContactsDriveTheViewsInOrder) {
    // A trap reacts before the player does, and a trap that does not kill brings no particles and
    // no signal.
    Send(Event::Hurt);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"trap Water 1.500000", "damage 4"}));

    Journal().clear();
    // The player is still hurt at this point, and taking the item works all the same.
    Send(Event::Item);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"item taken", "got item 0", "signal item"}));

    Journal().clear();
    Send(Event::Exit);
    Send(Event::LossItem);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"idle", "hungry"}));

    // The trap reacts first, then the particles, the death, and last the signal.
    Journal().clear();
    Send(Event::Lethal);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"trap Bomb 1.500000", "particles Bomb 1.500000 8",
                                                   "dead 8", "signal dead"}));
    // Nothing at all is written after death, so the presenter must look at the status before it
    // runs the trap.
    Journal().clear();
    Send(Event::Lethal);
    Send(Event::ForceDead);
    EXPECT_TRUE(Journal().empty()) << "a second bomb does not even explode";
}

TEST_F(PlayerPresenterTest, ForceDeadKillsByClashAndPlayStartAndClearReachTheirViews) {
    _presenter->PlayStart();
    _presenter->Clear();
    // A player who is fine is forced dead with type 2, the clash; the hungry or hurt one in the
    // next test gets type 1.
    _presenter->ForceDead();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"released", "clear", "dead 2", "signal dead"}));
    EXPECT_EQ(_presenter->GetBodyTransform(), _player->FindChild("Body")->GetTransform());
}

// The clear check ends a hungry or hurt Boy's stage: he dies without a new face (dead type None),
// keeping the hungry or drowned face that says why.
TEST_F(PlayerPresenterTest, ForceDeadOnAHungryOrHurtPlayerKeepsHisFace) {
    for (Event before : {Event::LossItem, Event::Hurt}) {
        Build();
        Send(before);
        // Drops the entries of the first event, such as the trap and damage lines, so that just
        // the death remains to compare.
        Journal().clear();
        _presenter->ForceDead();
        EXPECT_EQ(Journal(), (std::vector<std::string>{"dead 1", "signal dead"}));
        EXPECT_EQ(_presenter->Status(), Status::Dead);
    }
}

TEST_F(PlayerPresenterTest, DisposeRemovesThePlayerAndStopsListening) {
    Engine::Ref<Engine::SceneObject> player(_player);
    _presenter->Dispose();
    // Sent before the frame has run, while the detector still exists, so silence shows that the
    // presenter stopped listening and not that the sender was gone.
    Send(Event::Lethal);
    EXPECT_EQ(_deadSignals, 0);
    EXPECT_TRUE(Journal().empty());
    // The player is gone after this frame; the Ref notices it, where _player would be left
    // dangling.
    Engine::Runtime::RunFrame();
    EXPECT_FALSE(player);
}
