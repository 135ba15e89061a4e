/*
 * Checks the hit and exit records that a detector on a child object reports for the player's body.
 * Each test builds a player from JSON, subscribes to both streams and runs frames until a record
 * arrives. Solid contacts are compared with the engine's own contact data, and triggers with the
 * closest point of the other collider. The tests also cover repeated contact, exits and a contact
 * at the player's very position.
 */
#include "App/Game/View/PlayerHitDetect2DView.h"

#include "App/Game/Const/CollisionHitData.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Physics2D/PhysicsScene.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using App::Game::Const::CollisionHitData;
using App::Game::View::PlayerHitDetect2DView;
using Engine::Vector3;

namespace {

class PlayerHitDetect2DViewTest : public Tests::EngineFixture {
protected:
    // The position is copied when the record arrives because the other object may have moved on by
    // the time the test checks the direction.
    struct Seen {
        CollisionHitData data;
        Vector3 hitObjectPosition; // where the other object was when the record came
    };

    // The player: a ball whose detector sits on a child and listens to the body's object.
    void MakePlayer(const std::string& body, Engine::Vector2 position) {
        // The body's JSON is spliced in as the first component, so each test chooses its own body
        // type and gravity.
        WriteContent("Player.json", R"({"name": "Player", "tag": "Player",
            "components": [)" + body + R"(, {"type": "CircleCollider2D", "radius": 0.5}],
            "children": [{"name": "Detector", "components": [
                {"type": "PlayerHitDetect2DView", "_rigidbody": {"ref": ".", "component": "Rigidbody2D"}}]}]})");
        _player = Engine::Instantiate(Engine::Resources::LoadTemplate("Player"));
        ASSERT_TRUE(_player);
        _player->GetTransform()->SetPosition(position);
        // Records the engine's contacts on the same object, which gives an independent value for
        // the expected hit point.
        _contacts = _player->AddComponent<Tests::ContactRecorder>();
        auto* view = _player->FindChild("Detector")->GetComponent<PlayerHitDetect2DView>();
        Watch(view->ObservableOnHit(), _hits);
        Watch(view->ObservableOnExit(), _exits);
    }
    // The list is captured by reference and must outlive the subscription; the callers pass
    // members of the fixture. A record without a hit object is stored with a zero position.
    void Watch(const Engine::Rx::Observable<CollisionHitData>& stream, std::vector<Seen>& into) {
        stream.Subscribe([&into](const CollisionHitData& d) {
            into.push_back({d, d.HitObject ? d.HitObject->GetTransform()->Position() : Vector3()});
        });
    }
    // The condition is tested before each frame, and the default limit is 3 times 60, or 180
    // frames. Reaching the limit is not reported, so callers must check the count afterwards.
    template <class Predicate> void RunUntil(Predicate done, float limitSeconds = 3.0f) {
        for (int frame = 0; frame < static_cast<int>(limitSeconds * 60) && !done(); ++frame)
            Engine::Runtime::RunFrame();
    }
    Vector3 PlayerPosition() const { return _player->FindChild("Detector")->GetTransform()->Position(); }

    Engine::SceneObject* _player = nullptr;
    Tests::ContactRecorder* _contacts = nullptr;
    std::vector<Seen> _hits;
    std::vector<Seen> _exits;
};

} // namespace

TEST_F(PlayerHitDetect2DViewTest, AFallingTrapIsOneHitAtTheFirstContactPoint) {
    // A kinematic player is not pushed away by the trap. The trap's underside starts at 1.5 and
    // the ball's top is at 0.5, so it falls one unit before touching.
    MakePlayer(R"({"type": "Rigidbody2D", "bodyType": "Kinematic"})", {0, 0});
    Engine::SceneObject* trap = Tests::MakeBox("Trap", {0, 2}, {1, 1});

    RunUntil([&] { return !_hits.empty(); });
    ASSERT_EQ(_hits.size(), 1u);
    // Keeps the trap in contact for a while, so a record for each frame of touching would show up
    // as extra hits.
    Engine::Runtime::RunSeconds(0.3f);
    EXPECT_EQ(_hits.size(), 1u) << "resting on the player is still one contact";
    EXPECT_TRUE(_exits.empty()) << "collision exits are not reported";

    const CollisionHitData& hit = _hits[0].data;
    EXPECT_EQ(hit.SelfObject.Get(), _player);
    EXPECT_EQ(hit.HitObject.Get(), trap);
    ASSERT_FALSE(_contacts->enters.empty());
    const Engine::Vector2 first = _contacts->enters[0].GetContact(0).point;
    EXPECT_EQ(hit.HitPoint, Vector3(first.x, first.y, 0.0f));
    EXPECT_NEAR(hit.HitPoint.y, 0.5f, 0.05f) << "the top of the player's ball";
    // The direction runs from the player to the other object's position, not to the contact point.
    // The player has not moved, so its position can be read now, while the trap's must be the
    // stored one.
    EXPECT_EQ(hit.Direction, (_hits[0].hitObjectPosition - PlayerPosition()).Normalized());
    EXPECT_NEAR(hit.Direction.Magnitude(), 1.0f, 1e-5f);
}

TEST_F(PlayerHitDetect2DViewTest, TriggersReportTheClosestPointOfTheOtherColliderOnEnterAndExit) {
    // Water spanning x 1..3; the player drifts through it without gravity.
    Engine::SceneObject* water = Tests::MakeStaticBox("Water", {2, 0}, {2, 2});
    // Made a trigger before the player exists, so the water never acts as a solid wall.
    water->GetComponent<Engine::Collider2D>()->SetIsTrigger(true);
    MakePlayer(R"({"type": "Rigidbody2D", "gravityScale": 0})", {-1, 0});
    // From x -1 with radius 0.5, the ball touches the water when its centre is at 0.5, after about
    // 0.5 s. It leaves at 3.5, after about 1.5 s, well within the 3 s limit.
    _player->GetComponent<Engine::Rigidbody2D>()->SetVelocity({3, 0});

    RunUntil([&] { return !_exits.empty(); });
    ASSERT_EQ(_hits.size(), 1u);
    ASSERT_EQ(_exits.size(), 1u);
    for (const auto* seen : {&_hits[0], &_exits[0]}) {
        EXPECT_EQ(seen->data.SelfObject.Get(), _player);
        EXPECT_EQ(seen->data.HitObject.Get(), water);
    }
    // On entry the centre is still left of the water, so the closest point is on the face at x 1.
    // On exit the centre is past x 3, so it is the far face, and the direction points back to the
    // left.
    EXPECT_EQ(_hits[0].data.HitPoint, Vector3(1, 0, 0)) << "the water's near face, level with the player";
    EXPECT_EQ(_exits[0].data.HitPoint, Vector3(3, 0, 0));
    EXPECT_EQ(_hits[0].data.Direction, Vector3(1, 0, 0));
    EXPECT_EQ(_exits[0].data.Direction, Vector3(-1, 0, 0));
}

TEST_F(PlayerHitDetect2DViewTest, AContactAtThePlayersOwnPositionHasNoDirection) {
    MakePlayer(R"({"type": "Rigidbody2D", "gravityScale": 0})", {0, 0});
    // Centred on the player, so the offset has zero length and normalizing it must give zero
    // rather than a division by zero.
    Engine::SceneObject* zone = Tests::MakeStaticBox("Zone", {0, 0}, {0.2f, 0.2f});
    zone->GetComponent<Engine::Collider2D>()->SetIsTrigger(true);
    RunUntil([&] { return !_hits.empty(); }, 0.5f);
    ASSERT_EQ(_hits.size(), 1u);
    EXPECT_EQ(_hits[0].data.Direction, Vector3::Zero());
    EXPECT_EQ(_hits[0].data.HitPoint, Vector3::Zero()) << "inside the other collider: the position itself";
}
