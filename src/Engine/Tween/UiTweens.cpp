/*
 * Builds tweens of UI properties on top of Tweens::To. Each getter and setter shares a Ref to the
 * component and uses it unchecked, relying on the linked alive check to end the tween first. The
 * start value is read when the tween starts, not when it is made here.
 */
#include "Engine/Tween/UiTweens.h"

#include "Engine/Core/Ref.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::Tween {

namespace {
// A template because each component type has its own Ref type; the result hides that type from
// SetLink.
template <class T> std::function<bool()> AliveCheck(const Ref<T>& ref) {
    return [ref] { return static_cast<bool>(ref); };
}
} // namespace

Tween UiTweens::AnchorPos(UI::RectTransform* rect, Vector2 to, float duration) {
    if (!rect) return {};
    Ref<UI::RectTransform> r(rect);
    return Tweens::To([r] { return r->AnchoredPosition(); }, [r](Vector2 v) { r->SetAnchoredPosition(v); },
                      to, duration)
        .SetLink(AliveCheck(r));
}

Tween UiTweens::SizeDelta(UI::RectTransform* rect, Vector2 to, float duration) {
    if (!rect) return {};
    Ref<UI::RectTransform> r(rect);
    return Tweens::To([r] { return r->SizeDelta(); }, [r](Vector2 v) { r->SetSizeDelta(v); }, to, duration)
        .SetLink(AliveCheck(r));
}

Tween UiTweens::Fade(UI::Graphic* graphic, float to, float duration) {
    if (!graphic) return {};
    Ref<UI::Graphic> g(graphic);
    // Curves that overshoot hand SetAlpha values beyond the two ends, as the mix isn't clamped.
    return Tweens::To([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, to, duration)
        .SetLink(AliveCheck(g));
}

Tween UiTweens::Fade(UI::CanvasGroup* group, float to, float duration) {
    if (!group) return {};
    Ref<UI::CanvasGroup> g(group);
    return Tweens::To([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, to, duration)
        .SetLink(AliveCheck(g));
}

Tween UiTweens::ColorTo(UI::Graphic* graphic, Engine::Color to, float duration) {
    if (!graphic) return {};
    Ref<UI::Graphic> g(graphic);
    // All four channels are tweened, so this also writes the alpha; a Fade running on the same
    // graphic would compete with it.
    return Tweens::To([g] { return g->GetColor(); }, [g](Engine::Color c) { g->SetColor(c); }, to, duration)
        .SetLink(AliveCheck(g));
}

Tween UiTweens::FillAmount(UI::Image* image, float to, float duration) {
    if (!image) return {};
    Ref<UI::Image> i(image);
    // As with the fades, back and elastic curves pass fill amounts beyond the start or the target.
    return Tweens::To([i] { return i->FillAmount(); }, [i](float f) { i->SetFillAmount(f); }, to, duration)
        .SetLink(AliveCheck(i));
}

} // namespace Engine::Tween
