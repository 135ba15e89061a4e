/*
 * Keeps a friction and a bounciness finite and in range, and builds them from JSON content. The
 * setters correct a bad number silently, while Parse refuses it with a logged error and gives no
 * material. Each set raises the material's own version and one counter shared by all materials. A
 * loader registered during static initialisation reads the text and hands it to Parse.
 */
#include "Engine/Physics2D/PhysicsMaterial2D.h"

#include "Engine/Content/Detail/JsonDocument.h"
#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"
#include "Engine/Device/Application.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace Engine {

namespace {
// A function-local static is set up on first use, so a material built during another file's static
// initialisation still finds a valid counter.
std::uint64_t& Changes() {
    static std::uint64_t count = 0;
    return count;
}
} // namespace

std::uint64_t PhysicsMaterial2D::Revision() {
    return Changes();
}

// Going through the setters applies their limits here too, and leaves the version at 2 where a
// default material starts at 0.
PhysicsMaterial2D::PhysicsMaterial2D(float friction, float bounciness) {
    SetFriction(friction);
    SetBounciness(bounciness);
}

void PhysicsMaterial2D::SetFriction(float friction) {
    // NaN and infinities become 0, not the default 0.4. A finite -0.5 also becomes 0, and there is
    // no upper limit.
    _friction = std::isfinite(friction) ? std::max(friction, 0.0f) : 0.0f;
    ++_version;
    ++Changes();
}

void PhysicsMaterial2D::SetBounciness(float bounciness) {
    _bounciness = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 0.0f;
    ++_version;
    ++Changes();
}

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Parse(std::string_view text, const std::string& file) {
    std::string parseError;
    auto doc = Detail::JsonDocument::Parse(text, parseError);
    if (!doc) {
        Debug::ForceError(file + ": not valid JSON");
        return nullptr;
    }
    const Detail::JsonNode& json = doc->Root();
    if (!json.IsObject()) {
        Debug::ForceError(file + ": a physics material must be a JSON object");
        return nullptr;
    }
    auto material = std::make_shared<PhysicsMaterial2D>();
    for (const Detail::JsonNode* member : json.SortedMembers()) {
        const std::string key(member->Key());
        if (key != "friction" && key != "bounciness") {
            Debug::LogWarning(file + ": /" + key + ": unknown field");
            continue;
        }
        if (!member->IsNumber()) {
            Debug::ForceError(file + ": /" + key + ": expected a number");
            return nullptr;
        }
        // The range is checked on the value as written, before it becomes a float.
        const double v = member->Number();
        const bool friction = key == "friction";
        // A bounciness of 1.00000001 is refused here, though as a float it would round to exactly
        // 1 and pass.
        if (v < 0.0 || (!friction && v > 1.0)) {
            Debug::ForceError(file + ": /" + key +
                              (friction ? ": must be 0 or more" : ": must be between 0 and 1"));
            return nullptr;
        }
        const auto f = member->Float();
        if (!f) {
            Debug::ForceError(file + ": /" + key + ": expected a finite number within float range");
            return nullptr;
        }
        friction ? material->SetFriction(*f) : material->SetBounciness(*f);
    }
    return material;
}

namespace {
const bool g_loaderRegistered = [] {
    Resources::RegisterLoader<PhysicsMaterial2D>(
        [](const std::string& path) -> std::shared_ptr<PhysicsMaterial2D> {
            auto text = Resources::LoadText(path);
            if (!text) {
                Debug::ForceError("Physics material '" + path + "' not found under the content directory");
                return nullptr;
            }
            // Errors name the file as it lies under the content directory.
            std::string file = Resources::ResolveFile(path);
            std::string root = std::filesystem::path(Application::ContentPath()).string();
            // The extra 1 skips the separator: with root "/data/content" (13 characters),
            // "/data/content/Physics/Rubber.json" is cut at 14 to "Physics/Rubber.json".
            if (file.size() > root.size() + 1 && file.compare(0, root.size(), root) == 0)
                file = file.substr(root.size() + 1);
            return PhysicsMaterial2D::Parse(*text, file.empty() ? path : file);
        });
    return true;
}();
} // namespace

} // namespace Engine
