#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/Ref.h"

namespace Engine {
class Animation;
}
namespace Engine::UI {
class Canvas;
class Image;
} // namespace Engine::UI

namespace App::Core {

// The loading modal: its own canvas with a looping frame animation.
class UILoadingModalController : public Engine::Behaviour {
public:
    void Show();
    void Hide();

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::UI::Canvas> _canvas;
    Engine::Ref<Engine::UI::Image> _image;
    Engine::Ref<Engine::Animation> _animation;
};

} // namespace App::Core
