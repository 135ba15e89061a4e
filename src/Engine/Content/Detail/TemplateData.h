#pragma once

// Internal: the parsed form of a template, read once and instantiated as often as asked.

#include "Engine/Content/Detail/JsonDocument.h"
#include "Engine/Content/Template.h"

#include <memory>
#include <string>

namespace Engine {

struct Template::Data {
    std::shared_ptr<const Detail::JsonDocument> document;
    const Detail::JsonNode* root = nullptr;      // the object tree
    const Detail::JsonNode* templates = nullptr; // templates local to the file, by name (may be null)
};

namespace Detail {
// Template::Parse, keeping the text itself.
std::shared_ptr<Template> ParseTemplate(std::string&& text, std::string path);
} // namespace Detail

} // namespace Engine
