#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/TextAnchor.h"
#include "Engine/UI/TextLayout.h"

#include <string>
#include <vector>

namespace Engine::UI {

struct Rect;

// UTF-8 text in its rectangle, in the UI fonts (DejaVu Sans, with IPAex Gothic for Japanese and
// anything else the Latin face lacks). Sizes are in canvas units. Wraps inside the rectangle
// unless wrap is off; with autoShrink the size steps down to minFontSize until the text fits.
// Text overflowing the rectangle is still drawn. Rotation is not applied to text. Not a raycast
// target unless asked.
// Serialised fields: text, fontSize, color, bold, alignment, lineSpacing, wrap, autoShrink,
// minFontSize, outlineColor, outlineWidth, shadowColor, shadowOffset, raycastTarget.
class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    // Multiplies the distance between baselines.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    bool AutoShrink() const { return _autoShrink; }
    void SetAutoShrink(bool shrink) { _autoShrink = shrink; }
    float MinFontSize() const { return _minFontSize; }
    void SetMinFontSize(float size) { _minFontSize = size; }
    // An outline around every glyph (units) and a hard drop shadow (units, y up); transparent: none.
    Color OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color color) { _outlineColor = color; }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width) { _outlineWidth = width; }
    Color ShadowColor() const { return _shadowColor; }
    void SetShadowColor(Color color) { _shadowColor = color; }
    Vector2 ShadowOffset() const { return _shadowOffset; }
    void SetShadowOffset(Vector2 offset) { _shadowOffset = offset; }

    // The laid-out text at `pixelScale` pixels per unit, in pixels from the rectangle's top-left
    // corner, y down.
    const TextLayout::Result& Layout(float pixelScale);
    // The size the text takes unwrapped, in units.
    Vector2 PreferredSize();

    void Draw(const DrawContext& context) override;
    void Fields(FieldVisitor& visitor) override;

protected:
    // The styled runs the text stands for: here the whole text in the label's own style.
    virtual std::vector<TextLayout::Span> BuildSpans(const std::string& text) const;

private:
    const std::vector<TextLayout::Span>& Spans();
    TextLayout::Settings SettingsFor(float pixelScale) const;

    std::string _text;
    float _fontSize = 32.0f;
    bool _bold = false;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    float _lineSpacing = 1.0f;
    bool _wrap = true;
    bool _autoShrink = false;
    float _minFontSize = 10.0f;
    Color _outlineColor = Color::Clear();
    float _outlineWidth = 0.0f;
    Color _shadowColor = Color::Clear();
    Vector2 _shadowOffset{2.0f, -2.0f};

    std::vector<TextLayout::Span> _spans;
    std::string _spansFor;
    bool _spansValid = false;
    TextLayout::Settings _laidOutWith;
    bool _layoutValid = false;
    TextLayout::Result _layout;
};

} // namespace Engine::UI
