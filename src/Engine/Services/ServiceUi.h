#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/TextAnchor.h"

#include <functional>
#include <string>

namespace Engine {
class SceneObject;
}
namespace Engine::UI {
class Text;
}

namespace Engine::Services {

// What the platform stand-ins draw with: one canvas above the game's (units are screen pixels)
// and small builders in the game's look.
class ServiceUi {
public:
    static constexpr Color Ink{0.20f, 0.25f, 0.36f, 1.0f};
    static constexpr Color Accent{1.0f, 0.62f, 0.10f, 1.0f};

    // The stand-ins' canvas, kept across scene loads; made on first use.
    static SceneObject* Root();
    static SceneObject* Element(const std::string& name, SceneObject* parent, Vector2 anchorMin,
                                Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size);
    // An element that fills its parent.
    static SceneObject* Stretch(const std::string& name, SceneObject* parent);
    static UI::Image* Paint(SceneObject* object, Color color,
                            UI::Image::Shape shape = UI::Image::Shape::Rectangle, float corner = 16.0f);
    static UI::Text* Label(SceneObject* object, const std::string& text, float size, Color color,
                           bool bold = true, UI::TextAnchor alignment = UI::TextAnchor::MiddleCenter);
    // Makes the object a button (its graphic becomes a hit target) that calls onClick.
    static void OnClick(SceneObject* object, std::function<void()> onClick);
};

} // namespace Engine::Services
