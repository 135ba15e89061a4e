#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Scene.h"

#include <map>
#include <vector>

namespace Engine::UI {

class Button;
class Graphic;

// Pointer hits on the UI. Each frame (in its Update, after input) it follows every touch (the mouse
// plays touch 0): a touch that begins over a button presses it, and ends in a click when it lifts
// over the same button while that is still interactable; a touch that lifts elsewhere, is
// cancelled or vanishes clicks nothing. The first enabled event system is the current one and
// answers Engine::PointerOverUi; a canvas makes one in its scene when there is none.
class EventSystem : public Behaviour {
public:
    // The current event system, or nullptr.
    static EventSystem* Current();
    // Makes an "EventSystem" object in `scene` when no event system exists.
    static void EnsureExists(Scene scene);

    // The topmost raycast-target graphic under a point in screen pixels (y up), in reverse draw
    // order, or nullptr.
    static Graphic* Raycast(Vector2 screenPoint);
    // The button a hit on this graphic presses: the nearest enabled button on it or above it, up
    // to its canvas; nullptr when none.
    static Button* ButtonOf(Graphic* graphic);

    // Whether the mouse pointer is over a raycast target.
    bool IsPointerOverGameObject() const;
    // Whether the touch with this finger id is over a raycast target this frame (false when there
    // is no such touch); a negative id asks about the mouse.
    bool IsPointerOverGameObject(int pointerId) const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::map<int, Ref<Button>> _pressed; // by finger id
};

} // namespace Engine::UI
