/*
 * Maps event names to callables and runs them on an object's behaviours. Registration appends to a
 * name's list; Invoke offers each behaviour to that list until one callable accepts it.
 */
#include "Engine/Rendering/AnimationEventRegistry.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneObject.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine {

namespace {
struct Registry {
    std::map<std::string, std::vector<AnimationEventRegistry::Invoker>, std::less<>> byName;
    std::set<std::string, std::less<>> reported;
};
Registry& R() {
    // Built on first use, so registrations made by static objects in other source files find it
    // ready whatever the initialization order.
    static Registry registry;
    return registry;
}
} // namespace

void AnimationEventRegistry::Register(std::string_view function, Invoker invoker) {
    R().byName[std::string(function)].push_back(std::move(invoker));
}

int AnimationEventRegistry::Invoke(SceneObject* object, std::string_view function) {
    if (!object) return 0;
    auto& r = R();
    auto it = r.byName.find(function);
    int called = 0;
    if (it != r.byName.end()) {
        // Handlers may add or remove components: walk a snapshot, skipping what went away.
        std::vector<Ref<Component>> targets;
        for (auto& c : object->Components())
            if (dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(c.get());
        for (auto& target : targets) {
            Component* c = target.Get();
            if (!c || c->IsDestroying()) continue;
            // Stops at the first callable that accepts, so a behaviour matching both a base and a
            // derived registration is called once, through whichever was registered first.
            for (auto& invoke : it->second)
                if (invoke(c)) {
                    ++called;
                    break;
                }
        }
    }
    if (called == 0 && r.reported.insert(std::string(function)).second)
        Debug::LogError("Animation event '" + std::string(function) + "' on '" + object->Name() +
                        "' has no receiver");
    return called;
}

} // namespace Engine
