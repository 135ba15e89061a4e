#pragma once

#include "Engine/Core/Delegate.h"
#include "Engine/Math/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Services {

// The ad-mediation SDK of the desktop: test ads drawn with our own UI over the game, clearly
// labelled "TEST AD". Loads take a set time and succeed or fail by the settings (always, never,
// or a seeded "flaky" rate), so every path of the game's ad code can be reached by hand and by
// tests. Every listener is called on the main thread from the frame loop, never from inside the
// call that caused it. Main thread only.
class AdService {
public:
    enum class Format { Banner, Rectangle, Interstitial, Rewarded };
    enum class Fill { Always, Never, Flaky };

    enum class ErrorCode : std::int32_t {
        Unspecified = -1,
        NoFill = 204,
        NetworkTimeout = -1001,
        FullscreenAdAlreadyShowing = -23,
        FullscreenAdNotReady = -24,
        DisplayFailed = -4205,
    };
    static const char* ErrorCodeName(ErrorCode code);

    struct Settings {
        Fill fill = Fill::Always;
        // Flaky only: the share of loads and of displays that fail, drawn from a generator seeded
        // with `seed`, so a run can be repeated.
        float loadFailureRate = 0.5f;
        float displayFailureRate = 0.25f;
        std::uint32_t seed = 1;
        // Seconds of real time a load takes before its answer.
        float loadSeconds = 1.0f;
        // The interstitial's close button appears after this many seconds.
        float interstitialCloseDelay = 3.0f;
        // A rewarded ad pays once it has played this long.
        float rewardedSeconds = 5.0f;
        // Banners and rectangles load a new creative this often while shown.
        float bannerRefreshSeconds = 30.0f;

        // "always", "never", "flaky", "flaky:RATE" or "flaky:RATE:SEED" (RATE in [0, 1]). Empty
        // with a message in `error` when the text is none of these.
        static std::optional<Settings> Parse(std::string_view text, std::string& error);
    };

    struct AdInfo {
        std::string adUnitId;
        std::string networkName;
        Format format = Format::Banner;
        // What the impression earned, in US dollars (made up, but stable per format).
        double revenue = 0.0;
        // Whether the ad could use the player's data: consent given and do-not-sell off.
        bool personalised = false;
    };

    struct ErrorInfo {
        ErrorCode code = ErrorCode::Unspecified;
        std::string message;
    };

    // In the SDK's density-independent units, from the screen's top-left corner, y down.
    struct Layout {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    // One set per format; a format fires only the ones that apply to it.
    struct Listeners {
        Delegate<void(const std::string&, const AdInfo&)> OnLoaded;
        Delegate<void(const std::string&, const ErrorInfo&)> OnLoadFailed;
        Delegate<void(const std::string&, const AdInfo&)> OnClicked;
        // Banner and rectangle: a full-screen page opened from the ad, and its closing.
        Delegate<void(const std::string&, const AdInfo&)> OnExpanded;
        Delegate<void(const std::string&, const AdInfo&)> OnCollapsed;
        // Interstitial and rewarded.
        Delegate<void(const std::string&, const AdInfo&)> OnDisplayed;
        Delegate<void(const std::string&, const ErrorInfo&, const AdInfo&)> OnDisplayFailed;
        Delegate<void(const std::string&, const AdInfo&)> OnHidden;
        Delegate<void(const std::string&, const AdInfo&)> OnRewardReceived;
    };
    static Listeners& Events(Format format);
    // Every impression of any format, for revenue recording by the analytics services.
    static Delegate<void(const AdInfo&)>& OnAdRevenuePaid();

    static void SetSettings(const Settings& settings);
    static const Settings& GetSettings();

    // SDK start-up and privacy switches (set by the consent flow).
    static void SetSdkKey(std::string key);
    static bool HasSdkKey();
    static void InitializeSdk();
    static bool IsInitialized();
    static Delegate<void()>& OnSdkInitialized();
    static void SetHasUserConsent(bool consent);
    static bool HasUserConsent();
    static void SetDoNotSell(bool doNotSell);
    static bool IsDoNotSell();

    // Banner and rectangle: created at the bottom centre, hidden until shown.
    static void CreateBanner(const std::string& adUnitId);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static Layout GetBannerLayout(const std::string& adUnitId);
    static void CreateRectangle(const std::string& adUnitId);
    static void ShowRectangle(const std::string& adUnitId);
    static void HideRectangle(const std::string& adUnitId);
    static Layout GetRectangleLayout(const std::string& adUnitId);
    // Pixels per density-independent unit.
    static float ScreenDensity();

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId);
    static void LoadRewarded(const std::string& adUnitId);
    static bool IsRewardedReady(const std::string& adUnitId);
    static void ShowRewarded(const std::string& adUnitId);

    // What is on screen now: a banner or rectangle that is shown and has a creative, or the
    // full-screen ad of that format.
    static bool IsVisible(Format format);
    // The full-screen ad's state: seconds until its close button (interstitial) or its reward
    // (rewarded) comes; 0 once it has.
    static float FullscreenSecondsLeft();
    // A tapped banner or rectangle opens a test page over the game (expanded, then collapsed
    // when it is closed).
    static bool IsPageOpen();
    // The player's hands, for tests and scripted runs: the close button of the page or the
    // full-screen ad (false while there is none yet) and a tap on the ad itself.
    static bool PressClose();
    static bool PressAd(Format format);

    static int LoadRequestCount(Format format);

    // Forgets every ad, listener and setting, except the revenue listeners. Tests only.
    static void Reset();
};

} // namespace Engine::Services
