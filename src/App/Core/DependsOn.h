#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneObject.h"

namespace App::Core {

// Points at another scene object whose components this one's owner needs.
class DependsOn : public Engine::Behaviour {
public:
    // The T on _Obj; nullptr when _Obj is unset, destroyed or has none.
    template <class T> T* Get() const { return _Obj ? _Obj->GetComponent<T>() : nullptr; }

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::SceneObject> _Obj;
};

} // namespace App::Core
