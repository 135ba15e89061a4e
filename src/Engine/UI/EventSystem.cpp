#include "Engine/UI/EventSystem.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Device/Input.h"
#include "Engine/Device/PointerOverUi.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

namespace {
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> list;
    return list;
}

bool FindTouch(int fingerId, Touch& out) {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == fingerId) {
            out = t;
            return true;
        }
    }
    return false;
}
} // namespace

EventSystem* EventSystem::Current() {
    for (EventSystem* e : EnabledSystems())
        if (!e->IsBeingDestroyed()) return e;
    return nullptr;
}

void EventSystem::EnsureExists(Scene scene) {
    if (Current()) return;
    SceneObject::Create("EventSystem", scene)->AddComponent<EventSystem>();
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) {
    // Asked every frame a finger is down: the lists keep their buffers.
    static std::vector<Canvas*> canvases;
    static std::vector<CanvasRenderer::Visit> visits;
    Canvas::RootCanvasesInDrawOrder(canvases);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        (*c)->UpdateLayout();
        CanvasRenderer::Collect(**c, visits);
        for (auto v = visits.rbegin(); v != visits.rend(); ++v) {
            if (!v->blocksRaycasts || !v->graphic->RaycastTarget()) continue;
            const Rendering::Affine2D& m = v->hitScreen;
            const float det = m.Determinant();
            if (!(std::fabs(det) > 1e-12f)) continue;
            const float x = screenPoint.x - m.tx, y = screenPoint.y - m.ty;
            const Vector2 local((m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det);
            if (v->graphic->HitTest(local)) return v->graphic;
        }
    }
    return nullptr;
}

Button* EventSystem::ButtonOf(Graphic* graphic) {
    for (SceneObject* o = graphic ? graphic->GetSceneObject() : nullptr; o; o = o->Parent()) {
        if (auto* button = o->GetComponent<Button>(); button && button->IsActiveAndEnabled()) return button;
        if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) break;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    Vector3 mouse = Input::MousePosition();
    return Raycast({mouse.x, mouse.y}) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) return IsPointerOverGameObject();
    Touch touch;
    return FindTouch(pointerId, touch) && Raycast(touch.position) != nullptr;
}

void EventSystem::Update() {
    if (Current() != this) return;
    std::vector<Ref<Button>> clicked;
    static std::vector<int> seen;
    seen.clear();
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        seen.push_back(touch.fingerId);
        auto held = _pressed.find(touch.fingerId);
        switch (touch.phase) {
        case TouchPhase::Began: {
            if (held != _pressed.end()) {
                if (held->second) held->second->SetPressed(false);
                _pressed.erase(held);
            }
            Button* button = ButtonOf(Raycast(touch.position));
            if (button && button->IsInteractable()) {
                _pressed[touch.fingerId] = button;
                button->SetPressed(true);
            }
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (held != _pressed.end() && held->second)
                held->second->SetPressed(ButtonOf(Raycast(touch.position)) == held->second.Get());
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (held == _pressed.end()) break;
            if (Button* button = held->second.Get()) {
                button->SetPressed(false);
                if (touch.phase == TouchPhase::Ended && ButtonOf(Raycast(touch.position)) == button &&
                    button->IsInteractable())
                    clicked.push_back(held->second);
            }
            _pressed.erase(held);
            break;
        }
    }
    // A touch that vanished without ending clicks nothing.
    for (auto it = _pressed.begin(); it != _pressed.end();) {
        if (std::find(seen.begin(), seen.end(), it->first) != seen.end()) {
            ++it;
            continue;
        }
        if (it->second) it->second->SetPressed(false);
        it = _pressed.erase(it);
    }
    // Last, because a click may change or destroy anything.
    for (auto& button : clicked)
        if (button) button->Click();
}

void EventSystem::OnEnable() {
    EnabledSystems().push_back(this);
    PointerOverUi::SetHook([](int pointerId) {
        EventSystem* current = Current();
        return current && current->IsPointerOverGameObject(pointerId);
    });
}

void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), this);
    for (auto& [id, button] : _pressed)
        if (button) button->SetPressed(false);
    _pressed.clear();
    if (EnabledSystems().empty()) PointerOverUi::SetHook(nullptr);
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::EventSystem);

} // namespace Engine::UI
