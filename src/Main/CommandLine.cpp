#include "Main/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace Main {

namespace {
bool ToFloat(const std::string& s, float& out) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}
bool ToInt(const std::string& s, int& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || errno != 0 || v < -1000000000L || v > 1000000000L) return false;
    out = static_cast<int>(v);
    return true;
}
} // namespace

CommandLine CommandLine::Parse(int argc, char** argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                cl.errors.push_back(std::string(arg) + " needs a value");
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless")
            cl.headless = true;
        else if (arg == "--dev")
            cl.dev = true;
        else if (arg == "--help" || arg == "-h")
            cl.help = true;
        else if (arg == "--seconds") {
            float f;
            if (value(v) && ToFloat(v, f) && f >= 0)
                cl.seconds = f;
            else if (!v.empty())
                cl.errors.push_back("--seconds needs a non-negative number, not '" + v + "'");
        } else if (arg == "--frames") {
            int n;
            if (value(v) && ToInt(v, n) && n >= 0)
                cl.frames = n;
            else if (!v.empty())
                cl.errors.push_back("--frames needs a non-negative whole number, not '" + v + "'");
        } else if (arg == "--stage") {
            int n;
            if (value(v) && ToInt(v, n))
                cl.stage = n;
            else if (!v.empty())
                cl.errors.push_back("--stage needs a whole number, not '" + v + "'");
        } else if (arg == "--size") {
            int w = 0, h = 0;
            auto x = v.npos;
            if (value(v)) x = v.find('x');
            if (x != v.npos && ToInt(v.substr(0, x), w) && ToInt(v.substr(x + 1), h) && w > 0 && h > 0) {
                cl.width = w;
                cl.height = h;
            } else if (!v.empty()) {
                cl.errors.push_back("--size needs WIDTHxHEIGHT in pixels, not '" + v + "'");
            }
        } else if (arg == "--screenshot")
            value(cl.screenshot);
        else if (arg == "--scene")
            value(cl.scene);
        else if (arg == "--data-dir")
            value(cl.dataDir);
        else if (arg == "--content-dir")
            value(cl.contentDir);
        else if (arg == "--base-url")
            value(cl.baseUrl);
        else if (arg == "--deeplink")
            value(cl.deeplink);
        else if (arg == "--stroke")
            value(cl.stroke);
        else if (arg == "--report") {
            if (value(cl.report) && cl.report != "json") cl.errors.push_back("--report knows only 'json'");
        } else
            cl.errors.push_back("unknown option '" + std::string(arg) + "'");
    }
    return cl;
}

const char* CommandLine::Usage() {
    return "usage: inkguard [options]\n"
           "  --headless            no window; the simulated clock (deterministic, as fast as possible)\n"
           "  --seconds S           stop after S seconds of play\n"
           "  --frames N            stop after N frames\n"
           "  --screenshot FILE     write the last frame as PNG\n"
           "  --size WxH            the window's size in pixels (750x1334)\n"
           "  --scene NAME          start the scene content/Scenes/NAME.json alone\n"
           "  --stage N             the stage to play\n"
           "  --stroke \"x,y x,y\"    draw a stroke once the stage is ready (or @FILE, a solution file)\n"
           "  --report json         print the outcome as one JSON object\n"
           "  --dev                 development build behaviour\n"
           "  --data-dir DIR        where progress is kept\n"
           "  --content-dir DIR     game content\n"
           "  --base-url URL        data server\n"
           "  --deeplink URL        the URL that opened the game\n";
}

} // namespace Main
