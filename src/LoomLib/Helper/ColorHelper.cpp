/*
 * Converts an HTML colour string through the engine's parser, replacing a failed parse with a
 * fixed colour so callers need no error path.
 */
#include "LoomLib/Helper/ColorHelper.h"

#include "Engine/Core/Debug.h"

#include <string>

namespace LoomLib::Helper {

Engine::Color ColorHelper::HexColor(std::string_view hexColorWithSharp) {
    if (auto parsed = Engine::Color::ParseHtml(hexColorWithSharp)) return *parsed;
    Engine::Debug::LogError("HexColor: \"" + std::string(hexColorWithSharp) +
                            "\" is not a colour; using white");
    return Engine::Color::White();
}

} // namespace LoomLib::Helper
