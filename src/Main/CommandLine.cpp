/*
 * Turns the program's arguments into one CommandLine value in two stages. CLI11 first parses the
 * options and runs their validators, and its first failure ends the work with a single error.
 * Values that need more than one check, namely the stroke, play script, window size and screenshot
 * path, are handled afterwards, and each can add its own error. Help requests and errors are
 * returned in the result; nothing is printed here and the process is not ended. The usage text is
 * built from the same option descriptions.
 */
#include "Main/CommandLine.h"

#include "Engine/Device/Application.h"
#include "Engine/Services/AdService.h"
#include "Engine/Web/WebRequest.h"
#include "LoomLib/Config/PrivacyTrackingDeveloperInfo.h"
#include "Main/Stroke.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Main {

namespace {

// A finite number in [min, max]; CLI11's own range check lets NaN through.
CLI::Validator Number(double min, double max, bool whole, const std::string& what) {
    // The limits and the wording are captured by copy, because the validator is used long after
    // this call has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            errno = 0;
            // Whole numbers are read in base 10 and stop at a dot or an exponent, so "1.5" and
            // "1e3" are refused by the end check below.
            double v = whole ? static_cast<double>(std::strtoll(text.c_str(), &end, 10))
                             : std::strtod(text.c_str(), &end);
            // The empty text needs its own test, since it converts to 0 with the end pointer at
            // the terminator and would pass a range that starts at 0. The end pointer catches
            // trailing characters as in "12x", errno catches overflow, and isfinite catches "nan"
            // and "inf".
            if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v) || v < min || v > max)
                return "needs " + what + ", not '" + text + "'";
            // An empty string tells CLI11 that the value is accepted; other text becomes the error
            // message.
            return {};
        },
        "", "");
}

// Everything the program takes, once: parsing and --help both come from here.
void Describe(CLI::App& app, CommandLine& cl) {
    app.add_flag("--headless", cl.headless, "no window; the simulated clock (deterministic, fast)");
    // The limits appear as constants in the check and as words in the help and error texts, so a
    // new limit has to be changed in each place.
    app.add_option("--seconds", cl.seconds, "stop after S seconds of play (0 to 3600)")
        ->type_name("S")
        ->check(Number(0, CommandLine::kMaxSeconds, false, "a number from 0 to 3600"));
    app.add_option("--frames", cl.frames, "stop after N frames (0 to 216000)")
        ->type_name("N")
        ->check(Number(0, CommandLine::kMaxFrames, true, "a whole number from 0 to 216000"));
    app.add_option("--screenshot", cl.screenshot, "write the last frame as PNG")->type_name("FILE");
    // Kept as text here; Parse splits it into width and height and checks the bounds.
    app.add_option("--size", cl.size,
                   "the window's size in pixels, each side 1 to 8192 (750x1334); a wider one frames the "
                   "portrait design with bars")
        ->type_name("WxH");
    app.add_option("--scene", cl.scene,
                   "start the scene content/Scenes/NAME.json alone (a stage scene: one stage of the game)")
        ->type_name("NAME");
    // The length of the stage list is not checked here; the validator only enforces 1 to 1e9.
    app.add_option("--stage", cl.stage,
                   "play one stage: the game started at N, from 1 to the length of the stage list")
        ->type_name("N")
        ->check(Number(1, 1e9, true, "a stage number from 1"));
    // Taken as raw text at this point and turned into strokes by Parse, so a malformed stroke is
    // reported after the options themselves were accepted.
    app.add_option(
           "--stroke", cl.stroke,
           "draw \"x,y x,y ...\" (design pixels, y up) once the stage is ready; \"|\" starts the next stroke")
        ->type_name("STROKE");
    app.add_option("--play", cl.play, "run the play script FILE (JSON steps) against the game")
        ->type_name("FILE");
    // The membership check accepts just "json"; its description is blanked so that the help does
    // not show the set beside the type name.
    app.add_option("--report", cl.report, "print the outcome as one JSON object")
        ->type_name("json")
        ->check(CLI::Validator(CLI::IsMember({"json"})).description(""));
    app.add_flag("--dev", cl.dev, "development build behaviour (and the game's log)");
    app.add_option("--data-dir", cl.dataDir, "where progress and the error log are kept")->type_name("DIR");
    // The directory has to exist when the options are parsed, while --data-dir has no such check.
    app.add_option("--content-dir", cl.contentDir, "game content")
        ->type_name("DIR")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    app.add_option("--ads", cl.ads,
                   "how the test ads fill: always, never, flaky, flaky:RATE or flaky:RATE:SEED")
        ->type_name("FILL")
        ->check(CLI::Validator(
            [](std::string& text) {
                std::string error;
                // The parsed settings are used only as a yes or no; the option keeps the original
                // text.
                return Engine::Services::AdService::Settings::Parse(text, error) ? std::string() : error;
            },
            "", ""));
    app.add_option("--deeplink", cl.deeplink,
                   "start as if opened by this URL, e.g. \"inkguard://open?optout=1\"")
        ->type_name("URL")
        ->check(CLI::Validator(
            [](std::string& url) {
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative there and be taken for a control character.
                for (char c : url)
                    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                        return std::string("holds a control character");
                return std::string();
            },
            "", ""));
    app.add_option("--language", cl.language, "the system language, e.g. ja or en (default: the locale)")
        ->type_name("CODE")
        ->check(CLI::Validator(
            [](std::string& code) {
                // The code is refused when the lookup gives Unknown, so the languages named in the
                // message have to keep step with that lookup.
                return Engine::Application::LanguageFromLocale(code) == Engine::SystemLanguage::Unknown
                           ? "needs a language code such as en, ja, fr, de, es, it, ko, pt, ru or zh, not '" +
                                 code + "'"
                           : std::string();
            },
            "", ""));
    app.add_option("--consent-host", cl.consentHost,
                   "the host[:port] asked for the privacy choice instead of the developer's (a loopback host "
                   "is asked over plain http)")
        ->type_name("HOST")
        ->check(CLI::Validator(
            [](std::string& host) {
                return LoomLib::Config::PrivacyTrackingDeveloperInfo::IsValidDomain(host)
                           ? std::string()
                           : std::string("needs a host name with an optional port, e.g. 127.0.0.1:8080");
            },
            "", ""));
    // The text returned by CheckUrl is the verdict itself: empty accepts the address, anything
    // else is shown as the error.
    app.add_option("--base-url", cl.baseUrl, "the data server (https, or plain http for a loopback host)")
        ->type_name("URL")
        ->check(CLI::Validator([](std::string& url) { return Engine::WebRequest::CheckUrl(url); }, "", ""));
}

// The options are bound by reference to the fields of cl, so cl must outlive the returned app.
std::unique_ptr<CLI::App> MakeApp(CommandLine& cl) {
    auto app = std::make_unique<CLI::App>(
        "Inkguard, a physics puzzle game: draw one line, keep the Boy safe.", "inkguard");
    app->get_formatter()->column_width(22);
    // Limits, default run times and exit codes are plain text here, so they have to be updated by
    // hand when the behaviour they describe changes.
    app->footer(
        "--stroke @FILE reads a solution file {\"stroke\": [[x, y], ...]} of at most 1 MiB, or several\n"
        "strokes {\"strokes\": [{\"points\": [[x, y], ...], \"after\": S}, ...]}, each drawn S seconds (0)\n"
        "after the one before lifts; all strokes have at most 10000 points, each of finite numbers.\n"
        "Headless runs stop after 10 s (20 s when a stage is played with --stroke or --report) unless\n"
        "--seconds or --frames says otherwise; with --play\n"
        "they end with the script's last step (content/README.md has the format), at most after an hour.\n"
        "The screenshot's file is checked before the run.\n\n"
        "Exit codes:\n"
        "  0  the run ended; a report's \"result\" is Clear, GameOver, Retry or None (Done for --play)\n"
        "  1  the run failed: no display, or a scene or stage that cannot be loaded or played\n"
        "     (a report then says \"result\": \"Error\" and gives the \"message\"), or a play script's\n"
        "     step failed or timed out (its report says \"result\": \"Failed\" and where)\n"
        "  2  a bad command line: an unknown flag, a value out of bounds, an unreadable stroke file,\n"
        "     a screenshot that cannot be written, a play script that is not valid (the message names\n"
        "     the step, counted from 1, and the field)\n");
    Describe(*app, cl);
    return app;
}

// Opens (creating if need be, never truncating) the file the screenshot will go to, so that a run
// that cannot save it stops before it starts.
std::string CheckWritable(const std::string& path) {
    // Whether the file was there has to be known before the open, which creates a missing one.
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    if (existed && S_ISDIR(before.st_mode)) return "is a directory";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    // errno is read straight after the failed open, before another call can overwrite it.
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    // Removes only the empty file that this check created, so a run that ends early leaves nothing
    // behind and an existing picture stays.
    if (!existed) ::unlink(path.c_str());
    return {};
}

} // namespace

CommandLine CommandLine::Parse(int argc, char** argv) {
    CommandLine cl;
    auto app = MakeApp(cl);
    try {
        app->parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a kind of ParseError, so it must be caught first, or a request for
        // help would be returned as an error.
        cl.help = true;
        return cl;
    } catch (const CLI::ParseError& e) {
        // Returns at once, because the options after the failing one may not have been filled in
        // and the checks below would work on partial values.
        cl.errors.push_back(e.what());
        return cl;
    }
    // An empty text counts as not given. From here on errors are collected rather than returned,
    // so one run can report a bad stroke and a bad size together.
    if (!cl.stroke.empty()) {
        std::string error;
        auto lines = Stroke::Parse(cl.stroke, error);
        if (lines)
            cl.strokes = std::move(*lines);
        else
            cl.errors.push_back(error);
    }
    if (!cl.play.empty()) {
        std::string error;
        // On failure the script stays unset and the loader's message is passed on.
        cl.playScript = PlayScript::Load(cl.play, error);
        if (!cl.playScript) cl.errors.push_back(error);
    }
    if (!cl.size.empty()) {
        int w = 0, h = 0;
        char rest = 0;
        // The extra %c detects trailing text: "750x1334" fills two fields and passes, "750x1334px"
        // fills three and "750x" only one, and both are refused. Width and height are stored only
        // after the checks, so a bad size leaves their defaults.
        if (std::sscanf(cl.size.c_str(), "%dx%d%c", &w, &h, &rest) == 2 && w > 0 && h > 0 && w <= kMaxSide &&
            h <= kMaxSide) {
            cl.width = w;
            cl.height = h;
        } else {
            cl.errors.push_back("--size needs WIDTHxHEIGHT in pixels, each 1 to 8192, not '" + cl.size + "'");
        }
    }
    if (!cl.screenshot.empty()) {
        // Touches the disk, unlike the size check above, and runs even if earlier values were bad.
        if (std::string why = CheckWritable(cl.screenshot); !why.empty())
            cl.errors.push_back("cannot write the screenshot '" + cl.screenshot + "': " + why);
    }
    return cl;
}

std::string CommandLine::Usage() {
    // Exists only to give the options something to bind to, and must live until the help text has
    // been built.
    CommandLine unused;
    return MakeApp(unused)->help();
}

} // namespace Main
