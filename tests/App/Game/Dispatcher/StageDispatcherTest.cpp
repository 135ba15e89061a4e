/*
 * Drives the stage dispatcher over templates written to test content, by number with Dispatch and
 * by the name of a hand-placed child with DispatchDebug. Both build under the container and pass
 * the stage's view to the injected factory, which records the view and returns a fake presenter.
 * The number of recorded views therefore tells how many stages were really built. Destroyed
 * children stay in the container until a frame has run, so the tests run one before they compare
 * names.
 */
#include "App/Game/Dispatcher/StageDispatcher.h"

#include "App/Game/InGameFakes.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/DI/ContainerBuilder.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using App::Game::Dispatcher::StageDispatcher;
using namespace Tests::InGame;

namespace {

class StageDispatcherTest : public Tests::EngineFixture {
protected:
    // The order matters: the templates are written before the scene is instantiated, and the
    // factory is injected before a test can dispatch.
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* stage : {"Stage3", "Stage5"})
            WriteContent(std::string("Stage/") + stage + ".json",
                         std::string(R"({"name": ")") + stage +
                             R"(", "components": [{"type": "FakeStageView"}]})");
        // Stage7 exists but has no stage view, which makes it a template that loads and still
        // cannot become a stage.
        WriteContent("Stage/Stage7.json", R"({"name": "Stage7"})");
        WriteContent("Stages.json", R"({"name": "Stages", "transform": {"position": [4, 5]},
            "components": [{"type": "StageDispatcher", "_container": "."}]})");
        Engine::SceneObject* root = Engine::Instantiate(Engine::Resources::LoadTemplate("Stages"));
        ASSERT_TRUE(root);
        _dispatcher = root->GetComponent<StageDispatcher>();
        _container = root->GetTransform();
        Engine::DI::ContainerBuilder builder;
        // The factory runs only for a stage whose view was found, so a failed dispatch adds
        // nothing to _views.
        builder.RegisterInstance<StageDispatcher::Factory>([this](App::Game::View::IStageView& view) {
            _views.push_back(&view);
            return std::make_shared<FakeStagePresenter>(view);
        });
        builder.Build()->Inject(*_dispatcher);
    }
    // Children already marked for destruction are left out, so the result shows what will remain.
    std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < _container->ChildCount(); ++i)
            if (!_container->GetChild(i)->GetSceneObject()->IsDestroying())
                names.push_back(_container->GetChild(i)->Name());
        return names;
    }

    StageDispatcher* _dispatcher = nullptr;
    Engine::Transform* _container = nullptr;
    std::vector<App::Game::View::IStageView*> _views;
};

} // namespace

TEST_F(StageDispatcherTest, DispatchBuildsTheNumberedTemplateAtTheContainersOrigin) {
    Engine::SceneObject::Create("Kept", _container);
    auto presenter = _dispatcher->Dispatch(3);
    ASSERT_TRUE(presenter);
    ASSERT_EQ(_views.size(), 1u);
    EXPECT_EQ(presenter->GetTransform(), _views[0]->GetTransform());
    EXPECT_EQ(presenter->GetTransform()->Parent(), _container);
    // The stage sits at the container's origin, and the container itself is at (4, 5).
    EXPECT_EQ(presenter->GetTransform()->Position(), Engine::Vector3(4, 5, 0));
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Kept", "Stage3"}))
        << "Dispatch leaves the container as it is";
}

TEST_F(StageDispatcherTest, DispatchDebugRebuildsTheStagePlacedByHand) {
    Engine::SceneObject::Create("Stage5", _container);
    Engine::SceneObject::Create("Other", _container);
    auto presenter = _dispatcher->DispatchDebug();
    ASSERT_TRUE(presenter);
    Engine::Runtime::RunFrame();
    // Other is gone as well: a debug dispatch clears the container, unlike Dispatch.
    EXPECT_EQ(ChildNames(), std::vector<std::string>{"Stage5"});
    // The hand-placed object has no view, so the one recorded view must come from the template.
    EXPECT_EQ(_views.size(), 1u) << "a fresh copy of Stage/Stage5";
}

TEST_F(StageDispatcherTest, AStageThatCannotBeBuiltFailsWithALogLine) {
    struct Case {
        const char* handPlaced; // nullptr: Dispatch(number) instead
        int number;
    };
    // No template has number 4 and Stage7 lacks a view. The names fail because they have no
    // number, a letter after the number, a different prefix, or no text at all. The empty name is
    // not nullptr, so it still goes through DispatchDebug.
    const Case cases[] = {{nullptr, 4}, {nullptr, 7}, {"Stage", 0}, {"Stage5b", 0}, {"Stages5", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handPlaced ? c.handPlaced : std::to_string(c.number));
        Engine::SceneObject* placed =
            c.handPlaced ? Engine::SceneObject::Create(c.handPlaced, _container) : nullptr;
        Tests::LogCapture errors;
        auto presenter = c.handPlaced ? _dispatcher->DispatchDebug() : _dispatcher->Dispatch(c.number);
        EXPECT_FALSE(presenter);
        EXPECT_FALSE(errors.Lines().empty());
        Engine::Runtime::RunFrame();
        EXPECT_EQ(ChildNames(),
                  c.handPlaced ? std::vector<std::string>{c.handPlaced} : std::vector<std::string>{})
            << "nothing is built and nothing is removed";
        // Each case has to start with an empty container, and so does the last check after the
        // loop.
        if (placed) Engine::Object::Destroy(placed);
        Engine::Runtime::RunFrame();
    }
    Tests::LogCapture errors;
    EXPECT_FALSE(_dispatcher->DispatchDebug()) << "an empty container";
    EXPECT_FALSE(errors.Lines().empty());
}
