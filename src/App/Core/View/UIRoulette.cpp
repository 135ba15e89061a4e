/*
 * Sweeps a needle across the zones and turns its position into a multiplier. WillStartRoulette
 * stores the base coins, measures the zones through Setup and puts the needle at the upper end;
 * StartRoulette then loops it, and StopRoulette kills the tween and reads the rate. Setup has to
 * run before StartRoulette, which sweeps to the _minX it computes. Update derives the preview from
 * the needle each frame, sweeping or not.
 */
#include "App/Core/View/UIRoulette.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/Tween/UiTweens.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

#include <cmath>
#include <limits>
#include <string>

INKGUARD_REGISTER_COMPONENT(App::Core::View::UIRoulette);

namespace App::Core::View {

namespace {
constexpr float kSweepSeconds = 0.6f;
}

std::int32_t UIRoulette::RoundRate(float value) {
    // So 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int32_t>(std::nearbyint(value)); // the default rounding mode is to even
}

float UIRoulette::RateAt(const std::vector<RouletteRange>& ranges, float x) {
    // Both ends count as inside, so a needle on a border shared by two zones gets the rate of the
    // one listed first.
    for (const auto& range : ranges)
        if (range.Min <= x && x <= range.Max) return range.Rate;
    return 1.0f;
}

void UIRoulette::Setup() {
    // Reversed infinities let the first zone set both ends. Without zones they stay infinite,
    // which is why WillStartRoulette and StartRoulette test for an empty list before using them.
    _minX = std::numeric_limits<float>::infinity();
    _maxX = -std::numeric_limits<float>::infinity();
    for (const auto& range : _Ranges) {
        _minX = std::min(_minX, range.Min);
        _maxX = std::max(_maxX, range.Max);
    }
}

void UIRoulette::WillStartRoulette(std::int32_t baseCoin) {
    Setup();
    _mBaseCoin = baseCoin;
    _mSeq.Kill();
    _mSeq = {};
    if (!_Ranges.empty()) SetNeedleX(_maxX);
}

void UIRoulette::StartRoulette() {
    _mSeq.Kill();
    if (!_arrowRect || _Ranges.empty()) return;
    const float y = _arrowRect->AnchoredPosition().y;
    _mSeq = Engine::Tween::Tweens::Sequence();
    // Only x travels; y is kept from the needle's present position. After WillStartRoulette the
    // first pass runs from _maxX down to _minX.
    _mSeq.Append(Engine::Tween::UiTweens::AnchorPos(_arrowRect.Get(), {_minX, y}, kSweepSeconds)
                     .SetEase(Engine::Tween::Ease::Linear));
    _mSeq.SetLoops(-1, Engine::Tween::LoopType::Yoyo);
}

float UIRoulette::StopRoulette() {
    _mSeq.Kill();
    _mSeq = {};
    return GetRate();
}

float UIRoulette::GetRate() const {
    return RateAt(_Ranges, NeedleX());
}

bool UIRoulette::IsSweeping() const {
    return _mSeq.IsActive();
}

float UIRoulette::NeedleX() const {
    return _arrowRect ? _arrowRect->AnchoredPosition().x : 0.0f;
}

void UIRoulette::SetNeedleX(float x) {
    if (!_arrowRect) return;
    _arrowRect->SetAnchoredPosition({x, _arrowRect->AnchoredPosition().y});
}

void UIRoulette::Update() {
    if (!_coinText) return;
    // A base of 25 at a rate of 2.5 is 62.5, which shows as 62.
    const float coins = GetRate() * static_cast<float>(_mBaseCoin);
    _coinText->SetText(std::to_string(RoundRate(coins)));
}

void UIRoulette::OnDestroy() {
    _mSeq.Kill();
}

void UIRoulette::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_Ranges", _Ranges);
    visitor.Field("_arrowRect", _arrowRect);
    visitor.Field("_coinText", _coinText);
}

} // namespace App::Core::View
