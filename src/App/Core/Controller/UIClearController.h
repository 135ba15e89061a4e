#pragma once

#include "App/Core/Const/DelegateDefine.h"
#include "App/Core/Const/ResultData.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Tween/Sequence.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Animator;
}
namespace Engine::UI {
class Button;
class RectTransform;
class Text;
} // namespace Engine::UI
namespace App::Core::View {
class UIRoulette;
}

namespace App::Core::Controller {

class IOutGameAds;

// The clear screen: the coins of the clear, the roulette whose stop (paid with a rewarded ad)
// multiplies them, and the burst of coins flying into the counter before it hands over.
class UIClearController : public Engine::Behaviour {
public:
    using DelegateNext = Engine::Delegate<void()>;

    DelegateNext DelegateOnNext;
    Const::DelegateDefine::DelegateWithInt DelegateOnCoinMulti;
    Const::DelegateDefine::Delegate DelegateOnShown;

    // The game's ad manager unless another service is set (tests, tools).
    void SetAds(std::shared_ptr<IOutGameAds> ads) { _ads = std::move(ads); }

    void Show(Const::ResultData resultData, bool useRoulette);
    void Hide();
    void OnClickNext();
    void OnClickStopRoulette();
    void FlyCoins(Engine::UI::RectTransform* startRect, float radius);
    static Engine::Tween::Sequence ScaleSequence(Engine::UI::RectTransform* rect, float delay,
                                                 std::function<void()> callback);

    // The extra coins a rewarded stop on `rate` pays: the clear's coins times the rounded rate
    // less one, nothing below a rate of 2.
    static std::int32_t RewardCoins(std::int32_t claimCoin, float rate);
    // The angle of fly-coin slot `slot` of `count`, in radians.
    static float SlotAngle(int slot, int count);
    // Waiting for the answer of a rewarded ad.
    bool IsWaitingForReward() const { return _rewardToken != 0; }
    View::UIRoulette* Roulette() const { return _mRoulette.Get(); }
    Engine::UI::Button* BtnNext() const { return _mBtnNext.Get(); }
    Engine::UI::Button* BtnStop() const { return _mBtnStop.Get(); }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Awake() override;

private:
    IOutGameAds& Ads();
    void SetButtonsInteractable(bool interactable);
    void Shown();
    void ShownSimple();
    void OnReward(std::uint64_t token, std::int32_t rate, bool isReward);

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::UI::RectTransform> _mTitleRect;
    Engine::Ref<Engine::UI::RectTransform> _mBtnNextRect;
    Engine::Ref<Engine::UI::Text> _claimCoinText;
    Engine::Ref<View::UIRoulette> _mRoulette;
    Engine::Ref<Engine::UI::Button> _mBtnNext;
    Engine::Ref<Engine::UI::Button> _mBtnStop;
    Engine::Ref<Engine::UI::RectTransform> _mCoinIconRect;
    Engine::Ref<Engine::UI::RectTransform> _mRouletteCoinIconRect;
    std::vector<Engine::Ref<Engine::UI::RectTransform>> _mFlyCoinIconRects;
    Engine::Ref<Engine::UI::RectTransform> _mHasCoinIconRect;
    Const::ResultData _resultData;

    std::shared_ptr<IOutGameAds> _ads;
    // The running coin burst; a new Show stops what is left of an earlier one.
    std::vector<Engine::Tween::Sequence> _flySequences;
    // The stop waiting for its reward answer (0: none); any later answer for it is ignored.
    std::uint64_t _rewardToken = 0;
    std::uint64_t _nextToken = 0;
    bool _isFlying = false;
};

} // namespace App::Core::Controller
