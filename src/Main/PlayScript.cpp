/*
 * Turns the JSON text of a play script into a checked list of steps, and a step back into words
 * for messages. Loading reads the file's bytes and hands them to the parser, which checks size and
 * nesting, then the outer shape, and then gives each array element to its own short-lived step
 * reader. The first fault ends the parse: the step reader writes what is wrong with the step, the
 * parser puts the source name in front, and the caller gets an empty optional. So a script comes
 * back complete or not at all. The action names, their enum values and their options are tied
 * together by one table and one switch, which must change together.
 */
#include "Main/PlayScript.h"

#include "App/Core/Const/Define.h"
#include "Engine/Core/EnumTraits.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>

namespace Main {

namespace {
using nlohmann::json;
using Status = App::Core::Const::Define::kInGameStatus;

// The order must be that of PlayStep::Action: StepReader::Read casts an index here to the enum,
// and ActionName indexes with the enum value. "press" at index 2 is Action::Press.
constexpr const char* kActions[] = {"draw", "tap", "press", "wait", "waitStatus", "waitScreen", "closeAd"};

// The options each action takes besides its own key.
const std::set<std::string>& OptionsOf(PlayStep::Action action) {
    // Built once and handed out by reference. The sets are sorted, so messages list the options of
    // closeAd as "early, optional, timeout".
    static const std::set<std::string> draw{"seconds"}, timed{"timeout"},
        closeAd{"timeout", "early", "optional"}, none{};
    // Tap and Wait fall to the default and take no options. A new action with options needs its
    // own case, or Read refuses them.
    switch (action) {
    case PlayStep::Action::Draw:
        return draw;
    case PlayStep::Action::Press:
    case PlayStep::Action::WaitStatus:
    case PlayStep::Action::WaitScreen:
        return timed;
    case PlayStep::Action::CloseAd:
        return closeAd;
    default:
        return none;
    }
}

// Deeper nesting than any script needs is refused before the JSON reader recurses into it.
bool TooDeep(std::string_view text, int limit) {
    // Counts the brackets open at each point, not whether they match: with a limit of 64 the 65th
    // open one is refused, while a stray or mismatched bracket is left for the JSON parser to
    // reject.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            // Brackets inside a string are text, so "[[[" in an about note adds no depth. Tracking
            // the backslash keeps an escaped quote from ending the string early.
            continue;
        }
        if (c == '"') inString = true;
        if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Reads one step. It keeps references to the JSON element and the error string, so both must
// outlive it; Parse uses it as a temporary within one statement.
class StepReader {
public:
    StepReader(const json& j, std::size_t index, std::string& error) : _j(j), _index(index), _error(error) {}

    // Finds the single action key, checks the other keys against that action's options, then lets
    // the action's own reader check the value. Unknown keys are refused before any value is read,
    // so a misspelt option is an error rather than silently ignored.
    std::optional<PlayStep> Read() {
        if (!_j.is_object()) return Fail("", "must be an object with one action (" + ActionList() + ")");
        PlayStep step;
        std::string key;
        for (std::size_t a = 0; a < std::size(kActions); ++a) {
            if (!_j.contains(kActions[a])) continue;
            // The names come in table order, not in the order of the file: {"wait": 1, "tap": [1,
            // 2]} reports 'tap' and 'wait'.
            if (!key.empty()) return Fail("", "has two actions, '" + key + "' and '" + kActions[a] + "'");
            key = kActions[a];
            step.action = static_cast<PlayStep::Action>(a);
        }
        if (key.empty()) return Fail("", "needs one action (" + ActionList() + ")");
        // From here on Fail names the action too; before this it is not known.
        _action = key;
        for (const auto& [name, value] : _j.items()) {
            (void)value;
            if (name != key && !OptionsOf(step.action).contains(name))
                return Fail(name, "is not an option of " + key + Options(step.action));
        }
        // The const operator[] needs a key that exists; the loop above has found this one. The
        // optional fields below are looked up with contains first for the same reason.
        const json& v = _j[key];
        bool ok = false;
        switch (step.action) {
        case PlayStep::Action::Draw:
            ok = ReadDraw(v, step);
            break;
        case PlayStep::Action::Tap:
            ok = ReadTap(v, step);
            break;
        case PlayStep::Action::Press:
            ok = ReadPress(v, step);
            break;
        case PlayStep::Action::Wait:
            ok = Seconds(v, key, step.seconds);
            break;
        case PlayStep::Action::WaitStatus:
            ok = ReadStatus(v, step);
            break;
        case PlayStep::Action::WaitScreen:
            ok = ReadScreen(v, step);
            break;
        case PlayStep::Action::CloseAd:
            ok = ReadCloseAd(v, step);
            break;
        }
        // The reader that returned false has already written the error through Fail.
        if (!ok) return std::nullopt;
        return step;
    }

private:
    static std::string ActionList() {
        std::string out;
        for (const char* a : kActions)
            out += (out.empty() ? "" : ", ") + std::string(a);
        return out;
    }
    static std::string Options(PlayStep::Action action) {
        const auto& options = OptionsOf(action);
        if (options.empty()) return ", which takes none";
        std::string out;
        for (const auto& o : options)
            out += (out.empty() ? "" : ", ") + o;
        return " (" + out + ")";
    }

    // Builds the message from the parts that are known and returns nullopt, which Read passes
    // straight on; the bool readers drop it and return false. Index 2 with a bad first point gives
    // "step 3 (draw): 'draw/0' must be a point ...".
    std::nullopt_t Fail(const std::string& field, const std::string& message) {
        _error = "step " + std::to_string(_index + 1);
        if (!_action.empty()) _error += " (" + _action + ")";
        _error += ": ";
        if (!field.empty()) _error += "'" + field + "' ";
        _error += message;
        return std::nullopt;
    }

    bool Seconds(const json& v, const std::string& field, float& out) {
        // The type test comes first because get<double> throws on a string. Both ends of the range
        // are allowed, and the 3600 in the message has to follow kMaxSeconds.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
            v.get<double>() > PlayScript::kMaxSeconds) {
            Fail(field, "must be a number of seconds from 0 to 3600, not " + v.dump());
            return false;
        }
        out = v.get<float>();
        return true;
    }

    bool Timeout(PlayStep& step, float fallback) {
        // The fallback is set first and stays when the step has no "timeout"; a given one replaces
        // it, and a bad one fails the step.
        step.timeout = fallback;
        return !_j.contains("timeout") || Seconds(_j["timeout"], "timeout", step.timeout);
    }

    bool Point(const json& p, const std::string& field, Engine::Vector2& out) {
        // The size is checked before p[0] and p[1] are touched. Writing the range as a negated <=
        // also turns away a NaN, which a plain > would let through.
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
            !(std::fabs(p[0].get<double>()) <= PlayScript::kMaxCoordinate) ||
            !(std::fabs(p[1].get<double>()) <= PlayScript::kMaxCoordinate)) {
            Fail(field, "must be a point [x, y] of numbers within ±100000, not " + p.dump());
            return false;
        }
        out = {p[0].get<float>(), p[1].get<float>()};
        return true;
    }

    // Takes three forms: "solution" stores 0, the stage being played; {"solution": 12} stores 12;
    // a list fills the points and leaves the solution unset, which is how Describe tells them
    // apart.
    bool ReadDraw(const json& v, PlayStep& step) {
        if (_j.contains("seconds") && !Seconds(_j["seconds"], "seconds", step.seconds)) return false;
        if (v.is_string() && v.get<std::string>() == "solution") {
            step.solution = 0;
            return true;
        }
        if (v.is_object()) {
            // The upper bound keeps the later cast to int in range. A huge unsigned value such as
            // 18446744073709551615 turns into -1 as an int64 and is refused by the lower bound.
            if (v.size() != 1 || !v.contains("solution") || !v["solution"].is_number_integer() ||
                v["solution"].get<std::int64_t>() < 1 || v["solution"].get<std::int64_t>() > 1000000000) {
                Fail("draw", "must be {\"solution\": N} with a stage number N from 1, not " + v.dump());
                return false;
            }
            step.solution = static_cast<int>(v["solution"].get<std::int64_t>());
            return true;
        }
        if (!v.is_array() || v.empty()) {
            Fail("draw", "must be a list of points [[x, y], ...], \"solution\" or {\"solution\": N}");
            return false;
        }
        if (v.size() > PlayScript::kMaxPoints) {
            Fail("draw", "has more than " + std::to_string(PlayScript::kMaxPoints) + " points");
            return false;
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            Engine::Vector2 p;
            // Points are counted from 0 in the field name, as in "draw/3" for the fourth, while
            // steps are counted from 1.
            if (!Point(v[i], "draw/" + std::to_string(i), p)) return false;
            step.points.push_back(p);
        }
        return true;
    }

    bool ReadTap(const json& v, PlayStep& step) {
        Engine::Vector2 p;
        if (!Point(v, "tap", p)) return false;
        step.points.push_back(p);
        return true;
    }

    bool ReadPress(const json& v, PlayStep& step) {
        if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().size() > 256) {
            Fail("press", "must be a button's object name (or the end of its path, \"Parent/Name\")");
            return false;
        }
        step.name = v.get<std::string>();
        return Timeout(step, PlayScript::kDefaultPressTimeout);
    }

    bool ReadStatus(const json& v, PlayStep& step) {
        std::optional<Status> status;
        if (v.is_string()) status = Engine::EnumParse<Status>(v.get<std::string>());
        // A value that is not a string leaves the status empty, so wrong types and unknown names
        // share one message listing the valid names.
        if (!status) {
            std::string names;
            for (const auto& e : Engine::EnumEntries<Status>())
                names += (names.empty() ? "" : ", ") + std::string(e.name);
            Fail("waitStatus", "must be one of " + names + ", not " + v.dump());
            return false;
        }
        step.name = v.get<std::string>();
        step.status = static_cast<int>(*status);
        return Timeout(step, PlayScript::kDefaultWaitTimeout);
    }

    bool ReadScreen(const json& v, PlayStep& step) {
        bool known = false;
        std::string names;
        for (auto name : PlayScript::ScreenNames()) {
            // The loop goes on after a match because it also gathers the names for the message.
            known = known || (v.is_string() && v.get<std::string>() == name);
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        if (!known) {
            Fail("waitScreen", "must be one of " + names + ", not " + v.dump());
            return false;
        }
        step.name = v.get<std::string>();
        return Timeout(step, PlayScript::kDefaultWaitTimeout);
    }

    bool ReadCloseAd(const json& v, PlayStep& step) {
        if (!v.is_string() || (v != "interstitial" && v != "rewarded" && v != "any")) {
            Fail("closeAd", "must be \"interstitial\", \"rewarded\" or \"any\", not " + v.dump());
            return false;
        }
        step.name = v.get<std::string>();
        // Pairs each option with the flag it sets; an absent one keeps the false that PlayStep
        // starts with.
        for (auto [field, flag] : {std::pair{"early", &step.early}, std::pair{"optional", &step.optional}}) {
            if (!_j.contains(field)) continue;
            if (!_j[field].is_boolean()) {
                Fail(field, "must be true or false");
                return false;
            }
            *flag = _j[field].get<bool>();
        }
        return Timeout(step, PlayScript::kDefaultWaitTimeout);
    }

    const json& _j;
    std::size_t _index;
    std::string& _error;
    std::string _action;
};
} // namespace

const char* PlayStep::ActionName(Action action) {
    return kActions[static_cast<std::size_t>(action)];
}

std::string PlayStep::Describe() const {
    std::string text = ActionName(action);
    switch (action) {
    case Action::Draw:
        // Tests whether a solution is present, not its value: a stored 0 is present and means the
        // stage played.
        if (solution)
            text += *solution ? " the reference stroke of stage " + std::to_string(*solution)
                              : " the reference stroke of the stage played";
        else
            text += " " + std::to_string(points.size()) + " points";
        break;
    case Action::Tap:
        // Relies on the one point ReadTap has stored. std::to_string writes six decimals, so 375
        // shows as 375.000000.
        text += " " + std::to_string(points[0].x) + "," + std::to_string(points[0].y);
        break;
    case Action::Press:
        text += " '" + name + "'";
        break;
    case Action::Wait:
        text += " " + std::to_string(seconds) + " s";
        break;
    default:
        text += " " + name;
        break;
    }
    return text;
}

const std::vector<std::string_view>& PlayScript::ScreenNames() {
    static const std::vector<std::string_view> names{
        "title",  "clear",        "result",   "gameover", "offline", "loading", "skip",
        "splash", "interstitial", "rewarded", "review",   "banner",  "debug"};
    return names;
}

std::optional<PlayScript> PlayScript::Parse(std::string_view text, const std::string& source,
                                            std::string& error) {
    auto fail = [&](const std::string& message) {
        error = source + ": " + message;
        return std::nullopt;
    };
    if (text.size() > kMaxFileBytes)
        return fail("a play script may be at most " + std::to_string(kMaxFileBytes) + " bytes");
    if (TooDeep(text, kMaxDepth)) return fail("nested more than 64 levels deep");
    // With exceptions turned off, bad JSON, empty text included, comes back as a discarded value.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    // Points into j, either at the whole document or at its "steps", so j must stay alive and
    // unchanged until the loop below is done.
    const json* steps = &j;
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key == "about" && !value.is_string()) return fail("'about' must be a text");
            if (key != "steps" && key != "about") return fail("unknown field '" + key + "' (steps, about)");
        }
        // Needed before the lookup: operator[] on a non-const object would add a null "steps".
        if (!j.contains("steps")) return fail("needs \"steps\": [...]");
        steps = &j["steps"];
    }
    if (!steps->is_array()) return fail("expected a list of steps, or {\"steps\": [...]}");
    if (steps->empty()) return fail("has no steps");
    if (steps->size() > kMaxSteps) return fail("has more than " + std::to_string(kMaxSteps) + " steps");
    PlayScript script;
    script._source = source;
    for (std::size_t i = 0; i < steps->size(); ++i) {
        std::string why;
        auto step = StepReader((*steps)[i], i, why).Read();
        if (!step) return fail(why);
        script._steps.push_back(std::move(*step));
    }
    return script;
}

std::optional<PlayScript> PlayScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the play script '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    // One byte past the limit tells a file at the limit from a longer one (or a device).
    std::string bytes(kMaxFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // gcount is what was really read, so a short file loses its zero padding, and one over the
    // limit keeps the extra byte that makes Parse refuse it.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(bytes, path, error);
}

} // namespace Main
