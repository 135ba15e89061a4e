/*
 * Drives an endless chain of cover moves, each started by the end of the one before. Start hooks
 * the game locator, loads the backdrop scene additively if it exists, and calls Step(0); from then
 * on Step passes itself on through the cover's callback and a delayed call. The step number alone
 * carries the state: it decides both the cover type and the direction.
 */
#include "App/Demo/TransitionsDemo.h"

#include "App/Core/Controller/IInGameController.h"
#include "App/Core/Service/GameServiceLocator.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Tween/Tweens.h"
#include "LoomLib/SceneTransitionsController.h"

#include <string>

INKGUARD_REGISTER_COMPONENT(App::Demo::TransitionsDemo);

namespace App::Demo {

using kType = LoomLib::SceneTransitionsController::kType;

void TransitionsDemo::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_cover", _cover);
    visitor.Field("_BackdropScene", _BackdropScene);
    visitor.Field("_Duration", _Duration);
    visitor.Field("_Hold", _Hold);
}

void TransitionsDemo::Start() {
    // The stage scene waits for the game flow to prepare it; here the demo does, with stage 1.
    _locatedToken = Core::Service::GameServiceLocator::OnLocatedGameController() += [] {
        if (auto game = Core::Service::GameServiceLocator::GetGameController())
            game->Prepare(1, false, [] {});
    };
    // The handler above is added before this load, so a game controller located during it still
    // gets prepared.
    if (!_BackdropScene.empty() && Engine::SceneManager::SceneExists(_BackdropScene))
        Engine::SceneManager::LoadSceneAsync(_BackdropScene, Engine::LoadSceneMode::Additive);
    Step(0);
}

void TransitionsDemo::OnDestroy() {
    Core::Service::GameServiceLocator::OnLocatedGameController() -= _locatedToken;
}

void TransitionsDemo::Step(int step) {
    auto* cover = _cover.Get();
    if (!cover) {
        Engine::Debug::LogError("TransitionsDemo: no cover");
        return;
    }
    // Steps 0 and 1 close and open Black, 2 and 3 do the same with Soft, and step 4 is Black
    // again.
    const kType type = (step / 2) % 2 == 0 ? kType::Black : kType::Soft;
    const bool closing = step % 2 == 0;
    Engine::Debug::Log(std::string("Transitions: ") + (type == kType::Black ? "Black " : "Soft ") +
                       (closing ? "out" : "in"));
    // The cover's callback and the delayed call may both outlast this component, so each checks
    // the reference first.
    Engine::Ref<TransitionsDemo> self(this);
    auto next = [self, step] {
        if (self)
            Engine::Tween::Tweens::DelayedCall(self->_Hold, [self, step] {
                if (self) self->Step(step + 1);
            });
    };
    if (closing) {
        // Set only when closing; the opening step that follows reuses the same type.
        cover->SetType(type);
        cover->TransitionOut(_Duration, next);
    } else {
        cover->TransitionIn(_Duration, next);
    }
}

} // namespace App::Demo
