#pragma once

#include "Engine/Math/Vector3.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class SceneObject;
class Transform;

// A tree of scene objects described in content (JSON), instantiated on demand. See
// content/README.md for the format.
class Template {
public:
    struct Data;
    Template(std::string path, std::shared_ptr<const Data> data);
    ~Template();

    const std::string& Path() const { return _path; }
    const Data& GetData() const { return *_data; }

    // Parses a template from text; nullptr and a log line naming `path` when it is not valid JSON
    // or not an object.
    static std::shared_ptr<Template> Parse(std::string_view text, std::string path);

private:
    std::string _path;
    std::shared_ptr<const Data> _data;
};

// Builds scene objects from templates. Every error names the file and the JSON path; on any error
// nothing is left behind and the result is nullptr.
SceneObject* Instantiate(const Template& source, Transform* parent = nullptr);
SceneObject* Instantiate(const std::shared_ptr<Template>& source, Transform* parent = nullptr);
SceneObject* Instantiate(const Template& source, Transform* parent, const Vector3& position);

} // namespace Engine
