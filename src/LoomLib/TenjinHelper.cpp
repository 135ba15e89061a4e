/*
 * Forwards named events to the attribution service under one process-wide key. The key is read at
 * each send, so SetApiKey() has to run before the first SendEvent().
 */
#include "LoomLib/TenjinHelper.h"

#include "Engine/Core/Debug.h"
#include "Engine/Services/AttributionService.h"

namespace LoomLib {

namespace {
std::string& Key() {
    static std::string key;
    return key;
}
} // namespace

void TenjinHelper::SendEvent(std::string_view eventName) {
    Engine::Debug::Log("Tenjin == Send event:" + std::string(eventName));
    Engine::Services::AttributionService::GetInstance(Key()).SendEvent(eventName);
}

void TenjinHelper::SetApiKey(std::string apiKey) {
    Key() = std::move(apiKey);
}

const std::string& TenjinHelper::ApiKey() {
    return Key();
}

} // namespace LoomLib
