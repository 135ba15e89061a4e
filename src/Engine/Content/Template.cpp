/*
 * Turns JSON text into a shared Template. The text is copied for the JSON parser, and the parsed
 * document is kept in the Template's data with pointers to its root and its optional "templates"
 * object. Failures are logged with the path and give nullptr.
 */
#include "Engine/Content/Template.h"

#include "Engine/Content/Detail/JsonReader.h"
#include "Engine/Content/Detail/TemplateData.h"
#include "Engine/Core/Debug.h"

namespace Engine {

Template::Template(std::string path, std::shared_ptr<const Data> data)
    : _path(std::move(path)), _data(std::move(data)) {}
Template::~Template() = default;

std::shared_ptr<Template> Template::Parse(std::string_view text, std::string path) {
    return Detail::ParseTemplate(std::string(text), std::move(path));
}

std::shared_ptr<Template> Detail::ParseTemplate(std::string&& text, std::string path) {
    auto data = std::make_shared<Template::Data>();
    std::string error;
    data->document = JsonDocument::Parse(std::move(text), error);
    if (!data->document) {
        Debug::ForceError(path + ": " + error);
        return nullptr;
    }
    // This raw pointer, like templates below, refers into the document kept in the same Data, so
    // the document must not be replaced on its own.
    data->root = &data->document->Root();
    if (!data->root->IsObject()) {
        Debug::ForceError(path + ": a template must be a JSON object");
        return nullptr;
    }
    if (auto* templates = data->root->Find("templates")) {
        if (!templates->IsObject()) {
            Debug::ForceError(path + ": /templates: expected an object of templates by name");
            return nullptr;
        }
        data->templates = templates;
    }
    return std::make_shared<Template>(std::move(path), std::move(data));
}

} // namespace Engine
