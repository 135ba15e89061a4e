#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Camera;
}

namespace App::Game::View {

// A marker that follows the finger while drawing, when the session asks for it (a development aid).
class DebugFingerView : public Engine::Behaviour {
public:
    // Shows the marker on the plane z = 0 under the screen position (pixels), when it is wanted.
    void Touch(Engine::Vector3 touchPosition);
    void TouchEnd() { Hide(); }
    void Show();
    void Hide();

    void Awake() override;
    void Start() override;
    void Fields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::Camera> _camera;
    bool _need = false;
};

} // namespace App::Game::View
