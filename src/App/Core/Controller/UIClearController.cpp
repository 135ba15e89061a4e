/*
 * Presents the result of a cleared stage and leads it to the hand-over. Show starts the pop-in
 * tweens, and a callback at the end of one of them goes on to the turning roulette or straight to
 * the coin burst. From the roulette, the next button also leads to the burst, while the stop
 * button first waits for a rewarded ad and returns through OnReward. The burst closes by invoking
 * DelegateOnNext and hiding the screen. _isFlying and _rewardToken are shared by both click
 * handlers, so one exit cannot start while the other is under way.
 */
#include "App/Core/Controller/UIClearController.h"

#include "App/Core/Const/Define.h"
#include "App/Core/Controller/AdManagerOutGameAds.h"
#include "App/Core/Manager/PlayingDataManager.h"
#include "App/Core/View/UIRoulette.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Core/Debug.h"
#include "Engine/Rendering/Animator.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Tween/TransformTweens.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "LoomLib/Extensions/BehaviourExtensions.h"
#include "LoomLib/Extensions/ListExtensions.h"
#include "LoomLib/Helper/VibeHelper.h"
#include "LoomLib/SoundManager.h"

#include <cmath>
#include <numeric>
#include <string>

INKGUARD_REGISTER_COMPONENT(App::Core::Controller::UIClearController);

namespace App::Core::Controller {

namespace {
constexpr float kRouletteDelay = 0.5f;
// The roulette's pop-in ends at 0.5 + 0.2 + 0.05 = 0.75 s, so the next button starts to grow just
// after it.
constexpr float kNextDelayRoulette = 0.8f;
constexpr float kNextDelaySimple = 0.5f;
constexpr float kAdDelay = 0.5f;
// A rate of 1 would pay claimCoin * 0 extra coins, so a stop below 2 skips the ad and takes the
// plain next path.
constexpr std::int32_t kMinRateForAd = 2;
constexpr float kNormalRadius = 50.0f;
constexpr float kRewardRadius = 65.0f;
constexpr float kHandOverDelay = 0.4f;

// Null in gives null out, which ScaleSequence accepts, so a missing roulette still lets Shown run.
Engine::UI::RectTransform* RectOf(Engine::Behaviour* behaviour) {
    return behaviour ? behaviour->GetSceneObject()->GetComponent<Engine::UI::RectTransform>() : nullptr;
}
} // namespace

// The default service is made on first use, so one passed to SetAds beforehand is used without the
// default ever being built.
IOutGameAds& UIClearController::Ads() {
    if (!_ads) _ads = std::make_shared<AdManagerOutGameAds>();
    return *_ads;
}

void UIClearController::Awake() {
    if (_mBtnNext) _mBtnNext->OnClick().Subscribe([this] { OnClickNext(); }).AddTo(this);
    if (_mBtnStop) _mBtnStop->OnClick().Subscribe([this] { OnClickStopRoulette(); }).AddTo(this);
}

void UIClearController::Show(Const::ResultData resultData, bool useRoulette) {
    GetSceneObject()->SetActive(true);
    if (_animator) {
        // A trigger the animator could not use (its state was current already) would otherwise
        // switch the look back later.
        _animator->ResetTrigger("Normal");
        _animator->ResetTrigger("Simple");
        _animator->SetTrigger(useRoulette ? "Normal" : "Simple");
    }
    _resultData = resultData;
    _isFlying = false;
    // Zero makes a delayed ad start or a late answer from an earlier showing fail its token check.
    // _nextToken is not reset, so an old token is not handed out again.
    _rewardToken = 0;
    // A leftover burst may still carry the hand-over callback, which would invoke DelegateOnNext
    // and hide the screen that is being shown now.
    for (auto& seq : _flySequences)
        seq.Kill();
    _flySequences.clear();
    if (_claimCoinText) _claimCoinText->SetText(std::to_string(resultData.ClaimCoin));
    if (_mBtnNext) _mBtnNext->GetSceneObject()->SetActive(true);

    ScaleSequence(_mTitleRect.Get(), 0.0f, nullptr);
    if (useRoulette) {
        ScaleSequence(RectOf(_mRoulette.Get()), kRouletteDelay, [this] { Shown(); });
        ScaleSequence(_mBtnNextRect.Get(), kNextDelayRoulette, nullptr);
        SetButtonsInteractable(true);
        // The roulette gets its coin count before it pops in, but it starts turning only in Shown.
        if (_mRoulette) _mRoulette->WillStartRoulette(resultData.ClaimCoin);
    } else {
        // Without a roulette there is nothing to choose: the burst starts by itself at 0.5 + 0.25
        // = 0.75 s, and the buttons stay locked.
        ScaleSequence(_mBtnNextRect.Get(), kNextDelaySimple, [this] { ShownSimple(); });
        SetButtonsInteractable(false);
    }
    for (auto& icon : _mFlyCoinIconRects)
        if (icon) icon->GetSceneObject()->SetActive(false);
}

// Handlers are removed only while an answer is pending. Zeroing the token also stops a delayed ad
// start that is still waiting in OnClickStopRoulette.
void UIClearController::Hide() {
    if (_rewardToken != 0) Ads().ClearRewardHandlers();
    _rewardToken = 0;
    GetSceneObject()->SetActive(false);
    Ads().HideRectangle();
}

void UIClearController::Shown() {
    DelegateOnShown.Invoke();
    Ads().ShowRectangle();
    if (_mRoulette) _mRoulette->StartRoulette();
}

void UIClearController::ShownSimple() {
    DelegateOnShown.Invoke();
    Ads().ShowRectangle();
    FlyCoins(_mCoinIconRect.Get(), kNormalRadius);
}

void UIClearController::SetButtonsInteractable(bool interactable) {
    if (_mBtnStop) _mBtnStop->SetInteractable(interactable);
    if (_mBtnNext) _mBtnNext->SetInteractable(interactable);
}

// Also called for a stop below the minimum rate. No token has been taken at that point, so the
// guard lets the call through.
void UIClearController::OnClickNext() {
    if (_isFlying || _rewardToken != 0) return;
    SetButtonsInteractable(false);
    FlyCoins(_mCoinIconRect.Get(), kNormalRadius);
}

void UIClearController::OnClickStopRoulette() {
    if (_isFlying || _rewardToken != 0 || !_mRoulette) return;
    // Checked before StopRoulette, so the roulette keeps turning when no ad is available.
    if (!Ads().CanShowRewarded()) return;
    const std::int32_t rate = View::UIRoulette::RoundRate(_mRoulette->StopRoulette());
    if (rate < kMinRateForAd) {
        OnClickNext();
        return;
    }
    SetButtonsInteractable(false);
    // Incremented before use, so the first token is 1 and 0 stays free to mean that nothing is
    // pending.
    const std::uint64_t token = ++_nextToken;
    _rewardToken = token;
    Engine::Ref<UIClearController> self(this);
    // The handler is held by the ad service, so it checks its Ref before it touches the screen.
    Ads().AddRewardHandler([self, token, rate](bool isReward) {
        if (self) self->OnReward(token, rate, isReward);
    });
    LoomLib::Extensions::BehaviourExtensions::CallAfter(this, kAdDelay, [this, token, rate] {
        // Hide or a new Show during the delay changes the token, and then no ad is started.
        if (_rewardToken != token) return;
        // The ad may have gone while we waited; the ad service would then drop the handler
        // without an answer and leave both buttons locked, so answer "not rewarded" here.
        if (!Ads().CanShowRewarded()) {
            OnReward(token, rate, false);
            return;
        }
        Ads().ShowRewarded();
    });
}

// Clears the token first, so a second answer to the same stop ends at the check above it. A reward
// announces the extra coins before the burst starts, whose first icon redraws the counter, and
// leaves the buttons locked. Any other answer unlocks them and sets the roulette turning again for
// another try.
void UIClearController::OnReward(std::uint64_t token, std::int32_t rate, bool isReward) {
    if (token != _rewardToken) return;
    _rewardToken = 0;
    Ads().ClearRewardHandlers();
    if (isReward) {
        if (_mBtnNext) _mBtnNext->GetSceneObject()->SetActive(false);
        DelegateOnCoinMulti.Invoke(RewardCoins(_resultData.ClaimCoin, static_cast<float>(rate)));
        FlyCoins(_mRouletteCoinIconRect.Get(), kRewardRadius);
        return;
    }
    SetButtonsInteractable(true);
    if (_mRoulette) _mRoulette->StartRoulette();
}

// With 50 coins and a rate that rounds to 3, this gives 50 * 2 = 100; the 50 of the clear itself
// are not part of it.
std::int32_t UIClearController::RewardCoins(std::int32_t claimCoin, float rate) {
    const std::int32_t rounded = View::UIRoulette::RoundRate(rate);
    return rounded < kMinRateForAd ? 0 : claimCoin * (rounded - 1);
}

// 0.017453292 is pi / 180. Slot 3 of 12 lies at 90 degrees, about 1.571. The count must not be
// zero; FlyCoins turns away counts below 2.
float UIClearController::SlotAngle(int slot, int count) {
    return static_cast<float>(slot) * 0.017453292f * 360.0f / static_cast<float>(count);
}

void UIClearController::FlyCoins(Engine::UI::RectTransform* startRect, float radius) {
    const int count = static_cast<int>(_mFlyCoinIconRects.size());
    // A burst that cannot be played still hands over, so the game does not get stuck on this
    // screen.
    if (count < 2 || !startRect || !_mHasCoinIconRect) {
        Engine::Debug::LogError("UIClearController: the coin burst needs a start, a target and two icons");
        DelegateOnNext.Invoke();
        Hide();
        return;
    }
    _isFlying = true;
    // The positions below are read from the transforms, so the layout is brought up to date first.
    if (Engine::UI::Canvas* canvas = startRect->GetCanvas()) canvas->UpdateLayout();
    // Each slot number occurs once, so the icons spread evenly around the circle, while the
    // shuffle varies which icon takes which angle.
    std::vector<int> slots(static_cast<std::size_t>(count));
    std::iota(slots.begin(), slots.end(), 0);
    LoomLib::Extensions::ListExtensions::Shuffle(slots);
    const Engine::Vector3 start = startRect->GetTransform()->Position();
    const Engine::Vector3 target = _mHasCoinIconRect->GetTransform()->Position();

    for (int i = 0; i < count; ++i) {
        Engine::UI::RectTransform* icon = _mFlyCoinIconRects[static_cast<std::size_t>(i)].Get();
        if (!icon) continue;
        Engine::Transform* t = icon->GetTransform();
        t->SetPosition(start);
        icon->GetSceneObject()->SetActive(true);
        const float angle = SlotAngle(slots[static_cast<std::size_t>(i)], count);
        const Engine::Vector3 dir(std::cos(angle), std::sin(angle), 0.0f);
        auto seq = Engine::Tween::Tweens::Sequence();
        // The icon overshoots and settles back: for a radius of 50 it goes out to 60 and returns
        // to 50.
        seq.Append(Engine::Tween::TransformTweens::Move(t, start + dir * (radius * 1.2f), 0.1f));
        seq.Append(Engine::Tween::TransformTweens::Move(t, start + dir * radius, 0.05f));
        // Each icon waits 0.05 s longer than the one before, so they land one by one. Icon 0 waits
        // 0.15 s and lands at 0.1 + 0.05 + 0.15 + 0.4 = 0.7 s.
        seq.AppendInterval(static_cast<float>(i + 1) * 0.05f + 0.1f);
        seq.Append(Engine::Tween::TransformTweens::Move(t, target, 0.4f));
        Engine::Ref<Engine::SceneObject> iconObject(icon->GetSceneObject());
        seq.AppendCallback([iconObject] {
            if (iconObject) iconObject->SetActive(false);
            LoomLib::SoundManager::I().PlaySe(static_cast<int>(Const::Define::kSe::Coin));
            LoomLib::Helper::VibeHelper::Light();
        });
        if (i == 0) seq.AppendCallback([] { Manager::PlayingDataManager::I().RedrawCoinText(true); });
        // The highest index has the longest wait, so the hand-over comes after the other landings.
        // With 10 icons it lands at 1.15 s and hands over at 1.55 s.
        if (i == count - 1) {
            Engine::Ref<UIClearController> self(this);
            seq.AppendInterval(kHandOverDelay);
            seq.AppendCallback([self] {
                if (!self) return;
                self->DelegateOnNext.Invoke();
                self->Hide();
            });
        }
        seq.SetLink(std::function<bool()>([iconObject] { return static_cast<bool>(iconObject); }));
        _flySequences.push_back(seq);
    }
}

// Pops a rect in from zero scale, overshooting to 1.2, and runs the callback 0.25 s after the
// delay ends. It uses no instance state, so UIGameOverController can share it.
Engine::Tween::Sequence UIClearController::ScaleSequence(Engine::UI::RectTransform* rect, float delay,
                                                         std::function<void()> callback) {
    auto seq = Engine::Tween::Tweens::Sequence();
    if (!rect) {
        // Without a rect the callback still runs once the delay is over, so the steps that depend
        // on it are not lost.
        if (callback) seq.AppendInterval(delay).AppendCallback(std::move(callback));
        return seq;
    }
    Engine::Transform* t = rect->GetTransform();
    t->SetLocalScale(Engine::Vector3(0.0f, 0.0f, 0.0f));
    seq.AppendInterval(delay);
    seq.Append(Engine::Tween::TransformTweens::Scale(t, 1.2f, 0.2f));
    seq.Append(Engine::Tween::TransformTweens::Scale(t, 1.0f, 0.05f));
    if (callback) seq.AppendCallback(std::move(callback));
    Engine::Ref<Engine::SceneObject> object(rect->GetSceneObject());
    seq.SetLink(std::function<bool()>([object] { return static_cast<bool>(object); }));
    return seq;
}

// Lists the references to other objects; the ad service, tokens and flags are run-time state and
// stay out.
void UIClearController::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_animator", _animator);
    visitor.Field("_mTitleRect", _mTitleRect);
    visitor.Field("_mBtnNextRect", _mBtnNextRect);
    visitor.Field("_claimCoinText", _claimCoinText);
    visitor.Field("_mRoulette", _mRoulette);
    visitor.Field("_mBtnNext", _mBtnNext);
    visitor.Field("_mBtnStop", _mBtnStop);
    visitor.Field("_mCoinIconRect", _mCoinIconRect);
    visitor.Field("_mRouletteCoinIconRect", _mRouletteCoinIconRect);
    visitor.Field("_mFlyCoinIconRects", _mFlyCoinIconRects);
    visitor.Field("_mHasCoinIconRect", _mHasCoinIconRect);
}

} // namespace App::Core::Controller
