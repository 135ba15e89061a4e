/*
 * Loads a stage template by number, builds it under _container and returns the presenter that the
 * injected factory makes for its view. DispatchDebug takes the number from a stage already placed
 * in the scene, clears the container and goes through Dispatch, so both ways end with a freshly
 * built stage. Dispatch itself only adds to the container; replacing a stage takes a call to Clean
 * first.
 */
#include "App/Game/Dispatcher/StageDispatcher.h"

#include "App/Game/Presenter/IStagePresenter.h"
#include "App/Game/View/IStageView.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Core/Debug.h"
#include "Engine/DI/IObjectResolver.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/Extensions/SceneObjectExtensions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

INKGUARD_REGISTER_COMPONENT(App::Game::Dispatcher::StageDispatcher);

namespace App::Game::Dispatcher {

namespace {
constexpr std::string_view kStagePrefix = "Stage";

// "Stage12" → 12; false for anything but the prefix followed by decimal digits.
bool ParseStageName(const std::string& name, int& stageFrameNo) {
    // The name must be longer than the prefix, so "Stage" alone fails here and the digit check
    // below never sees an empty range, which all_of would accept.
    if (name.size() <= kStagePrefix.size() || name.compare(0, kStagePrefix.size(), kStagePrefix) != 0)
        return false;
    const char* first = name.data() + kStagePrefix.size();
    const char* last = name.data() + name.size();
    // from_chars would accept a leading minus, so this is what rejects "Stage-1"; it also rejects
    // a suffix, as in "Stage12b".
    if (!std::all_of(first, last, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    // Leading zeros pass, so "Stage007" gives 7. A number too large for an int sets an error, and
    // the result is false.
    auto [end, error] = std::from_chars(first, last, stageFrameNo);
    return error == std::errc() && end == last;
}
} // namespace

std::shared_ptr<Presenter::IStagePresenter> StageDispatcher::Dispatch(int stageFrameNo) {
    // Stage 12 gives the path "Stage/Stage12", the same name form that ParseStageName reads back.
    const std::string path =
        std::string(kStagePrefix) + "/" + std::string(kStagePrefix) + std::to_string(stageFrameNo);
    auto source = Engine::Resources::LoadTemplate(path);
    if (!source) {
        Engine::Debug::LogError("StageDispatcher: no stage template at " + path);
        return nullptr;
    }
    Engine::SceneObject* stage = Engine::Instantiate(*source, _container.Get());
    if (!stage) {
        Engine::Debug::LogError("StageDispatcher: the stage template " + path + " did not build");
        return nullptr;
    }
    stage->GetTransform()->SetLocalPosition(Engine::Vector3::Zero());
    auto* view = stage->GetComponent<View::IStageView>();
    if (!view || !_factory) {
        Engine::Debug::LogError("StageDispatcher: " + path +
                                (view ? " has no presenter factory" : " has no stage view on its root"));
        // The stage was built before its view and the factory were checked, so it is removed again
        // on failure.
        Engine::Object::Destroy(stage);
        return nullptr;
    }
    return _factory(*view);
}

std::shared_ptr<Presenter::IStagePresenter> StageDispatcher::DispatchDebug() {
    Engine::Transform* container = _container.Get();
    int stageFrameNo = 0;
    // The order matters: a null container or one without children ends the test before GetChild(0)
    // is reached.
    if (!container || container->ChildCount() == 0 ||
        !ParseStageName(container->GetChild(0)->Name(), stageFrameNo)) {
        Engine::Debug::LogError(
            "StageDispatcher: the stage placed in the scene must be the container's first "
            "child, named Stage followed by its number");
        return nullptr;
    }
    // Clean removes the very child whose name gave the number, so it has to follow the parsing.
    // Without it the placed stage would stay beside the new one.
    Clean();
    return Dispatch(stageFrameNo);
}

void StageDispatcher::Clean() {
    if (Engine::Transform* container = _container.Get())
        LoomLib::Extensions::SceneObjectExtensions::RemoveAllChildren(container->GetSceneObject());
}

void StageDispatcher::Inject(const Engine::DI::IObjectResolver& resolver) {
    // A factory that does not resolve leaves the member unchanged, and Dispatch then reports a
    // missing one.
    if (auto factory = resolver.Resolve<Factory>()) _factory = *factory;
}

void StageDispatcher::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_container", _container);
}

} // namespace App::Game::Dispatcher
