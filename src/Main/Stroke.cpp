/*
 * Turns the stroke text of the command line or a stroke file into lists of points, and those lists
 * into timed pointer events. Parse picks the reader by the first character, and both readers check
 * their input as they go and stop at the first fault with an empty result and a message in
 * `error`. Limits on bytes, strokes and points are tested before more is stored. Script then lays
 * the strokes on one time line, carrying the time of each lift over to the next stroke.
 */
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
using nlohmann::json;

// A coordinate, whole text only; false for anything that is not a finite number.
bool ToCoordinate(const std::string& text, float& out) {
    // strtod reads nothing from an empty string and leaves `end` on its terminator, so without
    // this test the missing y of "5," would pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // make a good number fail.
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // Text left over after the number fails here, as in "12abc". The finite test is made on the
    // float, because "1e39" fits a double but not a float.
    if (*end != '\0' || errno != 0 || !std::isfinite(static_cast<float>(v))) return false;
    out = static_cast<float>(v);
    return true;
}

std::string TooMany(const std::string& where) {
    return where + ": more than " + std::to_string(Stroke::kMaxPoints) + " stroke points";
}

// The points of one stroke at `where` (a JSON path) into `out`; an error names the point.
bool ReadPoints(const json& list, const std::string& path, const std::string& where, std::size_t& total,
                std::vector<Engine::Vector2>& out, std::string& error) {
    if (!list.is_array()) {
        error = path + ": " + where + ": expected a list of points [[x, y], ...]";
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        // `total` belongs to the caller and runs on through all strokes of a file, so the limit
        // holds for their sum: point 10000 is taken and point 10001 is refused before it is
        // stored.
        if (++total > Stroke::kMaxPoints) {
            error = TooMany(path);
            return false;
        }
        const auto& p = list[i];
        // JSON has no NaN or infinity, but a huge number still turns into one as a float.
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
            !std::isfinite(p[0].get<float>()) || !std::isfinite(p[1].get<float>())) {
            error = path + ": " + where + "/" + std::to_string(i) +
                    ": every stroke point must be [x, y] of finite numbers";
            return false;
        }
        out.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    return true;
}
} // namespace

std::optional<Stroke::Lines> Stroke::Parse(const std::string& text, std::string& error) {
    // A leading '@' is cut off and the rest is the path, so "@a.json" opens a.json; empty text
    // goes to the inline reader.
    if (!text.empty() && text.front() == '@') return ParseFile(text.substr(1), error);
    return ParseInline(text, error);
}

std::size_t Stroke::PointCount(const Lines& lines) {
    std::size_t n = 0;
    for (const auto& line : lines)
        n += line.points.size();
    return n;
}

std::vector<Engine::ScriptedPointerEvent>
Stroke::Script(const Lines& lines, float step, const std::function<Engine::Vector2(Engine::Vector2)>& map) {
    std::vector<Engine::ScriptedPointerEvent> out;
    float t = 0.0f;
    for (const auto& line : lines) {
        // A stroke without points has no last event, and the call to back() below needs one.
        if (line.points.empty()) continue;
        // The strokes belong to the caller and are const, so the mapping works on a copy.
        std::vector<Engine::Vector2> points = line.points;
        if (map)
            for (auto& p : points)
                p = map(p);
        // The next touch-down comes no sooner than the frame after the lift.
        t += line.after;
        auto events = Engine::Input::StrokeScript(points, t, step);
        // The last event's time becomes the base of the next stroke: after a lift at 0.5 with an
        // `after` of 2, the next touch-down is asked for at 2.5.
        t = events.back().time;
        out.insert(out.end(), events.begin(), events.end());
    }
    return out;
}

std::optional<Stroke::Lines> Stroke::ParseFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the stroke file '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    // Read past the limit to tell a file at the limit from a longer one (or a device); in pieces,
    // as a solution file is a few hundred bytes and the limit a mebibyte.
    std::string bytes;
    char piece[16384];
    // 64 pieces of 16384 bytes make exactly the limit of 1048576, and the loop then reads once
    // more. A file of that size ends there with nothing read, while a longer one pushes `bytes`
    // over the limit and stops the loop.
    while (bytes.size() <= kMaxFileBytes) {
        in.read(piece, sizeof piece);
        if (in.gcount() <= 0) break;
        bytes.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    if (bytes.size() > kMaxFileBytes) {
        error = path + ": a stroke file may be at most " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    // With exceptions turned off, broken JSON comes back as a discarded value. That is not an
    // object, so it ends in the "expected" message below.
    auto j = json::parse(bytes, nullptr, false);
    const bool one = j.is_object() && j.contains("stroke");
    const bool many = j.is_object() && j.contains("strokes");
    // Equal flags mean that both keys are present or neither is; past this point exactly one of
    // them exists.
    if (one == many) {
        error =
            path + (one ? ": has both \"stroke\" and \"strokes\"; keep one"
                        : ": expected {\"stroke\": [[x, y], ...]} or {\"strokes\": [{\"points\": [[x, y], "
                          "...]}, ...]}");
        return std::nullopt;
    }
    Lines lines;
    std::size_t total = 0;
    if (one) {
        lines.emplace_back();
        if (!ReadPoints(j["stroke"], path, "/stroke", total, lines.back().points, error)) return std::nullopt;
        return lines;
    }
    const json& list = j["strokes"];
    if (!list.is_array() || list.empty()) {
        error = path + ": /strokes: expected a list of one or more strokes";
        return std::nullopt;
    }
    if (list.size() > kMaxStrokes) {
        error = path + ": /strokes: more than " + std::to_string(kMaxStrokes) + " strokes";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "/strokes/" + std::to_string(i);
        const json& s = list[i];
        if (!s.is_object() || !s.contains("points")) {
            error = path + ": " + where + ": expected {\"points\": [[x, y], ...], \"after\": seconds}";
            return std::nullopt;
        }
        // Built apart from `lines` and moved in once all its fields have passed; without an
        // "after" field it keeps the default of 0.
        StrokeLine line;
        for (const auto& [key, value] : s.items()) {
            if (key == "points") {
                if (!ReadPoints(value, path, where + "/points", total, line.points, error))
                    return std::nullopt;
            } else if (key == "after") {
                // The comparison is made on the double, before it is narrowed, and both 0 and 60
                // are allowed. The message spells out the range, so it has to change together with
                // kMaxAfter.
                if (!value.is_number() || !(value.get<double>() >= 0.0) || value.get<double>() > kMaxAfter) {
                    error = path + ": " + where + "/after: seconds from 0 to 60 after the stroke before";
                    return std::nullopt;
                }
                line.after = value.get<float>();
            } else {
                // Unknown keys are refused, so a misspelt "after" gives an error instead of a
                // silently missing pause.
                error = path + ": " + where + ": '" + key + "' is not a field of a stroke (points, after)";
                return std::nullopt;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<Stroke::Lines> Stroke::ParseInline(const std::string& text, std::string& error) {
    std::string spaced;
    // Spaces around each bar make it a word of its own for the stream below, so "1,2|3,4" reads as
    // "1,2", "|", "3,4".
    for (char c : text)
        spaced += c == '|' ? std::string(" | ") : std::string(1, c);
    // There is always a current stroke to add points to; a bar closes it and opens the next.
    Lines lines(1);
    std::size_t total = 0;
    std::istringstream in(spaced);
    for (std::string pair; in >> pair;) {
        if (pair == "|") {
            // Catches a bar at the start and two bars in a row; a bar at the end is caught after
            // the loop.
            if (lines.back().points.empty()) {
                error = "stroke " + std::to_string(lines.size()) + " of --stroke has no points";
                return std::nullopt;
            }
            if (lines.size() == kMaxStrokes) {
                error = "--stroke: more than " + std::to_string(kMaxStrokes) + " strokes";
                return std::nullopt;
            }
            lines.emplace_back();
            continue;
        }
        if (total++ == kMaxPoints) {
            error = TooMany("--stroke");
            return std::nullopt;
        }
        // The split is at the first comma, so "1,2,3" leaves "2,3" for y, which ToCoordinate
        // refuses.
        auto comma = pair.find(',');
        Engine::Vector2 p;
        if (comma == std::string::npos || !ToCoordinate(pair.substr(0, comma), p.x) ||
            !ToCoordinate(pair.substr(comma + 1), p.y)) {
            error = "stroke point '" + pair + "' is not x,y of finite numbers";
            return std::nullopt;
        }
        lines.back().points.push_back(p);
    }
    if (lines.size() > 1 && lines.back().points.empty()) {
        error = "stroke " + std::to_string(lines.size()) + " of --stroke has no points";
        return std::nullopt;
    }
    // Blank text is no error: the result holds an empty list, unlike the empty optional of a
    // failure.
    if (lines.size() == 1 && lines.back().points.empty()) lines.clear();
    return lines;
}

} // namespace Main
