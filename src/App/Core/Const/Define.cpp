/*
 * Derives preference-key text for skin bodies from the enum's declared names.
 */
#include "App/Core/Const/Define.h"

#include "Engine/Core/Debug.h"

#include <cctype>

namespace App::Core::Const {

std::string Define::SkinBodyKeyName(kSkinBody body) {
    std::string name(Engine::EnumName(body));
    if (name.empty()) {
        Engine::Debug::LogError("kSkinBody " + std::to_string(static_cast<std::int32_t>(body)) +
                                " is not a declared skin body");
        return name;
    }
    // The cast to unsigned char matters: std::tolower is undefined for negative char values.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace App::Core::Const
