#pragma once

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Ref.h"
#include "Engine/DI/TypeName.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"

#include <string>

namespace LoomLib {

// A manager that lives on a scene object: the first instance is kept across scene loads, later
// duplicates remove themselves. I() finds or, failing that, makes the instance. The instance is
// held through a Ref, so a destroyed one (a scene unload, a test's engine reset) is never returned.
template <class T> class SingletonBehaviour : public Engine::Behaviour {
public:
    static T& I() {
        if (T* alive = _mInstance.Get()) return *alive;
        if (T* found = Engine::ObjectQuery::FindObjectOfType<T>()) {
            _mInstance = found;
            return *found;
        }
        Engine::Debug::LogError(TypeName() + " をアタッチしているSceneObjectはありません");
        T* created = Engine::SceneObject::Create(TypeName())->template AddComponent<T>();
        _mInstance = created;
        return *created;
    }

    // Derived classes that override Awake call this first; their own steps still run afterwards
    // for a duplicate that has just removed itself.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!_mInstance) {
            // The object may sit in a scene still being built, where the search cannot see it.
            T* found = Engine::ObjectQuery::FindObjectOfType<T>();
            _mInstance = found ? found : self;
        }
        T* instance = _mInstance.Get();
        if (instance != self) {
            Engine::Object::Destroy(this);
            Engine::Debug::LogError(
                TypeName() +
                " は既に他のSceneObjectにアタッチされているため、コンポーネントを破棄しました. "
                "アタッチされているSceneObjectは " +
                instance->Name() + " です.");
            return;
        }
        Engine::SceneManager::DontDestroyOnLoad(GetSceneObject());
    }

    virtual void Setup() {}

    // Forgets the instance without destroying it. Tests only.
    static void ResetInstanceForTests() { _mInstance.Reset(); }

protected:
    SingletonBehaviour() = default;

private:
    static std::string TypeName() {
        const std::string qualified = Engine::DI::TypeName::Of<T>();
        return std::string(Engine::Detail::UnqualifiedName(qualified));
    }

    static inline Engine::Ref<T> _mInstance;
};

} // namespace LoomLib
