#pragma once

#include <string>
#include <string_view>

namespace Engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

enum class SystemLanguage {
    Chinese,
    English,
    French,
    German,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Unknown,
};

// Process-wide settings: the program sets them at start, the game reads them. Main thread only.
class Application {
public:
    static const std::string& Identifier();
    static const std::string& Version();

    // Where the game keeps its files; created when asked for. Defaults to $XDG_DATA_HOME/inkguard,
    // else ~/.local/share/inkguard. An empty path restores the default.
    static std::string DataPath();
    static void SetDataPath(std::string path);

    // The resource root.
    static const std::string& ContentPath();
    static void SetContentPath(std::string path);

    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);

    // -1 (or any value below 1) asks for the platform default; EffectiveFrameRate() is what the loop uses.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static int EffectiveFrameRate();
    static constexpr int DefaultFrameRate = 60;

    // The desktop has no reliable reachability signal; the program or a test sets it.
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // From the locale (LC_ALL, then LC_MESSAGES, then LANG) unless set.
    static Engine::SystemLanguage SystemLanguage();
    static void SetSystemLanguage(Engine::SystemLanguage language);
    static void ClearSystemLanguage();
    // "ja_JP.UTF-8" → Japanese; "C" and "POSIX" count as English.
    static Engine::SystemLanguage LanguageFromLocale(std::string_view locale);

    // Accepts http:// and https:// URLs only and remembers the last one accepted. With the opener
    // enabled, the URL is handed to xdg-open as a single argument (no shell), without waiting for it;
    // without it (headless runs, tests) the URL is only logged as opened.
    static bool OpenURL(std::string_view url);
    static const std::string& LastOpenedURL();
    static bool IsUrlOpenerEnabled();
    static void SetUrlOpenerEnabled(bool enabled);

    // The app went to the background (true) or came back (false): every active, enabled behaviour
    // hears of it through OnApplicationPause.
    static void SendApplicationPause(bool paused);

    static void Quit();
    static bool IsQuitRequested();
};

} // namespace Engine
