#pragma once

// Internal: the parsed form of a template. Only .cpp files include this (it pulls in the JSON library).

#include "Engine/Content/Template.h"

#include <nlohmann/json.hpp>

namespace Engine {

struct Template::Data {
    nlohmann::json root;      // the object tree
    nlohmann::json templates; // templates local to the file, by name (may be null)
};

} // namespace Engine
