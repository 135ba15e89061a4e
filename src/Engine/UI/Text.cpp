/*
 * Lays out a text in its rectangle and draws it with optional shadow and outline. Draw works out
 * the pixel scale and asks Layout for placed pieces, which it paints in several passes. Layout
 * rests on two caches: Spans rebuilds when the text differs from the one it was built for, and the
 * layout is redone when the spans or the settings change. Setters therefore need not invalidate
 * anything for text, size or rectangle.
 */
#include "Engine/UI/Text.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Rendering/FontCache.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/DrawContext.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

namespace {
// Eight directions are enough for outlines up to a few pixels wide.
constexpr Vector2 OutlineDirections[8] = {{1, 0},  {0.707f, 0.707f},   {0, 1},  {-0.707f, 0.707f},
                                          {-1, 0}, {-0.707f, -0.707f}, {0, -1}, {0.707f, -0.707f}};
} // namespace

Text::Text() {
    _raycastTarget = false;
}

void Text::SetText(std::string text) {
    _text = std::move(text);
}

void Text::SetFontSize(float size) {
    _fontSize = std::isfinite(size) ? std::max(size, 0.0f) : _fontSize;
}

std::vector<TextLayout::Span> Text::BuildSpans(const std::string& text) const {
    TextLayout::Span span;
    span.text = text;
    return {span};
}

// Compares the text itself, so a change made through Fields is noticed as well as one from
// SetText. Rebuilding also drops the layout, which was made from the old spans.
const std::vector<TextLayout::Span>& Text::Spans() {
    if (!_spansValid || _spansFor != _text) {
        _spans = BuildSpans(_text);
        _spansFor = _text;
        _spansValid = true;
        _layoutValid = false;
    }
    return _spans;
}

TextLayout::Settings Text::SettingsFor(float pixelScale) const {
    TextLayout::Settings s;
    const RectTransform* rt = GetRectTransform();
    const Rect rect = rt ? rt->GetRect() : Rect{};
    const int anchor = static_cast<int>(_alignment);
    s.fontSize = _fontSize;
    s.scale = pixelScale;
    s.bold = _bold;
    s.lineSpacing = _lineSpacing;
    s.wrap = _wrap;
    // The box is in pixels, like the laid-out text: 100 units at scale 2 give 200.
    s.boxWidth = rect.width * pixelScale;
    s.boxHeight = rect.height * pixelScale;
    // The alignment's number is read as a 3 by 3 grid, column by remainder and row by quotient: 5
    // gives alignX 1 and alignY 0.5. Reordering the enum would break this.
    s.alignX = static_cast<float>(anchor % 3) * 0.5f;
    s.alignY = static_cast<float>(anchor / 3) * 0.5f;
    return s;
}

const TextLayout::Result& Text::Layout(float pixelScale) {
    // Must come before the _layoutValid test, since it may clear that flag.
    const auto& spans = Spans();
    TextLayout::Settings settings = SettingsFor(pixelScale);
    if (_layoutValid && settings == _laidOutWith) return _layout;
    // Keeps the settings as asked for, before any shrinking; storing the shrunk scale would make
    // the next comparison fail and repeat the loop on each call.
    _laidOutWith = settings;
    _layoutValid = true;
    auto& fonts = CanvasRenderer::Fonts();
    _layout = TextLayout::Layout(spans, settings, fonts);
    if (_autoShrink && _fontSize > 0.0f) {
        // Smaller steps near the end would not be visible; 6% keeps the loop short.
        const float smallest = std::max(_minFontSize, 1.0f) / _fontSize * pixelScale;
        auto fits = [&] {
            return _layout.height <= settings.boxHeight + 0.5f && _layout.width <= settings.boxWidth + 0.5f;
        };
        // Only the scale shrinks while the box stays fixed. Size 40, minimum 20 and pixel scale 2
        // give a smallest scale of 1, so it tries 1.88, 1.767 and so on, ending at exactly 1 even
        // if the text still does not fit.
        while (!fits() && settings.scale > smallest) {
            settings.scale = std::max(smallest, settings.scale * 0.94f);
            _layout = TextLayout::Layout(spans, settings, fonts);
        }
    }
    return _layout;
}

// Measures at scale 1 without wrapping, so the result is in local units, and leaves the cached
// layout alone.
Vector2 Text::PreferredSize() {
    TextLayout::Settings settings = SettingsFor(1.0f);
    settings.wrap = false;
    auto result = TextLayout::Layout(Spans(), settings, CanvasRenderer::Fonts());
    return {result.width, result.height};
}

void Text::Draw(const DrawContext& context) {
    const RectTransform* rt = GetRectTransform();
    if (!rt || !context.raster || !context.fonts || _text.empty()) return;
    const float scale = context.PixelScale();
    // Written this way round so that a NaN scale is refused too.
    if (!(scale > 1e-3f)) return;
    const Rect rect = rt->GetRect();
    const Vector2 topLeft = context.toPixels.Apply({rect.x, rect.y + rect.height});
    const auto& layout = Layout(scale);
    if (layout.pieces.empty()) return;

    // Draws all pieces once, shifted by `offset` in pixels. With `only` set, its colour replaces
    // the piece's own but the alphas multiply, so a half-transparent piece casts a fainter shadow:
    // 0.5 * 0.5 = 0.25.
    auto pass = [&](Vector2 offset, const Color* only) {
        for (const auto& piece : layout.pieces) {
            Color base = piece.color.value_or(_color);
            Color c = only ? only->WithAlpha(only->a * base.a) : base;
            c = context.Apply(c);
            if (!(c.a > 0.0f)) continue;
            context.fonts->DrawText(*context.raster, piece.text,
                                    topLeft + Vector2(piece.x, piece.baseline) + offset,
                                    {piece.size, c, piece.bold, piece.underline});
        }
    };
    // Passes paint over one another, so the shadow goes first and the text itself last. The
    // offset's y is negated because it is given y up, while pixel rows count downwards.
    if (_shadowColor.a > 0.0f) pass({_shadowOffset.x * scale, -_shadowOffset.y * scale}, &_shadowColor);
    if (_outlineColor.a > 0.0f && _outlineWidth > 0.0f) {
        // At least one pixel, so a thin outline survives small scales: width 2 at scale 0.25 gives
        // 1, not 0.5.
        const float r = std::max(1.0f, _outlineWidth * scale);
        for (Vector2 d : OutlineDirections)
            pass(d * r, &_outlineColor);
    }
    pass({}, nullptr);
}

void Text::Fields(FieldVisitor& v) {
    GraphicFields(v);
    v.Field("text", _text);
    v.Field("fontSize", _fontSize);
    v.Field("bold", _bold);
    v.Field("alignment", _alignment);
    v.Field("lineSpacing", _lineSpacing);
    v.Field("wrap", _wrap);
    v.Field("autoShrink", _autoShrink);
    v.Field("minFontSize", _minFontSize);
    v.Field("outlineColor", _outlineColor);
    v.Field("outlineWidth", _outlineWidth);
    v.Field("shadowColor", _shadowColor);
    v.Field("shadowOffset", _shadowOffset);
    // Reading writes the member directly, so a negative size is raised to 0 here.
    if (v.IsReading()) SetFontSize(_fontSize);
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::Text);

} // namespace Engine::UI
