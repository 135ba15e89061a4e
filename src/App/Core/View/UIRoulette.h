#pragma once

#include "App/Core/View/RouletteRange.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Tween/Sequence.h"

#include <cstdint>
#include <vector>

namespace Engine::UI {
class RectTransform;
class Text;
} // namespace Engine::UI

namespace App::Core::View {

// The roulette: a needle sweeping to and fro over a bar of multiplier zones, and a preview of the
// coins the zone under it would pay.
class UIRoulette : public Engine::Behaviour {
public:
    void Setup();
    void WillStartRoulette(std::int32_t baseCoin);
    void StartRoulette();
    // Stops the needle where it is and gives the multiplier under it.
    float StopRoulette();
    // The first zone in order that holds the needle, else 1.
    float GetRate() const;
    // Halves to even, as the preview and the paid multiplier round.
    static std::int32_t RoundRate(float value);
    static float RateAt(const std::vector<RouletteRange>& ranges, float x);

    bool IsSweeping() const;
    float NeedleX() const;
    void SetNeedleX(float x);
    const std::vector<RouletteRange>& Ranges() const { return _Ranges; }
    void SetRanges(std::vector<RouletteRange> ranges) { _Ranges = std::move(ranges); }
    float MinX() const { return _minX; }
    float MaxX() const { return _maxX; }

    void Fields(Engine::FieldVisitor& visitor) override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<RouletteRange> _Ranges;
    Engine::Ref<Engine::UI::RectTransform> _arrowRect;
    Engine::Ref<Engine::UI::Text> _coinText;
    float _minX = 0.0f;
    float _maxX = 0.0f;
    std::int32_t _mBaseCoin = 0;
    Engine::Tween::Sequence _mSeq;
};

} // namespace App::Core::View
