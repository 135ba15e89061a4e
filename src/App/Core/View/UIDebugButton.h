#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/Ref.h"

#include <string>

namespace Engine::UI {
class Image;
class Text;
} // namespace Engine::UI

namespace App::Core::View {

// A button of the debug panel whose label the panel rewrites, and which can be hidden to clear
// the view.
class UIDebugButton : public Engine::Behaviour {
public:
    bool IsVisible() const { return _isVisible; }
    void Toggle();
    void Visible();
    void InVisible();
    void SetText(const std::string& text);
    const std::string& GetText() const;

    void Fields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Ref<Engine::UI::Image> _image;
    Engine::Ref<Engine::UI::Text> _text;
    bool _isVisible = true;
};

} // namespace App::Core::View
