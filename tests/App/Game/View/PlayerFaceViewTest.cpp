/*
 * Checks which face the player shows after eating, clearing, hunger, hurts and deaths, and when
 * that face's animation starts. The first test runs a table of steps, each case on a newly built
 * player, and reads back the active face object. The second follows the animation's clock through
 * two hurts in a row. The steps act through the clear, dead and idle views, never on the face view
 * itself.
 */
#include "App/Game/View/PlayerFaceView.h"

#include "App/Game/PlayFixture.h"
#include "App/Game/View/PlayerClearView.h"
#include "App/Game/View/PlayerDead2DView.h"
#include "App/Game/View/PlayerIdleView.h"
#include "Engine/Rendering/Animation.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using App::Game::Const::kDeadType;
using App::Game::Const::kItemType;
using namespace App::Game::View;

namespace {

class PlayerFaceViewTest : public Tests::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        WritePlayer();
    }
    // Call it before Shown, View or AnimationOf, since they use the body it stores. A failed build
    // leaves the body null and returns null, so callers assert on the result first.
    Engine::SceneObject* MakeBoy() {
        Engine::SceneObject* boy = Build("Player/Boy");
        _body = boy ? boy->FindChild("Body") : nullptr;
        return boy;
    }
    // The names of the face objects now shown.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (auto& face : _body->FindChild("Face")->Children())
            if (face->ActiveSelf()) out.push_back(face->Name());
        return out;
    }

public:
    // Public because the steps reach it through a reference to this base class, and a test body,
    // being in a derived class, could not use a protected member that way.
    template <class T> T* View() const { return _body->GetComponent<T>(); }

protected:
    Engine::Animation* AnimationOf(const char* face) const {
        return _body->FindChild(std::string("Face/") + face)->GetComponent<Engine::Animation>();
    }

    Engine::SceneObject* _body = nullptr;
};

} // namespace

TEST_F(PlayerFaceViewTest, EachWayOfBeingHurtOrPleasedShowsItsFace) {
    using Step = std::function<void(PlayerFaceViewTest&)>;
    // The steps run in order, and the face is the one name expected to be shown at the end.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* face;
    };
    auto eat = [](PlayerFaceViewTest& t) { t.View<PlayerClearView>()->GetItem(kItemType::Food); };
    auto clear = [](PlayerFaceViewTest& t) { t.View<PlayerClearView>()->Execute(); };
    // The death type is captured by value because the step runs long after this function has
    // returned.
    auto die = [](kDeadType d) {
        return [d](PlayerFaceViewTest& t) { t.View<PlayerDead2DView>()->Execute(d); };
    };
    auto hurt = [](kDeadType d) {
        return [d](PlayerFaceViewTest& t) { t.View<PlayerDead2DView>()->Damage(d); };
    };
    auto hungry = [](PlayerFaceViewTest& t) { t.View<PlayerIdleView>()->LossItem(); };
    auto idle = [](PlayerFaceViewTest& t) { t.View<PlayerIdleView>()->Execute(); };
    // Death types are bit flags, so the mixed cases fix which one wins: Drown beats Explosion, and
    // Explosion beats Blood. None is a bit of its own; with it set, even an explosion leaves the
    // hungry face. After a death, a hurt still changes the face, but another death does not.
    const Case cases[] = {
        {"a new player", {}, "Idle"},
        {"eating sticks through the clear", {eat, clear}, "Eating"},
        {"a clear without eating", {clear}, "Clear"},
        {"hungry", {hungry}, "HungryIdle"},
        {"hungry, then back to idle", {hungry, idle}, "Idle"},
        {"an explosion chars", {die(kDeadType::Explosion)}, "Charred"},
        {"drowning wins over the explosion", {die(kDeadType::Drown | kDeadType::Explosion)}, "Drown"},
        {"explosion and blood char", {die(kDeadType::Explosion | kDeadType::Blood)}, "Charred"},
        {"a clash is plain damage", {die(kDeadType::Clash)}, "Damage"},
        {"the None bit changes nothing", {hungry, die(kDeadType::None | kDeadType::Explosion)}, "HungryIdle"},
        {"a hurt changes the face only", {hurt(kDeadType::Blood)}, "Damage"},
        {"a hurt after death still shows", {die(kDeadType::Clash), hurt(kDeadType::Drown)}, "Drown"},
        {"a second death shows nothing new", {die(kDeadType::Clash), die(kDeadType::Explosion)}, "Damage"},
    };
    for (const auto& c : cases) {
        Engine::SceneObject* boy = MakeBoy();
        ASSERT_TRUE(boy) << c.name;
        for (const auto& step : c.steps)
            step(*this);
        // Comparing with a list of one name also fails when a former face was left showing.
        EXPECT_EQ(Shown(), std::vector<std::string>{c.face}) << c.name;
        // The frame lets the destroyed player go before the next case builds its own.
        Engine::Object::Destroy(boy);
        Engine::Runtime::RunFrame();
    }
}

TEST_F(PlayerFaceViewTest, TheFaceAnimationRestartsATenthOfASecondAfterEachChange) {
    ASSERT_TRUE(MakeBoy());
    auto* face = View<PlayerDead2DView>();
    face->Damage(kDeadType::Clash);
    Engine::Animation* damage = AnimationOf("Damage");
    Engine::Runtime::RunSeconds(0.05f);
    EXPECT_FALSE(damage->IsPlaying()) << "not yet";
    // That makes 0.11 s since the hurt, just past the tenth of a second, so the animation has run
    // for about 0.01 s.
    Engine::Runtime::RunSeconds(0.06f);
    ASSERT_TRUE(damage->IsPlaying());
    EXPECT_LT(damage->Time(), 0.03f);

    Engine::Runtime::RunSeconds(0.5f);
    EXPECT_GT(damage->Time(), 0.45f);
    // The restart must come even though the face does not change. After 0.08 s the old run is
    // still going, at about 0.59 s; after 0.12 s the new run is about 0.02 s old.
    face->Damage(kDeadType::Blood); // the same face again
    Engine::Runtime::RunSeconds(0.08f);
    EXPECT_GT(damage->Time(), 0.5f) << "still the old run";
    Engine::Runtime::RunSeconds(0.04f);
    EXPECT_LT(damage->Time(), 0.05f) << "started again from the beginning";
    EXPECT_TRUE(damage->IsPlaying());
}
