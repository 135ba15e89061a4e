#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class SceneObject;
}

namespace Consent {

// The tracking on/off toggle of the settings. Shown only once the choice has been settled; a
// click turns tracking the other way, stores it and tells every tracking tool at once.
// Serialised fields: _btnOnObject, _btnOffObject, _toggleObject.
class ApproveTrackingButton : public Engine::Behaviour {
public:
    void OnClick();
    void Refresh();

    void Fields(Engine::FieldVisitor& visitor) override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    Engine::Ref<Engine::SceneObject> _btnOnObject;
    Engine::Ref<Engine::SceneObject> _btnOffObject;
    Engine::Ref<Engine::SceneObject> _toggleObject;
};

} // namespace Consent
