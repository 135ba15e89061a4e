/*
 * Splits marked-up text into spans of one style each for the text layout, and finds which link
 * lies under a screen point. The parser gathers plain characters in a pending buffer; a style tag
 * first flushes that buffer into a span with the style so far, then changes the counters and
 * stacks that make up the current style. LinkAt takes the point into the pixel space of the layout
 * and tests it against the laid-out pieces that carry a link.
 */
#include "Engine/UI/RichText.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/RectTransform.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace Engine::UI {

namespace {
// One entry of the size stack: a percentage sets scale and leaves absolute at 0, a size in units
// sets absolute and leaves scale at 1.
struct Size {
    float scale = 1.0f;
    float absolute = 0.0f;
};

std::optional<float> ParseNumber(std::string_view text) {
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number, so "40abc" fails, and so does an overflowing value;
    // from_chars also reads "inf" and "nan", which the last test turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "80%" as 0.8; nothing unless it ends with % and the number is not negative.
std::optional<float> ParsePercent(std::string_view text) {
    if (!text.ends_with('%')) return std::nullopt;
    auto value = ParseNumber(text.substr(0, text.size() - 1));
    if (!value || *value < 0.0f) return std::nullopt;
    return *value / 100.0f;
}

std::string_view Unquote(std::string_view text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

// Style state for a single run, since Run moves the spans out. Bold and underline are counters, so
// in <b><b>x</b>y</b> the y is still bold; the other styles are stacks whose top entry applies.
class Parser {
public:
    std::vector<TextLayout::Span> Run(std::string_view s) {
        for (size_t i = 0; i < s.size();) {
            if (s[i] == '<') {
                size_t close = s.find('>', i + 1);
                if (close != std::string_view::npos && Apply(s.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // A < that opens no known tag goes in as text alone and the scan resumes right after
            // it, so in "a < b <b>c</b>" the later <b> is still found.
            _pending += s[i++];
        }
        Flush();
        return std::move(_spans);
    }

private:
    template <class T> static void Pop(std::vector<T>& stack) {
        // A closing tag without an opening one changes nothing, yet still counts as a tag and is
        // not shown.
        if (!stack.empty()) stack.pop_back();
    }

    // Applies a tag; false when it is not one (then it is shown as text).
    bool Apply(std::string_view tag) {
        if (tag == "br") {
            // A line break keeps the style, so it joins the pending text without a flush.
            _pending += '\n';
            return true;
        }
        if (tag == "b") return Change([&] { ++_bold; });
        if (tag == "/b") return Change([&] { _bold = _bold > 0 ? _bold - 1 : 0; });
        if (tag == "u") return Change([&] { ++_underline; });
        if (tag == "/u") return Change([&] { _underline = _underline > 0 ? _underline - 1 : 0; });
        if (tag == "/size") return Change([&] { Pop(_sizes); });
        if (tag == "/color") return Change([&] { Pop(_colors); });
        if (tag == "/line-height") return Change([&] { Pop(_lineHeights); });
        if (tag == "/link") return Change([&] { Pop(_links); });
        if (tag.starts_with('#')) return PushColor(tag);
        if (tag.starts_with("color=")) return PushColor(Unquote(tag.substr(6)));
        if (tag.starts_with("size=")) {
            std::string_view value = Unquote(tag.substr(5));
            // Percent comes first; "-5%" fails here and again as a plain number because of its %,
            // so it is shown as text.
            if (auto percent = ParsePercent(value))
                return Change([&] { _sizes.push_back({*percent, 0.0f}); });
            if (value.ends_with("px")) value.remove_suffix(2);
            auto units = ParseNumber(value);
            // Zero units are refused, although 0% passes ParsePercent.
            if (!units || *units <= 0.0f) return false;
            return Change([&] { _sizes.push_back({1.0f, *units}); });
        }
        if (tag.starts_with("line-height=")) {
            auto percent = ParsePercent(Unquote(tag.substr(12)));
            if (!percent) return false;
            return Change([&] { _lineHeights.push_back(*percent); });
        }
        if (tag.starts_with("link=")) {
            std::string id(Unquote(tag.substr(5)));
            // An empty id is pushed too: it hides an outer link until its closing tag, as LinkAt
            // skips pieces with an empty link.
            return Change([&] { _links.push_back(id); });
        }
        return false;
    }

    bool PushColor(std::string_view text) {
        if (!text.starts_with('#')) return false;
        auto color = Color::ParseHtml(text);
        if (!color) return false;
        return Change([&] { _colors.push_back(*color); });
    }

    template <class F> bool Change(F&& change) {
        // The flush has to come before the change, or the text already gathered would take the new
        // style.
        Flush();
        change();
        return true;
    }

    TextLayout::Span Current() const {
        TextLayout::Span span;
        span.bold = _bold > 0;
        span.underline = _underline > 0;
        if (!_sizes.empty()) {
            // Nested sizes replace each other and do not multiply: 50% inside 50% is 0.5 of the
            // label's size, not 0.25.
            span.sizeScale = _sizes.back().scale;
            span.absoluteSize = _sizes.back().absolute;
        }
        if (!_colors.empty()) span.color = _colors.back();
        if (!_lineHeights.empty()) span.lineHeight = _lineHeights.back();
        if (!_links.empty()) span.link = _links.back();
        return span;
    }

    void Flush() {
        if (_pending.empty()) return;
        TextLayout::Span span = Current();
        if (!_spans.empty()) {
            TextLayout::Span& last = _spans.back();
            // With the texts made equal, the comparison can differ by style alone. Spans of the
            // same style are joined, so "a<b></b>b" ends as one span "ab".
            span.text = last.text;
            if (span == last) {
                last.text += _pending;
                _pending.clear();
                return;
            }
        }
        span.text = std::move(_pending);
        _pending.clear();
        _spans.push_back(std::move(span));
    }

    std::vector<TextLayout::Span> _spans;
    std::string _pending;
    int _bold = 0;
    int _underline = 0;
    std::vector<Size> _sizes;
    std::vector<Color> _colors;
    std::vector<float> _lineHeights;
    std::vector<std::string> _links;
};
} // namespace

std::vector<TextLayout::Span> RichText::Parse(std::string_view markup) {
    return Parser().Run(markup);
}

std::vector<TextLayout::Span> RichText::BuildSpans(const std::string& text) const {
    return Parse(text);
}

std::string RichText::LinkAt(Vector2 screenPoint) {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return {};
    Vector2 local;
    if (!CanvasRenderer::ScreenToLocal(GetTransform(), screenPoint, local)) return {};
    // The square root of the area scale gives pixels per unit: 2 for a uniform scale of 2, and
    // also for 1 by 4.
    const float scale = std::sqrt(std::fabs(CanvasRenderer::LocalToScreen(GetTransform()).Determinant()));
    // Written as a negation so that NaN is turned away along with a collapsed transform.
    if (!(scale > 1e-3f)) return {};
    const Rect rect = rt->GetRect();
    // Pieces are measured in pixels down from the top-left corner while local y points up. For
    // rect (-50, -20, 100, 40), scale 2 and local (0, 10) this gives (100, 20).
    const Vector2 p((local.x - rect.x) * scale, (rect.y + rect.height - local.y) * scale);
    // The layout has to be asked for at the same scale as p, or the two would not be comparable.
    for (const auto& piece : Layout(scale).pieces) {
        if (piece.link.empty()) continue;
        if (p.x >= piece.x && p.x <= piece.x + piece.width && p.y >= piece.top &&
            p.y <= piece.top + piece.height)
            return piece.link;
    }
    return {};
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::RichText);

} // namespace Engine::UI
