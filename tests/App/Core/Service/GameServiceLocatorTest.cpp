/*
 * Checks how a stage's controller is handed over: LocateGameController stores it and then raises
 * an event, whose handlers fetch it with GetGameController. The locator is static, so what it
 * holds and its handlers carry over from one call to the next. It does not own the controller, so
 * whoever creates one has to keep it alive.
 */
#include "App/Core/Service/GameServiceLocator.h"

#include "App/Core/Controller/IInGameController.h"
#include "Engine/Rx/ReactiveProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using App::Core::Service::GameServiceLocator;

namespace {

struct StubController : App::Core::Controller::IInGameController {
    Engine::Rx::Observable<App::Core::Const::Define::kInGameStatus> ObservableStatus() const override {
        return status.AsObservable();
    }
    void Prepare(int, bool, std::function<void()>) override {}
    void DidTransitionIn() override {}
    void PlayStart() override {}
    void Skip() override {}
    void ChangeSkin() override {}
    Engine::Rx::ReactiveProperty<App::Core::Const::Define::kInGameStatus> status;
};

} // namespace

TEST(GameServiceLocator, StoresTheLatestControllerAndRaisesItsEventInsideTheCall) {
    auto first = std::make_shared<StubController>();
    GameServiceLocator::LocateGameController(first);
    EXPECT_EQ(GameServiceLocator::GetGameController(), first) << "stored without any handler";

    std::vector<App::Core::Controller::IInGameController*> seen;
    // The handler asks the locator instead of being given the controller, so what it records
    // proves that storing comes before raising.
    auto token = GameServiceLocator::OnLocatedGameController() +=
        [&] { seen.push_back(GameServiceLocator::GetGameController().get()); };
    auto second = std::make_shared<StubController>();
    GameServiceLocator::LocateGameController(second);
    EXPECT_EQ(seen, std::vector<App::Core::Controller::IInGameController*>{second.get()})
        << "the handler runs synchronously and already sees the new controller";
    EXPECT_EQ(GameServiceLocator::GetGameController(), second) << "a second registration replaces the first";

    // The event outlives this test but the handler refers to a local vector, so it has to be
    // removed before the test returns.
    GameServiceLocator::OnLocatedGameController() -= token;
    GameServiceLocator::LocateGameController(first);
    EXPECT_EQ(seen.size(), 1u) << "a removed handler is not called";

    // This controller was located last, and this was its only owner.
    first.reset();
    EXPECT_EQ(GameServiceLocator::GetGameController(), nullptr)
        << "the locator does not keep a stage's controller alive";
}
