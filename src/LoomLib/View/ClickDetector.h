#pragma once

#include "Engine/UI/Graphic.h"

namespace LoomLib::View {

// An invisible UI hit target: it draws nothing but catches pointer hits over its rectangle.
class ClickDetector : public Engine::UI::Graphic {
public:
    void Draw(const Engine::UI::DrawContext& context) override {}
};

} // namespace LoomLib::View
