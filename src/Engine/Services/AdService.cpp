/*
 * Plays the part of an ad network inside the game, with drawn test ads in four formats. Public
 * calls change one shared State through S(): a load starts a timer, FinishLoad decides by the fill
 * setting whether it succeeded, and the outcome reaches the listeners through posted callbacks.
 * Banners and rectangles are created once, can then refresh themselves, and are redrawn from their
 * state by SyncView; interstitials and rewarded ads must be loaded before each show, which uses
 * the loaded ad up. Tick advances the full-screen ad's clock, and PressAd and PressClose carry
 * taps from the drawn views back into the state.
 */
#include "Engine/Services/AdService.h"
#include "Engine/Services/ServiceUi.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/Ref.h"
#include "Engine/Device/Screen.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Rx/Disposable.h"
#include "Engine/Rx/Scheduler.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace Engine::Services {

namespace {

using Format = AdService::Format;
using Fill = AdService::Fill;
using ErrorCode = AdService::ErrorCode;

constexpr const char* kNetworkName = "Inkguard Test Network";
// Density-independent sizes of the formats.
constexpr float kBannerHeight = 50.0f;
constexpr float kRectangleWidth = 300.0f;
constexpr float kRectangleHeight = 250.0f;
// Banners that failed to load try again on their own, as mediation SDKs do.
constexpr float kBannerRetrySeconds = 10.0f;

// A full-screen unit goes from Idle through Loading to Ready and back to Idle when shown. A banner
// or rectangle stays Ready while its next creative loads, and a failed load puts it back to Idle
// before the retry starts.
enum class LoadState { Idle, Loading, Ready };

// One ad unit, stored under its id. The format is fixed by the first call that names the id; later
// calls with another format do not touch the unit.
struct Unit {
    std::string id;
    Format format = Format::Banner;
    LoadState load = LoadState::Idle;
    bool created = false; // banner and rectangle
    bool shown = false;   // banner and rectangle
    Color background = Color::White();
    int creative = 0;        // which look the current creative has
    bool refreshDue = false; // a refresh came while hidden: load when shown again
    Rx::Disposable pending;
};

struct Fullscreen {
    std::string id;
    Format format = Format::Interstitial;
    float elapsed = 0.0f;
    bool rewarded = false;
    Ref<SceneObject> view;
};

// The page a tapped banner or rectangle opens over the game.
struct Expanded {
    std::string id;
    Format format = Format::Banner;
    Ref<SceneObject> view;
};

struct State {
    AdService::Settings settings;
    // A fixed seed makes the sequence of failures repeatable from run to run. SetSettings reseeds
    // it, so applying the same settings again restarts the same sequence.
    std::mt19937 random{1};
    std::array<AdService::Listeners, 4> listeners;
    Delegate<void(const AdService::AdInfo&)> revenuePaid;
    Delegate<void()> sdkInitialized;
    std::string sdkKey;
    bool initialized = false;
    bool initializing = false;
    bool consent = false;
    bool doNotSell = false;
    // Map nodes do not move, so a Unit reference survives the adding of other units. Timers still
    // keep the id and look it up again, because Reset empties the map.
    std::map<std::string, Unit, std::less<>> units;
    std::array<int, 4> loadRequests{};
    std::optional<Fullscreen> fullscreen;
    std::optional<Expanded> expanded;
    Ref<SceneObject> bannerView;
    Ref<SceneObject> rectangleView;
    // Bumped by Reset so that callbacks posted before it are dropped.
    std::uint64_t generation = 0;
};

State& S() {
    static State state;
    return state;
}

// The enum value is used as an array position, so listeners, loadRequests and kRevenue need an
// entry for each format in enum order.
std::size_t Index(Format format) {
    return static_cast<std::size_t>(format);
}

const char* FormatName(Format format) {
    switch (format) {
    case Format::Banner:
        return "banner";
    case Format::Rectangle:
        return "rectangle";
    case Format::Interstitial:
        return "interstitial";
    case Format::Rewarded:
        return "rewarded";
    }
    return "?";
}

// Listeners run in the services stage of the next frame, never inside the caller's call.
void Later(std::function<void()> call) {
    std::uint64_t generation = S().generation;
    Runtime::Post([generation, call = std::move(call)] {
        if (S().generation == generation) call();
    });
}
void Deliver(Format format, std::function<void(AdService::Listeners&)> call) {
    // The listeners are looked up when the callback runs, not when it is posted, so one attached
    // in between is still called.
    std::uint64_t generation = S().generation;
    Runtime::Post([generation, format, call = std::move(call)] {
        if (S().generation == generation) call(S().listeners[Index(format)]);
    });
}

// The info is a snapshot: a consent change after this point does not alter an event already
// posted. The last value is true with consent given and do-not-sell off.
AdService::AdInfo InfoFor(const std::string& id, Format format) {
    static constexpr double kRevenue[] = {0.0004, 0.0012, 0.008, 0.015};
    return {id, kNetworkName, format, kRevenue[Index(format)], S().consent && !S().doNotSell};
}

bool Draw(float rate) {
    // Rates at or beyond the ends are settled without taking a number from the generator, so they
    // do not shift later results. In between, a rate of 0.3 turns a draw of 0.25 into true and one
    // of 0.3 into false.
    if (rate <= 0.0f) return false;
    if (rate >= 1.0f) return true;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(S().random) < rate;
}

bool LoadFails() {
    switch (S().settings.fill) {
    case Fill::Always:
        return false;
    case Fill::Never:
        return true;
    case Fill::Flaky:
        return Draw(S().settings.loadFailureRate);
    }
    return false;
}

bool DisplayFails() {
    return S().settings.fill == Fill::Flaky && Draw(S().settings.displayFailureRate);
}

// ---- drawing -------------------------------------------------------------------------------

constexpr Color kInk = ServiceUi::Ink;
constexpr Color kTagColor = ServiceUi::Accent;
constexpr std::array<Color, 3> kCreativeColors{{
    {0.37f, 0.72f, 0.35f, 1.0f},
    {0.16f, 0.48f, 0.89f, 1.0f},
    {0.91f, 0.36f, 0.42f, 1.0f},
}};

SceneObject* Root() {
    return ServiceUi::Root();
}
SceneObject* Element(const std::string& name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 pivot, Vector2 position, Vector2 size) {
    return ServiceUi::Element(name, parent, anchorMin, anchorMax, pivot, position, size);
}
SceneObject* Stretch(const std::string& name, SceneObject* parent) {
    return ServiceUi::Stretch(name, parent);
}
UI::Image* Paint(SceneObject* object, Color color, UI::Image::Shape shape = UI::Image::Shape::Rectangle,
                 float corner = 16.0f) {
    return ServiceUi::Paint(object, color, shape, corner);
}
UI::Text* Label(SceneObject* object, const std::string& text, float size, Color color, bool bold = true,
                UI::TextAnchor alignment = UI::TextAnchor::MiddleCenter) {
    return ServiceUi::Label(object, text, size, color, bold, alignment);
}
void Subscribe(SceneObject* object, std::function<void()> onClick) {
    ServiceUi::OnClick(object, std::move(onClick));
}

// The orange "TEST AD" tag every test ad carries.
void Tag(SceneObject* parent, Vector2 anchor, Vector2 pivot, Vector2 position, float d) {
    SceneObject* tag = Element("TestAdTag", parent, anchor, anchor, pivot, position, {74 * d, 20 * d});
    Paint(tag, kTagColor, UI::Image::Shape::Pill);
    Label(Stretch("Label", tag), "TEST AD", 12 * d, Color::White());
}

SceneObject* BuildBanner(const Unit& unit) {
    const float d = AdService::ScreenDensity();
    SceneObject* strip =
        Element("TestBanner", Root(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBannerHeight * d});
    Paint(strip, unit.background);
    SceneObject* ad = Element("Creative", strip, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                              {320 * d, (kBannerHeight - 6) * d});
    UI::Image* body = Paint(ad, Color::White(), UI::Image::Shape::RoundedRectangle, 8 * d);
    // The first successful load raises creative to 1, so the second colour comes first; at 3 the
    // remainder is 0 and the colours start over.
    body->SetOutlineColor(kCreativeColors[unit.creative % kCreativeColors.size()]);
    body->SetOutlineWidth(2 * d);
    body->SetRaycastTarget(true);
    // The handler needs no unit id, since PressAd finds the visible unit itself. It sits on the
    // inner creative, not on the background strip.
    Subscribe(ad, [] { AdService::PressAd(Format::Banner); });
    Tag(ad, {0, 0.5f}, {0, 0.5f}, {8 * d, 0}, d);
    SceneObject* text = Element("Text", ad, {0, 0}, {1, 1}, {0, 0.5f}, {90 * d, 0}, {-100 * d, 0});
    Label(text, "Test banner · taps open nothing", 13 * d, kInk, false, UI::TextAnchor::MiddleLeft);
    return strip;
}

SceneObject* BuildRectangle(const Unit& unit) {
    const float d = AdService::ScreenDensity();
    SceneObject* card = Element("TestRectangle", Root(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0},
                                {kRectangleWidth * d, kRectangleHeight * d});
    UI::Image* body = Paint(card, Color::White(), UI::Image::Shape::RoundedRectangle, 14 * d);
    body->SetShadowColor({0.1f, 0.2f, 0.35f, 0.35f});
    body->SetRaycastTarget(true);
    Subscribe(card, [] { AdService::PressAd(Format::Rectangle); });
    Color accent = kCreativeColors[unit.creative % kCreativeColors.size()];
    Tag(card, {0, 1}, {0, 1}, {10 * d, -10 * d}, d);
    Label(Element("Title", card, {0, 1}, {1, 1}, {0.5f, 1}, {0, -38 * d}, {-24 * d, 30 * d}),
          "Test medium rectangle", 20 * d, kInk);
    SceneObject* art =
        Element("Art", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4 * d}, {96 * d, 96 * d});
    Paint(art, accent, UI::Image::Shape::Circle);
    Label(Stretch("Glyph", art), "300×250", 18 * d, Color::White());
    SceneObject* cta =
        Element("Learn", card, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 14 * d}, {160 * d, 36 * d});
    Paint(cta, accent, UI::Image::Shape::Pill);
    Label(Stretch("Label", cta), "Learn more", 15 * d, Color::White());
    return card;
}

// The full-screen test ad: a dimmed screen with a card, a countdown and a close button.
class FullscreenAdView : public Behaviour {
public:
    UI::Text* status = nullptr;
    UI::Image* progress = nullptr;
    Ref<SceneObject> close;

    void Update() override { Refresh(); }

    void Refresh() {
        State& s = S();
        // PressClose empties the state before it removes this view, so Refresh has to cope with no
        // ad being up.
        if (!s.fullscreen) return;
        const Fullscreen& f = *s.fullscreen;
        float left = AdService::FullscreenSecondsLeft();
        char text[96];
        if (f.format == Format::Interstitial) {
            // The seconds are rounded up, so with 0.2 seconds left the text still reads 1, and it
            // changes when the wait is really over.
            if (left > 0.0f)
                std::snprintf(text, sizeof text, "You can close this ad in %d",
                              static_cast<int>(std::ceil(left)));
            else
                std::snprintf(text, sizeof text, "Close the ad to go on playing");
        } else if (left > 0.0f) {
            std::snprintf(text, sizeof text, "Reward in %d s — closing now pays nothing",
                          static_cast<int>(std::ceil(left)));
        } else {
            std::snprintf(text, sizeof text, "Reward earned! Close the ad to collect it");
        }
        if (status) status->SetText(text);
        if (progress) {
            float total = f.format == Format::Interstitial ? s.settings.interstitialCloseDelay
                                                           : s.settings.rewardedSeconds;
            // A total of zero would divide by zero, so it counts as a full bar. With 1.5 of 5
            // seconds gone the fill is 0.3, and the clamp holds it at 1 after the end.
            progress->SetFillAmount(total > 0.0f ? std::clamp(f.elapsed / total, 0.0f, 1.0f) : 1.0f);
        }
        if (SceneObject* button = close.Get()) {
            // A rewarded ad can be closed early at the cost of the reward, while an interstitial
            // hides its button until the wait is over. PressClose applies the same rule.
            bool open = f.format == Format::Rewarded || left <= 0.0f;
            if (button->ActiveSelf() != open) button->SetActive(open);
        }
    }
};

SceneObject* BuildFullscreen(Format format) {
    const float d = AdService::ScreenDensity();
    SceneObject* screen = Stretch(format == Format::Rewarded ? "TestRewarded" : "TestInterstitial", Root());
    // The dimmed backdrop takes every touch, so nothing below is played while the ad is up.
    Paint(screen, {0.07f, 0.11f, 0.18f, 0.92f})->SetRaycastTarget(true);
    auto* view = screen->AddComponent<FullscreenAdView>();

    SceneObject* card =
        Element("Card", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20 * d}, {320 * d, 420 * d});
    UI::Image* body = Paint(card, Color::White(), UI::Image::Shape::RoundedRectangle, 22 * d);
    body->SetShadowColor({0, 0, 0, 0.4f});
    body->SetRaycastTarget(true);
    Subscribe(card, [format] { AdService::PressAd(format); });
    Tag(card, {0, 1}, {0, 1}, {14 * d, -14 * d}, d);
    Color accent = format == Format::Rewarded ? kTagColor : kCreativeColors[1];
    Label(Element("Title", card, {0, 1}, {1, 1}, {0.5f, 1}, {0, -50 * d}, {-30 * d, 40 * d}),
          format == Format::Rewarded ? "Rewarded test ad" : "Interstitial test ad", 26 * d, kInk);
    SceneObject* art =
        Element("Art", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30 * d}, {150 * d, 150 * d});
    Paint(art, accent, UI::Image::Shape::Circle);
    Label(Stretch("Glyph", art), format == Format::Rewarded ? "▶" : "AD", 56 * d, Color::White());
    Label(Element("Note", card, {0, 0}, {1, 0}, {0.5f, 0}, {0, 92 * d}, {-40 * d, 40 * d}),
          S().consent && !S().doNotSell
              ? "Nothing is sold here: this ad only tests the game."
              : "Nothing is sold here. Not personalised: no consent to use your data.",
          13 * d, kInk, false);

    SceneObject* track =
        Element("Progress", card, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 66 * d}, {240 * d, 10 * d});
    Paint(track, {0.90f, 0.93f, 0.96f, 1.0f}, UI::Image::Shape::Pill);
    view->progress = Paint(Stretch("Fill", track), accent, UI::Image::Shape::Pill);
    view->progress->SetFillMethod(UI::Image::FillMethod::Horizontal);
    view->progress->SetFillAmount(0.0f);
    view->status = Label(Element("Status", card, {0, 0}, {1, 0}, {0.5f, 0}, {0, 20 * d}, {-30 * d, 36 * d}),
                         "", 15 * d, kInk);

    SceneObject* close =
        Element("Close", screen, {1, 1}, {1, 1}, {1, 1}, {-16 * d, -16 * d}, {44 * d, 44 * d});
    UI::Image* closeBody = Paint(close, Color::White(), UI::Image::Shape::Circle);
    closeBody->SetRaycastTarget(true);
    closeBody->SetOutlineColor(kInk);
    closeBody->SetOutlineWidth(2 * d);
    Label(Stretch("X", close), "✕", 22 * d, kInk);
    Subscribe(close, [] { AdService::PressClose(); });
    view->close = close;
    // Sets the text, the bar and the close button at once, so the ad does not wait for its first
    // Update with an empty status.
    view->Refresh();
    return screen;
}

// Once a frame, on real time: a paused game does not pause the ad.
void Tick() {
    State& s = S();
    if (!s.fullscreen) return;
    Fullscreen& f = *s.fullscreen;
    f.elapsed += Time::UnscaledDeltaTime();
    // Elapsed advances nowhere else, so with a positive, unchanged wait the time left reaches zero
    // in the same step that sends the reward. The flag stops later frames, where the time
    // condition still holds, from sending it again.
    if (f.format == Format::Rewarded && !f.rewarded && f.elapsed >= s.settings.rewardedSeconds) {
        f.rewarded = true;
        AdService::AdInfo info = InfoFor(f.id, f.format);
        std::string id = f.id;
        Deliver(Format::Rewarded,
                [id, info](AdService::Listeners& l) { l.OnRewardReceived.Invoke(id, info); });
    }
}

void EnsureTicking() {
    // The hook is added once per process and outlives Reset, so the flag is a static and not part
    // of State. A flag in State would be wiped, and a second hook would make the ad's clock run at
    // double speed.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Runtime::OnServices() += [] { Tick(); };
}

SceneObject* BuildPage(Format format) {
    const float d = AdService::ScreenDensity();
    SceneObject* page = Stretch("TestAdPage", Root());
    Paint(page, {0.96f, 0.97f, 0.99f, 1.0f})->SetRaycastTarget(true);
    Tag(page, {0, 1}, {0, 1}, {16 * d, -24 * d}, d);
    Label(Element("Title", page, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 60 * d}, {-40 * d, 40 * d}),
          format == Format::Rectangle ? "The rectangle's test page" : "The banner's test page", 24 * d, kInk);
    Label(Element("Note", page, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-60 * d, 60 * d}),
          "This page stands in for the advertiser's site. Nothing opens outside the game.", 15 * d, kInk,
          false);
    SceneObject* back =
        Element("Close", page, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80 * d}, {180 * d, 44 * d});
    Paint(back, kCreativeColors[1], UI::Image::Shape::Pill);
    Label(Stretch("Label", back), "Back to the game", 16 * d, Color::White());
    Subscribe(back, [] { AdService::PressClose(); });
    return page;
}

// Accepts a reference to nothing and leaves it empty in either case; IsVisible relies on that for
// banners and rectangles.
void Remove(Ref<SceneObject>& view) {
    if (SceneObject* object = view.Get()) Object::Destroy(object);
    view.Reset();
}

// Brings the drawn banner and rectangle in line with their state.
void SyncView(Format format) {
    State& s = S();
    Ref<SceneObject>& view = format == Format::Banner ? s.bannerView : s.rectangleView;
    const Unit* visible = nullptr;
    // One view is kept per format. If several units qualify, the last in id order wins, since the
    // map is sorted by id and later matches overwrite earlier ones.
    for (const auto& [id, unit] : s.units)
        if (unit.format == format && unit.created && unit.shown && unit.load == LoadState::Ready)
            visible = &unit;
    Remove(view);
    if (visible) view = format == Format::Banner ? BuildBanner(*visible) : BuildRectangle(*visible);
}

// ---- loading -------------------------------------------------------------------------------

void StartLoad(Unit& unit, float delay);
// Needed up front because FinishLoad, ScheduleRefresh and StartLoad lead to one another: a
// finished load schedules a refresh, and a refresh starts a load.
void ScheduleRefresh(Unit& unit);

void FinishLoad(const std::string& id) {
    State& s = S();
    auto it = s.units.find(id);
    if (it == s.units.end()) return;
    Unit& unit = it->second;
    Format format = unit.format;
    bool isBannerLike = format == Format::Banner || format == Format::Rectangle;
    if (LoadFails()) {
        // Idle must come before StartLoad, which leaves a Ready banner Ready. A failed refresh
        // therefore takes the old creative off the screen when SyncView runs, until a retry
        // succeeds.
        unit.load = LoadState::Idle;
        // Flaky mode splits failures about evenly between the two codes; Never mode reports NoFill
        // without a draw.
        ErrorCode code =
            s.settings.fill == Fill::Flaky && Draw(0.5f) ? ErrorCode::NetworkTimeout : ErrorCode::NoFill;
        AdService::ErrorInfo error{code, code == ErrorCode::NoFill ? "No test ad to show"
                                                                   : "The test network timed out"};
        Deliver(format, [id, error](AdService::Listeners& l) { l.OnLoadFailed.Invoke(id, error); });
        if (isBannerLike && unit.created) StartLoad(unit, kBannerRetrySeconds);
        SyncView(format);
        return;
    }
    unit.load = LoadState::Ready;
    ++unit.creative;
    AdService::AdInfo info = InfoFor(id, format);
    Deliver(format, [id, info](AdService::Listeners& l) { l.OnLoaded.Invoke(id, info); });
    if (isBannerLike) {
        SyncView(format);
        // A creative that arrives while hidden earns nothing yet; SetShown posts the revenue when
        // it is brought on screen.
        if (unit.shown) {
            Later([info] { S().revenuePaid.Invoke(info); });
        }
        if (s.settings.bannerRefreshSeconds > 0.0f) ScheduleRefresh(unit);
    }
}

// Banners and rectangles take a new creative now and then, but only while they are on screen.
void ScheduleRefresh(Unit& unit) {
    std::string id = unit.id;
    std::uint64_t generation = S().generation;
    unit.pending = Rx::Scheduler::Schedule(S().settings.bannerRefreshSeconds, true, [id, generation] {
        auto it = S().units.find(id);
        if (S().generation != generation || it == S().units.end()) return;
        // No new timer is set after a hidden refresh: the flag waits for SetShown, which starts
        // the load. Otherwise a hidden banner would keep loading creatives that are not seen.
        if (it->second.shown)
            StartLoad(it->second, S().settings.loadSeconds);
        else
            it->second.refreshDue = true;
    });
}

void StartLoad(Unit& unit, float delay) {
    State& s = S();
    // Counts retries and refreshes too, not just the caller's requests; LoadRequestCount reports
    // the sum.
    ++s.loadRequests[Index(unit.format)];
    // A banner refresh keeps showing the current creative until the next one is in.
    if (unit.load != LoadState::Ready || unit.format == Format::Interstitial ||
        unit.format == Format::Rewarded)
        unit.load = LoadState::Loading;
    std::string id = unit.id;
    std::uint64_t generation = s.generation;
    // The delay is loadSeconds for a requested load or a refresh, and kBannerRetrySeconds after a
    // failure. The outcome is decided when the timer ends, so a fill setting changed in the
    // meantime applies to it.
    unit.pending = Rx::Scheduler::Schedule(delay, true, [id, generation] {
        if (S().generation == generation) FinishLoad(id);
    });
}

// An id already known comes back with its own format whatever was asked for, so callers must
// compare formats before they use the unit.
Unit& UnitFor(const std::string& id, Format format) {
    State& s = S();
    auto it = s.units.find(id);
    if (it == s.units.end()) {
        it = s.units.emplace(id, Unit{}).first;
        it->second.id = id;
        it->second.format = format;
    }
    return it->second;
}

Unit* Existing(const std::string& id, Format format) {
    auto it = S().units.find(id);
    if (it == S().units.end() || it->second.format != format) return nullptr;
    return &it->second;
}

// Loading begins at once, before the unit is shown. A second call for the same id changes nothing,
// so it cannot start a parallel load.
void Create(const std::string& id, Format format) {
    if (id.empty()) return;
    Unit& unit = UnitFor(id, format);
    if (unit.format != format || unit.created) return;
    unit.created = true;
    StartLoad(unit, S().settings.loadSeconds);
}

void SetShown(const std::string& id, Format format, bool shown) {
    Unit* unit = Existing(id, format);
    // Repeating the present state stops here, so showing a visible banner again pays no second
    // revenue.
    if (!unit || !unit->created || unit->shown == shown) return;
    unit->shown = shown;
    SyncView(format);
    // The old creative is still Ready and stays drawn while the overdue load runs. Revenue is
    // posted for it below, and again for the new one when FinishLoad brings it.
    if (shown && unit->refreshDue) {
        unit->refreshDue = false;
        StartLoad(*unit, S().settings.loadSeconds);
    }
    if (shown && unit->load == LoadState::Ready) {
        AdService::AdInfo info = InfoFor(id, format);
        Later([info] { S().revenuePaid.Invoke(info); });
    }
}

void Load(const std::string& id, Format format) {
    if (id.empty()) return;
    Unit& unit = UnitFor(id, format);
    if (unit.format != format) return;
    // A load already under way or a ready ad answers that request.
    if (unit.load != LoadState::Idle) return;
    // The unit is Idle again as soon as its ad is on screen, so without this test it could load
    // during its own show. The request is dropped without an event.
    if (S().fullscreen && S().fullscreen->id == id) return;
    StartLoad(unit, S().settings.loadSeconds);
}

bool IsReady(const std::string& id, Format format) {
    const Unit* unit = Existing(id, format);
    return unit && unit->load == LoadState::Ready;
}

// Refusals do not throw or return a value; they reach the caller as a posted OnDisplayFailed with
// the code that tells them apart.
void Show(const std::string& id, Format format) {
    State& s = S();
    AdService::AdInfo info = InfoFor(id, format);
    auto fail = [&](ErrorCode code, const char* message) {
        AdService::ErrorInfo error{code, message};
        Deliver(format,
                [id, error, info](AdService::Listeners& l) { l.OnDisplayFailed.Invoke(id, error, info); });
    };
    if (s.fullscreen)
        return fail(ErrorCode::FullscreenAdAlreadyShowing, "Another full-screen ad is on screen");
    Unit* unit = Existing(id, format);
    if (!unit || unit->load != LoadState::Ready)
        return fail(ErrorCode::FullscreenAdNotReady, "No ad is loaded");
    // The ad is used up by this show, whether it plays or not.
    unit->load = LoadState::Idle;
    if (DisplayFails()) return fail(ErrorCode::DisplayFailed, "The test ad could not be displayed");
    EnsureTicking();
    // The state is filled before the view is built because BuildFullscreen reads it through
    // Refresh; the view is stored afterwards so that PressClose and Reset can remove it.
    s.fullscreen = Fullscreen{id, format, 0.0f, false, {}};
    s.fullscreen->view = BuildFullscreen(format);
    Deliver(format, [id, info](AdService::Listeners& l) { l.OnDisplayed.Invoke(id, info); });
    Later([info] { S().revenuePaid.Invoke(info); });
}

} // namespace

const char* AdService::ErrorCodeName(ErrorCode code) {
    switch (code) {
    case ErrorCode::Unspecified:
        return "Unspecified";
    case ErrorCode::NoFill:
        return "NoFill";
    case ErrorCode::NetworkTimeout:
        return "NetworkTimeout";
    case ErrorCode::FullscreenAdAlreadyShowing:
        return "FullscreenAdAlreadyShowing";
    case ErrorCode::FullscreenAdNotReady:
        return "FullscreenAdNotReady";
    case ErrorCode::DisplayFailed:
        return "DisplayFailed";
    }
    return "Unspecified";
}

// The error text is written on failure alone. The input flaky:0.2:7 gives a load failure rate of
// 0.2, a display failure rate of 0.1 and a seed of 7; parts left out keep their defaults.
std::optional<AdService::Settings> AdService::Settings::Parse(std::string_view text, std::string& error) {
    Settings settings;
    // Drops as many colons as the index says, with the text before them, then cuts at the next
    // one. For part 1 of flaky:0.2:7 the rest is 0.2:7 and the result 0.2. With too few colons the
    // result is empty.
    auto part = [&](std::size_t index) {
        std::string_view rest = text;
        for (std::size_t i = 0; i < index; ++i) {
            std::size_t colon = rest.find(':');
            if (colon == std::string_view::npos) return std::string_view{};
            rest.remove_prefix(colon + 1);
        }
        return rest.substr(0, rest.find(':'));
    };
    std::string_view mode = part(0);
    // Parts are the colons plus one, so always:1 has two and is refused, as is flaky with four.
    std::size_t parts = static_cast<std::size_t>(std::count(text.begin(), text.end(), ':')) + 1;
    if (mode == "always" && parts == 1) {
        settings.fill = Fill::Always;
    } else if (mode == "never" && parts == 1) {
        settings.fill = Fill::Never;
    } else if (mode == "flaky" && parts <= 3) {
        settings.fill = Fill::Flaky;
        if (parts >= 2) {
            std::string rate(part(1));
            char* end = nullptr;
            float value = rate.empty() ? -1.0f : std::strtof(rate.c_str(), &end);
            // The empty test comes first because end stays null when strtof is not called. The
            // negated range also refuses nan, for which the comparisons are false, and a leftover
            // character as in 0.5x is caught through end.
            if (rate.empty() || *end != '\0' || !(value >= 0.0f && value <= 1.0f)) {
                error = "the failure rate must be a number from 0 to 1, not '" + rate + "'";
                return std::nullopt;
            }
            settings.loadFailureRate = value;
            settings.displayFailureRate = value / 2.0f;
        }
        if (parts == 3) {
            std::string_view seed = part(2);
            auto [ptr, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), settings.seed);
            // A number too large for the seed sets ec, and 12x leaves ptr short of the end, so
            // both are refused.
            if (seed.empty() || ec != std::errc() || ptr != seed.data() + seed.size()) {
                error =
                    "the seed must be a whole number from 0 to 4294967295, not '" + std::string(seed) + "'";
                return std::nullopt;
            }
        }
    } else {
        error =
            "expected always, never, flaky, flaky:RATE or flaky:RATE:SEED, not '" + std::string(text) + "'";
        return std::nullopt;
    }
    return settings;
}

// The caller attaches to the live listeners. Reset replaces them with empty ones, so a subscriber
// must attach again after it.
AdService::Listeners& AdService::Events(Format format) {
    return S().listeners[Index(format)];
}
Delegate<void(const AdService::AdInfo&)>& AdService::OnAdRevenuePaid() {
    return S().revenuePaid;
}

void AdService::SetSettings(const Settings& settings) {
    S().settings = settings;
    S().random.seed(settings.seed);
}
const AdService::Settings& AdService::GetSettings() {
    return S().settings;
}

void AdService::SetSdkKey(std::string key) {
    S().sdkKey = std::move(key);
}
bool AdService::HasSdkKey() {
    return !S().sdkKey.empty();
}
void AdService::InitializeSdk() {
    State& s = S();
    // Initialising twice would fire OnSdkInitialized twice, so a call during or after the first
    // one is ignored. A missing key gives a warning and does not stop the start.
    if (s.initialized || s.initializing) return;
    if (s.sdkKey.empty()) Debug::LogWarning("AdService: starting without an SDK key");
    s.initializing = true;
    std::uint64_t generation = s.generation;
    Runtime::Post([generation] {
        if (S().generation != generation) return;
        // The flags change before the event so that a listener asking IsInitialized gets true.
        S().initializing = false;
        S().initialized = true;
        S().sdkInitialized.Invoke();
    });
}
bool AdService::IsInitialized() {
    return S().initialized;
}
Delegate<void()>& AdService::OnSdkInitialized() {
    return S().sdkInitialized;
}
void AdService::SetHasUserConsent(bool consent) {
    S().consent = consent;
}
bool AdService::HasUserConsent() {
    return S().consent;
}
void AdService::SetDoNotSell(bool doNotSell) {
    S().doNotSell = doNotSell;
}
bool AdService::IsDoNotSell() {
    return S().doNotSell;
}

void AdService::CreateBanner(const std::string& adUnitId) {
    Create(adUnitId, Format::Banner);
}
void AdService::ShowBanner(const std::string& adUnitId) {
    SetShown(adUnitId, Format::Banner, true);
}
void AdService::HideBanner(const std::string& adUnitId) {
    SetShown(adUnitId, Format::Banner, false);
}
void AdService::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    if (Unit* unit = Existing(adUnitId, Format::Banner)) {
        unit->background = color;
        SyncView(Format::Banner);
    }
}
// The layout is in points, with y counted from the top: 750 by 1334 pixels at density 2 make 375
// by 667 points, so the banner starts at y 617. The unit need not be shown; an unknown id gives a
// default layout.
AdService::Layout AdService::GetBannerLayout(const std::string& adUnitId) {
    if (!Existing(adUnitId, Format::Banner)) return {};
    float d = ScreenDensity();
    float width = static_cast<float>(Screen::Width()) / d;
    float height = static_cast<float>(Screen::Height()) / d;
    return {0.0f, height - kBannerHeight, width, kBannerHeight};
}
void AdService::CreateRectangle(const std::string& adUnitId) {
    Create(adUnitId, Format::Rectangle);
}
void AdService::ShowRectangle(const std::string& adUnitId) {
    SetShown(adUnitId, Format::Rectangle, true);
}
void AdService::HideRectangle(const std::string& adUnitId) {
    SetShown(adUnitId, Format::Rectangle, false);
}
AdService::Layout AdService::GetRectangleLayout(const std::string& adUnitId) {
    if (!Existing(adUnitId, Format::Rectangle)) return {};
    float d = ScreenDensity();
    float width = static_cast<float>(Screen::Width()) / d;
    float height = static_cast<float>(Screen::Height()) / d;
    return {(width - kRectangleWidth) / 2.0f, height - kRectangleHeight, kRectangleWidth, kRectangleHeight};
}
float AdService::ScreenDensity() {
    // Points of 1/163 inch, as phones count them; 2 on the game's 326 dpi design screen.
    float dpi = Screen::Dpi();
    // A screen that reports no dpi counts as density 2, which also keeps the layout divisions away
    // from zero.
    return dpi > 0.0f ? dpi / 163.0f : 2.0f;
}

void AdService::LoadInterstitial(const std::string& adUnitId) {
    Load(adUnitId, Format::Interstitial);
}
bool AdService::IsInterstitialReady(const std::string& adUnitId) {
    return IsReady(adUnitId, Format::Interstitial);
}
void AdService::ShowInterstitial(const std::string& adUnitId) {
    Show(adUnitId, Format::Interstitial);
}
void AdService::LoadRewarded(const std::string& adUnitId) {
    Load(adUnitId, Format::Rewarded);
}
bool AdService::IsRewardedReady(const std::string& adUnitId) {
    return IsReady(adUnitId, Format::Rewarded);
}
void AdService::ShowRewarded(const std::string& adUnitId) {
    Show(adUnitId, Format::Rewarded);
}

bool AdService::IsPageOpen() {
    return S().expanded.has_value();
}

bool AdService::IsVisible(Format format) {
    State& s = S();
    if (format == Format::Interstitial || format == Format::Rewarded)
        return s.fullscreen && s.fullscreen->format == format;
    // A banner counts as visible when it is drawn, not when showing it was asked for: without a
    // loaded creative the answer is false.
    return (format == Format::Banner ? s.bannerView : s.rectangleView).Get() != nullptr;
}

float AdService::FullscreenSecondsLeft() {
    State& s = S();
    if (!s.fullscreen) return 0.0f;
    const Fullscreen& f = *s.fullscreen;
    float total =
        f.format == Format::Interstitial ? s.settings.interstitialCloseDelay : s.settings.rewardedSeconds;
    return std::max(0.0f, total - f.elapsed);
}

bool AdService::PressClose() {
    State& s = S();
    // An open page closes before a full-screen ad is considered, one layer per call, so a second
    // call is needed for an ad that is also up.
    if (s.expanded) {
        Expanded e = *s.expanded;
        s.expanded.reset();
        Remove(e.view);
        AdInfo info = InfoFor(e.id, e.format);
        Deliver(e.format, [id = e.id, info](Listeners& l) { l.OnCollapsed.Invoke(id, info); });
        return true;
    }
    if (!s.fullscreen) return false;
    if (s.fullscreen->format == Format::Interstitial && FullscreenSecondsLeft() > 0.0f) return false;
    // Copied out because the reset destroys the original, while its id and view are still needed
    // below.
    Fullscreen f = *s.fullscreen;
    s.fullscreen.reset();
    Remove(f.view);
    AdInfo info = InfoFor(f.id, f.format);
    std::string id = f.id;
    Deliver(f.format, [id, info](Listeners& l) { l.OnHidden.Invoke(id, info); });
    return true;
}

bool AdService::PressAd(Format format) {
    State& s = S();
    std::string id;
    if (format == Format::Interstitial || format == Format::Rewarded) {
        if (!s.fullscreen || s.fullscreen->format != format) return false;
        id = s.fullscreen->id;
    } else {
        if (!IsVisible(format) || s.expanded) return false;
        // Picks the same unit as SyncView, since the last match wins in both; testing created is
        // not needed, because SetShown requires it.
        for (const auto& [unitId, unit] : s.units)
            if (unit.format == format && unit.shown && unit.load == LoadState::Ready) id = unitId;
    }
    Debug::Log(std::string("AdService: the ") + FormatName(format) + " test ad was tapped");
    AdInfo info = InfoFor(id, format);
    Deliver(format, [id, info](Listeners& l) { l.OnClicked.Invoke(id, info); });
    // A tap on a full-screen ad is reported and nothing more; the small formats also open a page,
    // which PressClose collapses.
    if (format == Format::Banner || format == Format::Rectangle) {
        s.expanded = Expanded{id, format, BuildPage(format)};
        Deliver(format, [id, info](Listeners& l) { l.OnExpanded.Invoke(id, info); });
    }
    return true;
}

int AdService::LoadRequestCount(Format format) {
    return S().loadRequests[Index(format)];
}

void AdService::Reset() {
    State& s = S();
    for (auto& [id, unit] : s.units)
        unit.pending.Dispose();
    // The views go before the state is replaced, because the references in it are the way to reach
    // them.
    Remove(s.bannerView);
    Remove(s.rectangleView);
    if (s.fullscreen) Remove(s.fullscreen->view);
    if (s.expanded) Remove(s.expanded->view);
    // Raised from the old value: a fresh State starts at 0 and could match callbacks still in the
    // queue.
    std::uint64_t generation = s.generation + 1;
    // The analytics services' revenue listeners stay: they are theirs to reset.
    auto revenuePaid = std::move(s.revenuePaid);
    s = State{};
    s.generation = generation;
    s.revenuePaid = std::move(revenuePaid);
}

} // namespace Engine::Services
