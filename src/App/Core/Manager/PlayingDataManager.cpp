/*
 * Changes the in-memory state of the running game. Stage and retry values are plain fields that
 * others have to ask for, while the coin pulse and the presentation values are reactive properties
 * that notify their subscribers. Retry builds up the retry state until CancelRetry, also called by
 * both stage steps, clears it.
 */
#include "App/Core/Manager/PlayingDataManager.h"

#include "LoomLib/Helper/EnumHelper.h"

#include <algorithm>

namespace App::Core::Manager {

namespace {

template <class E> void CycleToNext(Engine::Rx::ReactiveProperty<E>& property) {
    using Helper = LoomLib::Helper::EnumHelper<E>;
    // Wide, so that the largest undeclared value also wraps instead of overflowing.
    const std::int64_t next = static_cast<std::int64_t>(property.Value()) + 1;
    // The range test must come first, since it keeps the narrowing cast exact. If 2 is the last
    // declared value, next is 3, Exist fails and 0 is set; from INT32_MAX, next is 2147483648 and
    // the range test alone leads to 0.
    const bool declared = next <= INT32_MAX && Helper::Exist(static_cast<int>(next));
    property.SetValue(Helper::Cast(declared ? static_cast<int>(next) : 0));
}

} // namespace

void PlayingDataManager::SetStage(std::int32_t stageNo) {
    _stageNo = stageNo;
}

void PlayingDataManager::SetStage_Debug(std::int32_t stageNo) {
    SetStage(stageNo);
}

void PlayingDataManager::NextStage() {
    CancelRetry();
    ++_stageNo;
}

void PlayingDataManager::PrevStage() {
    CancelRetry();
    // Subtracts in 64 bits so the lowest int32 can't overflow, then clamps: 5 gives 4, while 1 and
    // 0 both give 1.
    _stageNo = static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{_stageNo} - 1, 1));
}

void PlayingDataManager::Retry() {
    _isRetry = true;
    // Counts retries in a row on one stage: two calls leave 2, and the next NextStage sets it back
    // to 0.
    ++_retryCount;
}

void PlayingDataManager::CancelRetry() {
    _isRetry = false;
    _retryCount = 0;
}

void PlayingDataManager::RedrawCoinText(bool withAnimation) {
    using Const::kCoinDrawStatus;
    // Subscribers see two changes per call, the request and then None, and should redraw only on
    // the first.
    _coinDrawStatus.SetValue(withAnimation ? kCoinDrawStatus::UpdateWithAnimation
                                           : kCoinDrawStatus::UpdateNoAnimation);
    // Back to rest at once, so the next request is a change again.
    _coinDrawStatus.SetValue(kCoinDrawStatus::None);
}

void PlayingDataManager::ToggleNeedShowFinger() {
    _needShowFinger.SetValue(!_needShowFinger.Value());
}

void PlayingDataManager::ToggleClearMode() {
    _withClear = !_withClear;
}

void PlayingDataManager::ChangeLocation() {
    CycleToNext(_location);
}

void PlayingDataManager::ChangePlayerSkin() {
    CycleToNext(_playerType);
}

void PlayingDataManager::ChangeCupWeightType() {
    CycleToNext(_cupWeightType);
}

void PlayingDataManager::ChangeFrictionType() {
    CycleToNext(_frictionType);
}

} // namespace App::Core::Manager
