#pragma once

#include "Engine/Math/Vector2.h"
#include "Engine/UI/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {

// Text with markup tags, each closed by its </tag> (closing restores what was before):
//   <b>bold</b>  <u>underlined</u>  <br> (a line break)
//   <size=80%> (of the label's size) or <size=40> (units)             </size>
//   <#RRGGBB>, <#RGB>, <#RRGGBBAA>, <color=#RRGGBB>                      </color>
//   <line-height=110%> (of the font's line height)                      </line-height>
//   <link=ID> or <link="ID">: text that LinkAt reports as ID            </link>
// A colour tag without its closing tag holds to the end. Anything else between < and > is shown as
// it is written.
class RichText : public Text {
public:
    static std::vector<TextLayout::Span> Parse(std::string_view markup);

    // The id of the link under a point in screen pixels (y up), or empty.
    std::string LinkAt(Vector2 screenPoint);

protected:
    std::vector<TextLayout::Span> BuildSpans(const std::string& text) const override;
};

} // namespace Engine::UI
