/*
 * Checks rich text in three stages: markup parsed into styled spans, spans laid out into
 * positioned pieces, and a screen point mapped back to the link under it. The small builders S,
 * Bold, Sized and the rest compose expected spans, which are compared with the result of
 * RichText::Parse. The link test runs a real label on a canvas at two scales, while the layout
 * tests call TextLayout::Layout directly. Widths are measured with the same font cache that the
 * layout receives, so no expected width is tied to a particular font.
 */
#include "Engine/UI/RichText.h"
#include "Engine/Rendering/FontCache.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/CanvasScaler.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;

namespace {
using Span = TextLayout::Span;

// The builders take a span by value, set their own fields and return it, so they nest in whatever
// order reads best.
Span S(std::string text) {
    Span s;
    s.text = std::move(text);
    return s;
}
Span Bold(Span s) {
    s.bold = true;
    return s;
}
Span Under(Span s) {
    s.underline = true;
    return s;
}
// A percentage goes into the scale and leaves the absolute size at 0; a plain number such as 40
// goes into the absolute size with the scale at 1.
Span Sized(Span s, float scale, float absolute = 0.0f) {
    s.sizeScale = scale;
    s.absoluteSize = absolute;
    return s;
}
Span Coloured(Span s, Color c) {
    s.color = c;
    return s;
}
Span Tall(Span s, float lineHeight) {
    s.lineHeight = lineHeight;
    return s;
}
Span Linked(Span s, std::string id) {
    s.link = std::move(id);
    return s;
}

// Turns spans into text for failure messages. A colour shows only as present or absent, not by its
// value.
std::string Describe(const std::vector<Span>& spans) {
    std::string out;
    for (const auto& s : spans) {
        // The brackets around each choice are needed because + binds tighter than ?:.
        out += "[" + s.text + (s.bold ? " b" : "") + (s.underline ? " u" : "") + " size " +
               std::to_string(s.sizeScale) + "/" + std::to_string(s.absoluteSize) +
               (s.color ? " coloured" : "") + " lh " + std::to_string(s.lineHeight) +
               (s.link.empty() ? "" : " link " + s.link) + "]";
    }
    return out;
}
} // namespace

TEST(RichTextTest, TagsParseIntoStyledSpans) {
    const Color blue(0, 0, 1), black(0, 0, 0), red(1, 0, 0), green(0, 1, 0);
    struct Case {
        const char* markup;
        std::vector<Span> spans;
    };
    // Styles nest and end with their closing tag, or run to the end of the text if none comes.
    // Both colour forms close with </color>, and <#000> is short for black. Tags that enclose no
    // text yield no span, a closing tag without an opener vanishes, and unknown or malformed tags
    // stay in the text as written. The last case mixes these: its final <#000> has nothing after
    // it and adds no span.
    const std::vector<Case> cases = {
        {"plain", {S("plain")}},
        {"a<b>b</b>c", {S("a"), Bold(S("b")), S("c")}},
        {"<b><u>x</u></b>y", {Bold(Under(S("x"))), S("y")}},
        {"<size=80%>s</size>t", {Sized(S("s"), 0.8f), S("t")}},
        {"<size=40>big", {Sized(S("big"), 1.0f, 40.0f)}},
        {"<#FF0000>r</color>n", {Coloured(S("r"), red), S("n")}},
        {"<#000>k", {Coloured(S("k"), black)}},
        {"<color=#00FF00>g</color>", {Coloured(S("g"), green)}},
        {"<line-height=110%>x", {Tall(S("x"), 1.1f)}},
        {"<link=terms>T</link> and <link=\"p\">P</link>",
         {Linked(S("T"), "terms"), S(" and "), Linked(S("P"), "p")}},
        {"a<br>b", {S("a\nb")}},
        {"<b></b>same", {S("same")}},
        {"1 < 2 <i>x</i> <size=big>y <#XYZ>", {S("1 < 2 <i>x</i> <size=big>y <#XYZ>")}},
        {"</b>unbalanced</size>", {S("unbalanced")}},
        {"<line-height=110%><b>Loom</b><size=80%>\n<link=T><#0000FF><u>Terms</u></link><#000>",
         {Tall(Bold(S("Loom")), 1.1f), Tall(Sized(S("\n"), 0.8f), 1.1f),
          Linked(Tall(Sized(Coloured(Under(S("Terms")), blue), 0.8f), 1.1f), "T")}},
    };
    for (const auto& c : cases) {
        auto spans = RichText::Parse(c.markup);
        EXPECT_EQ(spans, c.spans) << c.markup << "\n  got      " << Describe(spans) << "\n  expected "
                                  << Describe(c.spans);
    }
}

namespace {
class RichTextLinkTest : public Tests::UiFixture {};
} // namespace

TEST_F(RichTextLinkTest, LinkAtFindsTheLinkUnderAScreenPoint) {
    for (float scale : {1.0f, 2.0f}) {
        // Screen and canvas scale grow together, so the canvas stays 750 units wide and the label
        // keeps its layout, only with twice the pixels at scale 2.
        Screen::SetResolution(static_cast<int>(750 * scale), static_cast<int>(1334 * scale));
        auto* scaler = canvasObject->GetComponent<CanvasScaler>();
        // The canvas outlives the loop pass, so the scaler is added in the first pass only.
        if (!scaler) canvasObject->AddComponent<CanvasScaler>();
        canvas->UpdateLayout();
        RectTransform* rect = Element("Legal", {0, 0}, {600, 100});
        auto* text = rect->GetSceneObject()->AddComponent<RichText>();
        text->SetFontSize(40);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetText("Read <link=terms>the terms</link> now");
        // The label was created after the earlier layout pass, so another one places it and its
        // text before points are tested.
        canvas->UpdateLayout();

        // Walk across the middle of the label.
        const Vector2 centre = ToScreen(rect, {0, 0});
        float first = -1, last = -1;
        bool afterLink = false, gap = false;
        // The walk covers the label's full 600 units in steps of one pixel, noting the first and
        // last hit. Once a hit is followed by a miss afterLink is set, and a later hit then means
        // the link was split.
        for (float x = centre.x - 300 * scale; x <= centre.x + 300 * scale; x += 1.0f) {
            std::string id = text->LinkAt({x, centre.y});
            if (id == "terms") {
                if (first < 0) first = x;
                last = x;
                gap = gap || afterLink;
            } else {
                EXPECT_EQ(id, "");
                afterLink = first >= 0;
            }
        }
        ASSERT_GE(first, 0) << "scale " << scale;
        EXPECT_FALSE(gap) << "one stretch of link";
        // The font size is multiplied by the scale because the walk counts screen pixels, not
        // canvas units. The slack of 3 covers the one-pixel steps and rounding.
        const float expected = CanvasRenderer::Fonts().Measure("the terms", 40 * scale).width;
        EXPECT_NEAR(last - first, expected, 3.0f) << "scale " << scale;
        EXPECT_GT(first, centre.x - 300 * scale + 20) << "\"Read \" comes first";
        // The label is 100 units high, so 60 above its centre lies outside it.
        EXPECT_EQ(text->LinkAt({(first + last) / 2, centre.y + 60 * scale}), "") << "above the line";
        // Drops this label so that the next scale is tested with its own label alone.
        Object::Destroy(rect->GetSceneObject());
        Runtime::RunFrame();
    }
}

TEST(TextLayoutTest, LinesWrapAtSpacesAndBetweenJapaneseCharacters) {
    auto& fonts = CanvasRenderer::Fonts();
    // Lays out one plain span and joins the pieces back into lines, where pieces with the same top
    // belong to one line. It also checks that no piece runs past the box.
    auto lines = [&](const std::string& text, float boxWidth) {
        TextLayout::Settings s;
        s.fontSize = 32;
        s.boxWidth = boxWidth;
        std::vector<Span> spans = {S(text)};
        auto result = TextLayout::Layout(spans, s, fonts);
        std::vector<std::string> out;
        // Starting at -1 makes the first piece open a line, so out.back() never meets an empty
        // list.
        float lastTop = -1;
        for (const auto& piece : result.pieces) {
            EXPECT_LE(piece.x + piece.width, boxWidth + 0.5f) << text << ": " << piece.text;
            if (piece.top != lastTop) out.emplace_back();
            out.back() += piece.text;
            lastTop = piece.top;
        }
        return out;
    };
    // One unit more than the measured width keeps both words together, one less moves the second
    // down. The space at a break appears in neither line.
    const float hello = fonts.Measure("Hello wonderful", 32).width;
    EXPECT_EQ(lines("Hello wonderful world", hello + 1),
              (std::vector<std::string>{"Hello wonderful", "world"}));
    EXPECT_EQ(lines("Hello wonderful world", hello - 1),
              (std::vector<std::string>{"Hello", "wonderful", "world"}));
    {
        TextLayout::Settings s;
        s.fontSize = 32;
        std::vector<Span> spans = {S("a\n\nb")};
        auto result = TextLayout::Layout(spans, s, fonts);
        // The empty middle line counts as a line but produces no piece, so b is piece 1 with its
        // top two line heights down. The check also guards that index.
        ASSERT_EQ(result.pieces.size(), 2u);
        EXPECT_EQ(result.lines, 3);
        EXPECT_NEAR(result.pieces[1].top, 2.0f * fonts.LineHeight(32), 0.5f)
            << "the empty line keeps its height";
    }

    // Six characters a line: the full stop may not start a line, so it stays with its word.
    const float six = fonts.Measure("ステージをク", 32).width;
    auto japanese = lines("ステージをクリア。つぎへ", six + 1);
    std::string joined;
    for (const auto& line : japanese) {
        EXPECT_FALSE(line.starts_with("。")) << line;
        joined += line;
    }
    // Japanese text has no spaces to drop at a break, so the joined lines must equal the source
    // exactly.
    EXPECT_EQ(joined, "ステージをクリア。つぎへ");
    EXPECT_EQ(japanese.front(), "ステージをク");

    auto longWord = lines("Supercalifragilistic", fonts.Measure("Super", 32).width + 1);
    // Twenty letters at about five a line need at least four lines.
    EXPECT_GE(longWord.size(), 4u) << "a word wider than the line breaks between letters";
    std::string whole;
    for (const auto& line : longWord)
        whole += line;
    EXPECT_EQ(whole, "Supercalifragilistic") << "each letter laid out once";
}

TEST(TextLayoutTest, AWordWiderThanTheLineAcrossStylesBreaksOnce) {
    // A tracking answer's message did this: a huge letter glued to small ones filled memory.
    auto spans = RichText::Parse("<size=400>b</size>aaaaaaaaaaaaaaaaaaaa");
    TextLayout::Settings s;
    s.fontSize = 32;
    s.boxWidth = 600;
    auto result = TextLayout::Layout(spans, s, CanvasRenderer::Fonts());
    std::string text;
    for (const auto& piece : result.pieces)
        text += piece.text;
    // A letter lost or laid out twice at the break would show up in the joined text.
    EXPECT_EQ(text, "baaaaaaaaaaaaaaaaaaaa");
}
