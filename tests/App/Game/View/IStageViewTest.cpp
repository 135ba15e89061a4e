/*
 * Checks that looking up components by interface, from a stage view or from a stage presenter,
 * finds those on the root and on its active descendants. The fakes supply just enough for this:
 * the presenter hands out its view's transform, and the lookup starts from there. Both routes must
 * give the same objects in the same order.
 */
#include "App/Game/View/IStageView.h"

#include "App/Game/Presenter/IStagePresenter.h"
#include "App/Game/View/IStageObjectView.h"
#include "Engine/Scene/Behaviour.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using App::Game::View::IStageObjectView;

namespace {
class FakeStageView : public Behaviour, public App::Game::View::IStageView {
public:
    Transform* GetTransform() const override { return Behaviour::GetTransform(); }
    Transform* GetPlayerPositionTransform() const override { return nullptr; }
    bool CheckExistItem() const override { return false; }
    void PlayStart() override {}
    void TouchStart(Vector3) override {}
    void TouchMove(Vector3) override {}
    void TouchEnd(Vector3) override {}
    void Dispose() override {}
};
// Being both a Behaviour and an IStageObjectView lets it be attached to a scene object and still
// be found by its interface.
class FakeStageObject : public Behaviour, public IStageObjectView {
public:
    void PlayStart() override {}
};
// Reaches the stage through the view, as the stage presenter does; an empty one has no stage.
class FakeStagePresenter : public App::Game::Presenter::IStagePresenter, public IDisposable {
public:
    explicit FakeStagePresenter(FakeStageView* view) : _view(view) {}
    Transform* GetPlayerPositionTransform() const override { return nullptr; }
    IDisposable& GetDisposable() override { return *this; }
    // A null view gives a null transform, which the lookup must turn into an empty result.
    Transform* GetTransform() const override { return _view ? _view->GetTransform() : nullptr; }
    bool CheckExistItem() const override { return false; }
    void PlayStart() override {}
    void TouchStart(Vector3) override {}
    void TouchMove(Vector3) override {}
    void TouchEnd(Vector3) override {}
    void Dispose() override {}

private:
    FakeStageView* _view;
};
class IStageViewTest : public Tests::EngineFixture {};

// The interface pointer is cast across to Component to reach the name, so whatever is found must
// also be a Component.
std::vector<std::string> Names(const std::vector<IStageObjectView*>& found) {
    std::vector<std::string> out;
    for (auto* f : found)
        out.push_back(dynamic_cast<Component*>(f)->Name());
    return out;
}
} // namespace

TEST_F(IStageViewTest, ComponentLookupsCoverTheRootAndItsActiveDescendants) {
    SceneObject* stage = SceneObject::Create("Stage");
    auto* view = stage->AddComponent<FakeStageView>();
    stage->AddComponent<FakeStageObject>();
    SceneObject* cup = SceneObject::Create("Cup", stage->GetTransform());
    cup->AddComponent<FakeStageObject>();
    SceneObject::Create("Lid", cup->GetTransform())->AddComponent<FakeStageObject>();
    SceneObject* hidden = SceneObject::Create("Hidden", stage->GetTransform());
    hidden->AddComponent<FakeStageObject>();
    // Turned off after its component is added, so the component exists but must be left out.
    hidden->SetActive(false);
    // Created without a parent, so it lies outside the stage and must not be found.
    SceneObject::Create("Elsewhere")->AddComponent<FakeStageObject>();

    // The vector comparison also fixes the order: the root first, then Cup before its own child
    // Lid.
    const std::vector<std::string> expected{"Stage", "Cup", "Lid"};
    EXPECT_EQ(Names(view->GetComponentsInChildren<IStageObjectView>()), expected);
    FakeStagePresenter presenter(view);
    EXPECT_EQ(Names(presenter.GetComponents<IStageObjectView>()), expected);
    EXPECT_TRUE(FakeStagePresenter(nullptr).GetComponents<IStageObjectView>().empty());
}
