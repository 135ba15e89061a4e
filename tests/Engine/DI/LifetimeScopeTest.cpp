/*
 * Follows a LifetimeScope component through the life of its scene object. Adding Scope runs
 * Configure, builds the container and injects the Consumer already in the scene; the frames then
 * start the Greeter entry point, and destroying the object disposes it. Greeter reports through
 * the global g_log, which the test must clear first.
 */
#include "Engine/DI/LifetimeScope.h"
#include "Engine/Core/IDisposable.h"
#include "Engine/DI/IInjectable.h"
#include "Engine/DI/IStartable.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
std::vector<std::string> g_log;

struct Greeter : DI::IStartable, IDisposable {
    void Start() override { g_log.push_back("start"); }
    void Dispose() override { g_log.push_back("dispose"); }
};

struct Consumer : Behaviour, DI::IInjectable {
    std::shared_ptr<Greeter> greeter;
    void Inject(const DI::IObjectResolver& r) override { greeter = r.Resolve<Greeter>(); }
};

struct Scope : DI::LifetimeScope {
    void Configure(DI::ContainerBuilder& b) override {
        b.RegisterEntryPoint<Greeter>([](const DI::IObjectResolver&) { return std::make_shared<Greeter>(); });
    }
};

class LifetimeScopeTest : public Tests::EngineFixture {};
} // namespace

TEST_F(LifetimeScopeTest, InjectsStartsOnceAndDisposesWithTheObject) {
    g_log.clear();
    // The consumer has to exist before Scope is added, because the test expects injection at that
    // moment, before a frame has run.
    auto* consumer = SceneObject::Create("Consumer")->AddComponent<Consumer>();
    SceneObject* root = SceneObject::Create("Root");
    root->AddComponent<Scope>();
    EXPECT_TRUE(consumer->greeter) << "the scene's injectables are injected when the scope is created";
    EXPECT_TRUE(g_log.empty()) << "entry points start before the first frame, not at creation";
    Runtime::RunFrames(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"start"}));
    Object::Destroy(root);
    Runtime::RunFrame();
    // The consumer still holds a share of the greeter, so the dispose line comes from the scope
    // ending and not from the last reference going away.
    EXPECT_EQ(g_log, (std::vector<std::string>{"start", "dispose"}));
}
