/*
 * Finds the graphic under a screen point and turns each frame's touches into button presses and
 * clicks. Raycast goes through the root canvases from the last drawn to the first and asks each
 * one's kept HitTargets, which is collected again only when its record of the tree no longer
 * matches. Update sends touch positions through Raycast and ButtonOf and remembers the pressed
 * button of each finger between frames. Enabling and disabling keep a shared list whose first live
 * entry does the work. That list and the kept targets are plain statics without a lock, so these
 * calls belong on one thread.
 */
#include "Engine/UI/EventSystem.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Device/Input.h"
#include "Engine/Device/PointerOverUi.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/Detail/UiRevision.h"
#include "Engine/UI/Graphic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Engine::UI {

namespace {
// In order of enabling, which decides who is current. The pointers are not owned: OnDisable has to
// take each one out again.
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> list;
    return list;
}

// Bit for bit, so that a pose differing only in the sign of a zero, or holding a NaN, counts as moved.
template <class T> bool Same(const T& a, const T& b) {
    // Padding bytes would be compared too, so T has to be trivially copyable and free of padding;
    // otherwise equal values could differ and cause a new collection on every query.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool Shown(const Graphic* graphic) {
    return !graphic->IsDestroying() && graphic->IsActiveAndEnabled();
}

// What one root canvas offers to pointer hits, kept between queries: a finger held down asks every
// frame. Each query checks it against the live tree in the canvas renderer's order (children,
// activation, poses and graphic states: comparisons only, no matrices or casts) and collects the
// canvas again only when something differs. Graphics, canvas groups and canvases made, destroyed or
// changed move the UI revision instead, which is checked before any kept pointer is followed.
class HitTargets {
public:
    explicit HitTargets(Canvas* canvas) : _canvas(canvas) {}
    Canvas* GetCanvas() const { return _canvas; }

    // After the canvas's UpdateLayout.
    void Refresh(std::vector<CanvasRenderer::Visit>& visits);
    // The topmost target under the point, or nullptr.
    Graphic* Hit(Vector2 screenPoint) const;

private:
    // One walked object as it was when recorded. For an inactive or dying object the pose and
    // counts keep their defaults, because neither Record nor Matches looks past the two flags.
    struct Node {
        const SceneObject* object = nullptr;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        std::size_t children = 0;
        // How many entries of _graphics belong to this object, so Matches can step through them
        // without casting components again.
        std::size_t graphics = 0;
        bool active = false;
        bool destroying = false;
    };
    struct GraphicState {
        Graphic* graphic = nullptr;
        bool shown = false;
        bool target = false;
    };
    // The determinant is kept beside the transform so that Hit can invert it with a few
    // multiplications per query.
    struct Target {
        Graphic* graphic = nullptr;
        Rendering::Affine2D hitScreen;
        float det = 0.0f;
    };

    // Both indices are cursors shared by the whole recursion; after a false result they mean
    // nothing.
    bool Matches(const SceneObject* object, std::size_t& node, std::size_t& graphic) const;
    void Record(const SceneObject* object);

    Canvas* _canvas;
    std::uint64_t _revision = ~std::uint64_t{0};
    // Nodes hold local poses from the canvas down, so a move of something above the canvas shows
    // only here.
    Matrix4x4 _rootWorld;
    std::vector<Node> _nodes;            // the canvas renderer's walk, parents first
    std::vector<GraphicState> _graphics; // of the walked objects, in component order
    std::vector<Target> _targets;        // topmost first
};

// Visits objects in the same order as Record, parents before children, using up one node per
// object and stopping at the first difference.
bool HitTargets::Matches(const SceneObject* object, std::size_t& n, std::size_t& g) const {
    if (n >= _nodes.size()) return false;
    const Node& kept = _nodes[n++];
    if (kept.object != object || kept.active != object->ActiveSelf() ||
        kept.destroying != object->IsDestroying())
        return false;
    if (!kept.active || kept.destroying) return true; // not walked below, as before
    const Transform* t = object->GetTransform();
    if (!Same(kept.position, t->LocalPosition()) || !Same(kept.rotation, t->LocalRotation()) ||
        !Same(kept.scale, t->LocalScale()) || kept.children != object->Children().size())
        return false;
    // The component list is not scanned: a graphic made or destroyed moves the UI revision, so
    // with an equal revision the recorded entries are still the right ones.
    for (std::size_t i = 0; i < kept.graphics; ++i, ++g) {
        const GraphicState& state = _graphics[g];
        if (state.shown != Shown(state.graphic) || state.target != state.graphic->RaycastTarget())
            return false;
    }
    // Order counts as well as number: if siblings A and B swap places, the node recorded for A now
    // meets B and the match fails.
    for (const auto& child : object->Children())
        if (!Matches(child.get(), n, g)) return false;
    return true;
}

void HitTargets::Record(const SceneObject* object) {
    const std::size_t index = _nodes.size();
    _nodes.push_back({object, {}, {}, {}, 0, 0, object->ActiveSelf(), object->IsDestroying()});
    if (!object->ActiveSelf() || object->IsDestroying()) return;
    const Transform* t = object->GetTransform();
    std::size_t graphics = 0;
    for (const auto& component : object->Components())
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
            _graphics.push_back({graphic, Shown(graphic), graphic->RaycastTarget()});
            ++graphics;
        }
    // Looked up by index and filled before the recursion, since the pushes made for children may
    // reallocate _nodes and leave this reference dangling.
    Node& node = _nodes[index];
    node.position = t->LocalPosition();
    node.rotation = t->LocalRotation();
    node.scale = t->LocalScale();
    node.children = object->Children().size();
    node.graphics = graphics;
    for (const auto& child : object->Children())
        Record(child.get());
}

void HitTargets::Refresh(std::vector<CanvasRenderer::Visit>& visits) {
    const SceneObject* root = _canvas->GetSceneObject();
    const Matrix4x4 world = root ? root->GetTransform()->LocalToWorldMatrix() : Matrix4x4{};
    const std::uint64_t revision = Detail::UiRevision();
    std::size_t n = 0, g = 0;
    // The revision has to be tested first, because Matches follows kept graphic pointers. The
    // final size test rejects a walk that ended with recorded nodes left over.
    if (revision == _revision && Same(world, _rootWorld) &&
        (root ? Matches(root, n, g) && n == _nodes.size() : _nodes.empty()))
        return;
    _revision = revision;
    _rootWorld = world;
    _nodes.clear();
    _graphics.clear();
    _targets.clear();
    if (!root) return;
    Record(root);
    CanvasRenderer::Collect(*_canvas, visits);
    for (auto v = visits.rbegin(); v != visits.rend(); ++v) {
        if (!v->blocksRaycasts || !v->graphic->RaycastTarget()) continue;
        const float det = v->hitScreen.Determinant();
        // Hit divides by this determinant. A scale of 0.001 on both axes gives 1e-6 and stays; a
        // zero scale on one axis gives 0 and is dropped, and the negated test drops NaN too.
        if (!(std::fabs(det) > 1e-12f)) continue;
        _targets.push_back({v->graphic, v->hitScreen, det});
    }
}

// Undoes the transform by hand. With a = d = 2, b = c = 0, tx = 10, ty = 20 the determinant is 4,
// and the point (14, 26) becomes (4, 6) after the shift and (2, 3) in local units. A graphic whose
// HitTest declines lets the search go on beneath it.
Graphic* HitTargets::Hit(Vector2 screenPoint) const {
    for (const Target& target : _targets) {
        const Rendering::Affine2D& m = target.hitScreen;
        const float x = screenPoint.x - m.tx, y = screenPoint.y - m.ty;
        const Vector2 local((m.d * x - m.c * y) / target.det, (-m.b * x + m.a * y) / target.det);
        if (target.graphic->HitTest(local)) return target.graphic;
    }
    return nullptr;
}

// Leaves `out` untouched when it returns false.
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
    // A system being destroyed may still be listed until its OnDisable runs; passing over it lets
    // the next one take over at once.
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
    static std::vector<HitTargets> kept;
    Canvas::RootCanvasesInDrawOrder(canvases);
    // Only pointers are compared here: a canvas gone (even one whose memory a new one took) holds
    // nothing that is followed before its revision check fails.
    std::erase_if(kept, [&](const HitTargets& targets) {
        return std::find(canvases.begin(), canvases.end(), targets.GetCanvas()) == canvases.end();
    });
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        (*c)->UpdateLayout();
        auto found =
            std::find_if(kept.begin(), kept.end(), [&](const HitTargets& t) { return t.GetCanvas() == *c; });
        HitTargets& targets = found != kept.end() ? *found : kept.emplace_back(*c);
        targets.Refresh(visits);
        // Canvases below a hit are neither laid out nor refreshed here; their records are checked
        // when a later query gets that far.
        if (Graphic* hit = targets.Hit(screenPoint)) return hit;
    }
    return nullptr;
}

// A disabled button is passed over in favour of one further up, but one that is merely not
// interactable is returned, so it stops the press from reaching a button above it. The root
// canvas's own object is still examined before the walk ends.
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
    // Other enabled systems stay idle, so a touch is not handled twice.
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
            // A finger id that begins again without having ended drops its old press, with no
            // click.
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
            // Sliding off shows the button released but keeps the entry, so sliding back presses
            // it again and can still click. A finger that began elsewhere has no entry and presses
            // nothing by sliding on.
            if (held != _pressed.end() && held->second)
                held->second->SetPressed(ButtonOf(Raycast(touch.position)) == held->second.Get());
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (held == _pressed.end()) break;
            if (Button* button = held->second.Get()) {
                button->SetPressed(false);
                // The button is copied into `clicked` before its entry is erased below. A
                // cancelled touch fails the first test and skips the raycast.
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
    // The hook captures nothing and looks up the current system on each call, so it keeps working
    // when this one is disabled and another takes over.
    PointerOverUi::SetHook([](int pointerId) {
        EventSystem* current = Current();
        return current && current->IsPointerOverGameObject(pointerId);
    });
}

void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), this);
    // Releases whatever is held so that no button stays pressed; none of these presses becomes a
    // click.
    for (auto& [id, button] : _pressed)
        if (button) button->SetPressed(false);
    _pressed.clear();
    if (EnabledSystems().empty()) PointerOverUi::SetHook(nullptr);
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::EventSystem);

} // namespace Engine::UI
