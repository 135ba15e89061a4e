/*
 * Turns styled spans of UTF-8 text into positioned pieces. The text is first cut into atoms by
 * character kind, then the atoms are gathered into words and filled into lines, and last each line
 * is joined back into pieces, measured and aligned in the box. Lines refer to atoms by index,
 * because the atom list can still grow while lines are filled. The fonts passed in supply widths,
 * ascents and line heights.
 */
#include "Engine/UI/TextLayout.h"

#include "Engine/Rendering/FontCache.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace Engine::UI {

namespace {
// Trailing: ASCII punctuation that stays with what comes before it.
enum class Kind { None, Newline, Space, Wide, Opening, Closing, Trailing, Other };

// Decodes one code point and advances i; a malformed byte counts as one U+FFFD.
char32_t Decode(std::string_view s, size_t& i) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    // A stray continuation byte, or a sequence cut off by the end of the string, moves on by a
    // single byte, so decoding makes progress and stays inside the string. The caller must pass i
    // below s.size().
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte. U+00E9 is C3 A9: one extra byte, 0xC3 &
    // 0x1F leaves 3, then (3 << 6) | 0x29 is 0xE9.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

bool In(char32_t cp, std::u32string_view set) {
    return set.find(cp) != std::u32string_view::npos;
}

Kind Classify(char32_t cp) {
    if (cp == U'\n') return Kind::Newline;
    if (cp == U' ' || cp == U'\t' || cp == 0x3000) return Kind::Space;
    // No line starts with these, and none ends with an opening bracket.
    if (In(cp, U"、。，．・：；？！ー）］｝」』】〉》〕ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々…‥"
               U")]}!?,.:;%"))
        return cp < 0x80 ? Kind::Trailing : Kind::Closing;
    if (In(cp, U"（［｛「『【〈《〔")) return Kind::Opening;
    const bool wide = (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
                      (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000;
    return wide ? Kind::Wide : Kind::Other;
}

// Says whether a line may end between two neighbouring characters. Two letters give false, so a
// Latin word holds together, and so does 3.14, since Trailing followed by Other is no break
// either. Two Wide characters give true. The order of the tests matters: after a space even
// closing punctuation may start a line.
bool BreakBetween(Kind before, Kind next) {
    if (before == Kind::None || before == Kind::Newline || before == Kind::Space) return true;
    if (next == Kind::Closing || next == Kind::Trailing || before == Kind::Opening) return false;
    if (next == Kind::Wide || next == Kind::Opening) return true;
    return before == Kind::Wide || before == Kind::Closing;
}

struct Atom {
    int span = 0;
    std::string text;
    bool space = false;
    bool newline = false;
    bool glue = false; // no line break allowed before it
    float width = 0.0f;
};

struct Line {
    std::vector<int> atoms;
    int styleSpan = 0;
};
} // namespace

TextLayout::Result TextLayout::Layout(std::span<const Span> spans, const Settings& s,
                                      Rendering::FontCache& fonts) {
    Result result;
    // With fontSize 32, sizeScale 0.5 and scale 2 the size is 32 pixels; an absoluteSize of 20
    // gives 40 and ignores sizeScale.
    auto sizeOf = [&](const Span& span) {
        float units = span.absoluteSize > 0.0f ? span.absoluteSize : s.fontSize * span.sizeScale;
        return std::max(0.0f, units * s.scale);
    };
    auto boldOf = [&](const Span& span) { return s.bold || span.bold; };

    // Stage: atoms, the pieces a line may not be broken inside.
    std::vector<Atom> atoms;
    // Carried across spans, so a word whose style changes midway is still one word: its second
    // part becomes a new atom marked glue.
    Kind previous = Kind::None;
    for (int si = 0; si < static_cast<int>(spans.size()); ++si) {
        std::string_view text = spans[si].text;
        for (size_t i = 0; i < text.size();) {
            size_t start = i;
            char32_t cp = Decode(text, i);
            std::string_view bytes = text.substr(start, i - start);
            Kind kind = Classify(cp);
            // Other control characters, such as a carriage return, are dropped and leave previous
            // as it was.
            if (cp < 0x20 && kind != Kind::Newline && kind != Kind::Space) continue;
            Atom* last = atoms.empty() ? nullptr : &atoms.back();
            bool sameSpan = last && last->span == si && !last->newline;
            if (kind == Kind::Newline) {
                atoms.push_back({si, {}, false, true, false, 0.0f});
            } else if (kind == Kind::Space) {
                if (sameSpan && last->space)
                    last->text += bytes;
                else
                    atoms.push_back({si, std::string(bytes), true, false, false, 0.0f});
            } else {
                bool canBreak = BreakBetween(previous, kind);
                if (!canBreak && sameSpan && !last->space)
                    last->text += bytes;
                else
                    atoms.push_back({si, std::string(bytes), false, false, !canBreak, 0.0f});
            }
            previous = kind;
        }
    }
    for (auto& atom : atoms)
        if (!atom.newline)
            atom.width = fonts.Measure(atom.text, sizeOf(spans[atom.span]), boldOf(spans[atom.span])).width;

    // Stage: lines, filled greedily word by word.
    const float maxWidth = s.wrap && s.boxWidth > 0.0f ? s.boxWidth : std::numeric_limits<float>::infinity();
    std::vector<Line> lines(1);
    if (!spans.empty()) lines.back().styleSpan = 0;
    float width = 0.0f, pendingWidth = 0.0f;
    // Spaces wait here until the next word is placed. If that word moves to a new line, or a
    // newline or the end of the text comes first, they are discarded and do not count in the
    // line's width.
    std::vector<int> pending;
    auto newLine = [&](int styleSpan) {
        lines.push_back({{}, styleSpan});
        width = 0.0f;
        pending.clear();
        pendingWidth = 0.0f;
    };
    auto place = [&](int index) {
        Line& line = lines.back();
        if (line.atoms.empty()) line.styleSpan = atoms[static_cast<size_t>(index)].span;
        line.atoms.push_back(index);
        width += atoms[static_cast<size_t>(index)].width;
    };
    // A word wider than a line adds its pieces after the atoms; they are placed as they are made,
    // never taken for words again (that laid such words out twice, and forever when one glued
    // across styles).
    const size_t atomCount = atoms.size();
    for (size_t i = 0; i < atomCount;) {
        // This reference holds only until the piece loop below pushes into atoms; nothing may read
        // it after that.
        const Atom& atom = atoms[i];
        if (atom.newline) {
            // Two newlines in a row give a blank line as tall as the second newline's span.
            if (lines.back().atoms.empty()) lines.back().styleSpan = atom.span;
            newLine(atom.span);
            ++i;
            continue;
        }
        if (atom.space) {
            pending.push_back(static_cast<int>(i));
            pendingWidth += atom.width;
            ++i;
            continue;
        }
        // A word is this atom and the glued ones after it, measured together so that a change of
        // style inside it does not become a line break.
        size_t end = i + 1;
        float wordWidth = atom.width;
        while (end < atomCount && atoms[end].glue && !atoms[end].space && !atoms[end].newline)
            wordWidth += atoms[end++].width;
        // An exact fit stays: with maxWidth 100, 60 used and a space of 10, a word of 30 is placed
        // and one of 40 starts a new line. On an empty line the word stays, since another empty
        // line would give it no more room.
        if (!lines.back().atoms.empty() && width + pendingWidth + wordWidth > maxWidth) {
            newLine(atom.span);
        } else {
            for (int p : pending)
                place(p);
            pending.clear();
            pendingWidth = 0.0f;
        }
        if (lines.back().atoms.empty() && wordWidth > maxWidth) {
            // Wider than a line: break it between characters, at least one per line.
            for (size_t k = i; k < end; ++k) {
                const std::string text = atoms[k].text; // atoms grows below
                for (size_t c = 0; c < text.size();) {
                    size_t start = c;
                    Decode(text, c);
                    Atom piece = atoms[k];
                    piece.text = std::string(text.substr(start, c - start));
                    piece.width =
                        fonts.Measure(piece.text, sizeOf(spans[piece.span]), boldOf(spans[piece.span])).width;
                    if (!lines.back().atoms.empty() && width + piece.width > maxWidth) newLine(piece.span);
                    atoms.push_back(std::move(piece));
                    place(static_cast<int>(atoms.size() - 1));
                }
            }
        } else {
            for (size_t k = i; k < end; ++k)
                place(static_cast<int>(k));
        }
        i = end;
    }
    // Without atoms the result has zero lines and zero size. Leaving here also keeps the metrics
    // below from reading spans[0] when there are no spans.
    if (atoms.empty()) return result;

    // Stage: pieces (the atoms of one span on one line) and line metrics.
    float top = 0.0f, lastHeight = 0.0f;
    for (const Line& line : lines) {
        std::vector<Piece> pieces;
        std::vector<int> pieceSpans;
        for (int index : line.atoms) {
            const Atom& atom = atoms[static_cast<size_t>(index)];
            if (!pieceSpans.empty() && pieceSpans.back() == atom.span) {
                pieces.back().text += atom.text;
                continue;
            }
            const Span& span = spans[static_cast<size_t>(atom.span)];
            Piece piece;
            piece.text = atom.text;
            piece.size = sizeOf(span);
            piece.bold = boldOf(span);
            piece.underline = span.underline;
            piece.color = span.color;
            piece.link = span.link;
            pieces.push_back(std::move(piece));
            pieceSpans.push_back(atom.span);
        }
        float ascent = 0.0f, height = 0.0f, lineWidth = 0.0f;
        auto metrics = [&](const Span& span) {
            // The largest ascent on the line sets the baseline, so runs of different sizes share
            // one.
            ascent = std::max(ascent, fonts.Ascent(sizeOf(span), boldOf(span)));
            height = std::max(height, fonts.LineHeight(sizeOf(span), boldOf(span)) * span.lineHeight);
        };
        if (pieces.empty()) metrics(spans[static_cast<size_t>(line.styleSpan)]);
        for (size_t k = 0; k < pieces.size(); ++k) {
            metrics(spans[static_cast<size_t>(pieceSpans[k])]);
            pieces[k].x = lineWidth;
            // Measured again on the joined text; the atom widths served only to choose the breaks.
            pieces[k].width = fonts.Measure(pieces[k].text, pieces[k].size, pieces[k].bold).width;
            lineWidth += pieces[k].width;
        }
        // A box of 200 and a centred line of 120 give 40. A line wider than the box gives a
        // negative offset and, when centred, sticks out on both sides.
        const float offsetX = (s.boxWidth - lineWidth) * s.alignX;
        for (Piece& piece : pieces) {
            piece.x += offsetX;
            piece.top = top;
            piece.baseline = top + ascent;
            piece.height = height * s.lineSpacing;
            result.pieces.push_back(std::move(piece));
        }
        result.width = std::max(result.width, lineWidth);
        lastHeight = height;
        top += height * s.lineSpacing;
    }
    result.lines = static_cast<int>(lines.size());
    // The last line counts without its extra spacing: two lines of 20 at spacing 1.5 leave top at
    // 60, and 60 - 30 + 20 is 50.
    result.height = top - lastHeight * s.lineSpacing + lastHeight;
    const float offsetY = (s.boxHeight - result.height) * s.alignY;
    for (Piece& piece : result.pieces) {
        piece.top += offsetY;
        piece.baseline += offsetY;
    }
    return result;
}

} // namespace Engine::UI
