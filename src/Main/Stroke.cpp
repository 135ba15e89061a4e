#include "Main/Stroke.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Main {

namespace {
// A coordinate, whole text only; false for anything that is not a finite number.
bool ToCoordinate(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || errno != 0 || !std::isfinite(static_cast<float>(v))) return false;
    out = static_cast<float>(v);
    return true;
}

std::string TooMany(const std::string& where) {
    return where + ": more than " + std::to_string(Stroke::kMaxPoints) + " stroke points";
}
} // namespace

std::optional<std::vector<Engine::Vector2>> Stroke::Parse(const std::string& text, std::string& error) {
    if (!text.empty() && text.front() == '@') return ParseFile(text.substr(1), error);
    return ParseInline(text, error);
}

std::optional<std::vector<Engine::Vector2>> Stroke::ParseFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the stroke file '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    // Read one byte past the limit to tell a file at the limit from a longer one (or a device).
    std::string bytes(kMaxFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxFileBytes) {
        error = path + ": a stroke file may be at most " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    auto j = nlohmann::json::parse(bytes, nullptr, false);
    if (!j.is_object() || !j.contains("stroke") || !j["stroke"].is_array()) {
        error = path + ": expected {\"stroke\": [[x, y], ...]}";
        return std::nullopt;
    }
    const auto& list = j["stroke"];
    if (list.size() > kMaxPoints) {
        error = TooMany(path);
        return std::nullopt;
    }
    std::vector<Engine::Vector2> points;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& p = list[i];
        // JSON has no NaN or infinity, but a huge number still turns into one as a float.
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
            !std::isfinite(p[0].get<float>()) || !std::isfinite(p[1].get<float>())) {
            error = path + ": /stroke/" + std::to_string(i) +
                    ": every stroke point must be [x, y] of finite numbers";
            return std::nullopt;
        }
        points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    return points;
}

std::optional<std::vector<Engine::Vector2>> Stroke::ParseInline(const std::string& text, std::string& error) {
    std::vector<Engine::Vector2> points;
    std::istringstream in(text);
    for (std::string pair; in >> pair;) {
        if (points.size() == kMaxPoints) {
            error = TooMany("--stroke");
            return std::nullopt;
        }
        auto comma = pair.find(',');
        Engine::Vector2 p;
        if (comma == std::string::npos || !ToCoordinate(pair.substr(0, comma), p.x) ||
            !ToCoordinate(pair.substr(comma + 1), p.y)) {
            error = "stroke point '" + pair + "' is not x,y of finite numbers";
            return std::nullopt;
        }
        points.push_back(p);
    }
    return points;
}

} // namespace Main
