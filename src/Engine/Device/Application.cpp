/*
 * Keeps process-wide settings in one shared object and works out defaults from the environment
 * where none was set. Plain setters only store a value; the data path, frame rate and language are
 * resolved again on each call, so a later setter or changed variable shows at once. OpenURL checks
 * a URL, records it, then logs it or starts a detached process. SendApplicationPause is the one
 * call that reaches into the scene.
 */
#include "Engine/Device/Application.h"

#include "Engine/Core/Debug.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/ObjectQuery.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Engine {

namespace {

// Build macros choose only the starting values; the setters can still replace them at run time. An
// empty dataPath or language means "work it out when asked".
struct Settings {
    std::string dataPath;
#ifdef INKGUARD_CONTENT_DIR
    std::string contentPath = INKGUARD_CONTENT_DIR;
#else
    std::string contentPath = "content";
#endif
#ifdef INKGUARD_DEV_BUILD
    bool development = true;
#else
    bool development = false;
#endif
    int targetFrameRate = -1;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::optional<Engine::SystemLanguage> language;
    std::string lastOpenedUrl;
    bool urlOpener = false;
    bool quit = false;
};

// Built on first use, so code running during static initialization can call it without depending
// on the order of source files.
Settings& State() {
    static Settings settings;
    return settings;
}

// Treats an unset variable like an empty one, because a std::string must not be built from a null
// pointer.
std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string DefaultDataPath() {
    // Relative values of XDG_DATA_HOME are to be ignored.
    std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    // The empty test must come first, since front() on an empty string is undefined. A relative
    // value falls through to the home directory.
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/inkguard";
    std::string home = EnvOrEmpty("HOME");
    if (home.empty()) {
        // The entry points into storage that later passwd calls may overwrite, so the directory is
        // copied into home at once.
        if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
            home = entry->pw_dir;
    }
    // With no home directory at all, the result is relative to the working directory.
    if (home.empty()) return "inkguard-data";
    return home + "/.local/share/inkguard";
}

// Only text is lowered, so prefix has to be given in lower case. The cast is needed because
// tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsWebUrl(std::string_view url) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    // Control characters never appear in a URL; a NUL would also cut the argument short.
    for (char c : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // text would be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

// Double fork: the opener is adopted by init, so we neither wait for it nor leave a zombie.
void LaunchOpener(const std::string& url) {
    char program[] = "xdg-open";
    // execvp wants writable char pointers. The copies are made before fork, so the child has no
    // need to allocate memory.
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = fork();
    if (child < 0) {
        Debug::LogError(std::string("OpenURL: fork failed: ") + std::strerror(errno));
        return;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            // Returns only on failure; on success xdg-open replaces the process and the lines
            // below never run.
            execvp(program, argv);
            constexpr char message[] = "OpenURL: cannot run xdg-open\n";
            // After fork in a program that may have threads, only async-signal-safe calls are
            // allowed, hence write instead of Debug. The - 1 leaves out the terminating NUL.
            ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
            (void)ignored;
            _exit(127);
        }
        // _exit skips exit handlers and the flushing of stdio buffers inherited from the parent,
        // which could otherwise print their contents twice.
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // Waits only for the short-lived middle process, and tries again when a signal interrupts the
    // wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Covers a failed second fork. A failed exec happens later in the grandchild, which reports it
    // on stderr itself.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Debug::LogError("OpenURL: could not start xdg-open");
}

} // namespace

const std::string& Application::Identifier() {
    static const std::string identifier = "com.loomlab.inkguard";
    return identifier;
}

const std::string& Application::Version() {
    static const std::string version = "1.0.0";
    return version;
}

std::string Application::DataPath() {
    std::string path = State().dataPath.empty() ? DefaultDataPath() : State().dataPath;
    std::error_code ec;
    // The error_code overload does not throw, and an existing directory is no error. On failure
    // the path is still returned after the error line.
    std::filesystem::create_directories(path, ec);
    if (ec) Debug::ForceError("Application: cannot create the data directory " + path + ": " + ec.message());
    return path;
}

void Application::SetDataPath(std::string path) {
    State().dataPath = std::move(path);
}

const std::string& Application::ContentPath() {
    return State().contentPath;
}
void Application::SetContentPath(std::string path) {
    State().contentPath = std::move(path);
}

bool Application::IsDevelopmentBuild() {
    return State().development;
}
void Application::SetDevelopmentBuild(bool development) {
    State().development = development;
}

int Application::TargetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}
int Application::EffectiveFrameRate() {
    int target = State().targetFrameRate;
    // A target of 30 gives 30; 0 and -1 both give 60.
    return target >= 1 ? target : DefaultFrameRate;
}

NetworkReachability Application::InternetReachability() {
    return State().reachability;
}
void Application::SetInternetReachability(NetworkReachability reachability) {
    State().reachability = reachability;
}

Engine::SystemLanguage Application::SystemLanguage() {
    if (State().language) return *State().language;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = EnvOrEmpty(name);
        // The first non-empty variable decides, even if its language is not in the table:
        // LC_ALL=nl_NL gives Unknown and LANG is not looked at.
        if (!value.empty()) return LanguageFromLocale(value);
    }
    return Engine::SystemLanguage::Unknown;
}

void Application::SetSystemLanguage(Engine::SystemLanguage language) {
    State().language = language;
}
void Application::ClearSystemLanguage() {
    State().language.reset();
}

Engine::SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
    using L = Engine::SystemLanguage;
    // The "c." prefix catches forms such as "C.UTF-8", which would otherwise be cut to "C" and end
    // as Unknown.
    if (locale == "C" || locale == "POSIX" || StartsWithNoCase(locale, "c.")) return L::English;
    // The language is the part before any territory, codeset or modifier: "pt_BR.UTF-8@euro".
    std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    struct {
        std::string_view code;
        L language;
    } const table[] = {
        {"zh", L::Chinese}, {"en", L::English},  {"fr", L::French}, {"de", L::German},
        {"it", L::Italian}, {"ja", L::Japanese}, {"ko", L::Korean}, {"pt", L::Portuguese},
        {"ru", L::Russian}, {"es", L::Spanish},
    };
    for (const auto& entry : table) {
        // The sizes must match as well, or a longer code such as "eng" would pass as "en".
        // "pt_BR.UTF-8" is cut to "pt" and gives Portuguese.
        if (code.size() == entry.code.size() && StartsWithNoCase(code, entry.code)) return entry.language;
    }
    return L::Unknown;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsWebUrl(url)) {
        Debug::LogError("OpenURL: refused \"" + std::string(url) +
                        "\": only http:// and https:// URLs are opened");
        return false;
    }
    State().lastOpenedUrl = std::string(url);
    if (State().urlOpener)
        LaunchOpener(State().lastOpenedUrl);
    else
        Debug::Log("OpenURL: opened " + State().lastOpenedUrl + " (no system browser in this run)");
    return true;
}

const std::string& Application::LastOpenedURL() {
    return State().lastOpenedUrl;
}
void Application::SendApplicationPause(bool paused) {
    // The active state is read just before each call, so a behaviour disabled by an earlier
    // handler in the same pass is skipped.
    for (Behaviour* behaviour : ObjectQuery::FindObjectsOfType<Behaviour>())
        if (behaviour->IsActiveAndEnabled()) behaviour->OnApplicationPause(paused);
}

bool Application::IsUrlOpenerEnabled() {
    return State().urlOpener;
}
void Application::SetUrlOpenerEnabled(bool enabled) {
    State().urlOpener = enabled;
}

// Only raises a flag that IsQuitRequested reports; the call returns normally and nothing is torn
// down here.
void Application::Quit() {
    State().quit = true;
}
bool Application::IsQuitRequested() {
    return State().quit;
}

} // namespace Engine
