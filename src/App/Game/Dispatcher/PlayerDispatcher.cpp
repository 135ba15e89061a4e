/*
 * Picks a template by the number of the player type, builds and places the player, and passes type
 * and object to the injected factory. _Templates is filled through Fields and its order must
 * follow kPlayerType, so Boy (0) takes the first entry. A missing template, a failed build and a
 * missing factory each log an error and return null.
 */
#include "App/Game/Dispatcher/PlayerDispatcher.h"

#include "App/Game/Presenter/IPlayerPresenter.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Content/Template.h"
#include "Engine/Core/Debug.h"
#include "Engine/DI/IObjectResolver.h"
#include "Engine/Scene/SceneObject.h"

#include <string>

INKGUARD_REGISTER_COMPONENT(App::Game::Dispatcher::PlayerDispatcher);

namespace App::Game::Dispatcher {

std::shared_ptr<Presenter::IPlayerPresenter> PlayerDispatcher::Dispatch(Const::kPlayerType playerType,
                                                                        Engine::Transform* parent,
                                                                        Engine::Vector3 position) {
    const auto index = static_cast<std::size_t>(playerType);
    // The sign is tested on the int, because the cast to size_t has already turned -1 into a huge
    // number. The last test catches an empty entry in the list.
    if (static_cast<int>(playerType) < 0 || index >= _Templates.size() || !_Templates[index]) {
        Engine::Debug::LogError("PlayerDispatcher: no player template for player type " +
                                std::to_string(static_cast<int>(playerType)));
        return nullptr;
    }
    Engine::SceneObject* player = Engine::Instantiate(*_Templates[index], parent);
    if (!player) {
        Engine::Debug::LogError("PlayerDispatcher: the player template " + _Templates[index]->Path() +
                                " did not build");
        return nullptr;
    }
    // Set in world space after parenting, so the parent's offset does not shift the player; the
    // rotation is local and follows the parent's.
    player->GetTransform()->SetPosition(position);
    player->GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
    if (!_factory) {
        Engine::Debug::LogError("PlayerDispatcher: no presenter factory");
        // The factory is checked after the build, so the finished player has to be removed before
        // leaving.
        Engine::Object::Destroy(player);
        return nullptr;
    }
    return _factory(playerType, player);
}

void PlayerDispatcher::Inject(const Engine::DI::IObjectResolver& resolver) {
    if (auto factory = resolver.Resolve<Factory>()) _factory = *factory;
}

void PlayerDispatcher::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_Templates", _Templates);
}

} // namespace App::Game::Dispatcher
