// The stage list, as shipped, cached or downloaded.
#include "App/Core/Manager/RequestStageDataManager.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)App::Core::Manager::RequestStageDataManager::ParseDataList(text, "fuzz");
    return 0;
}
