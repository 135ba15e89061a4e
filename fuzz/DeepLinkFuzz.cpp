// The query string of the URL that opened the app, as the opt-out handler reads it.
#include "Consent/UrlParameterHandler.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& [name, value] : Consent::UrlParameterHandler::ParseParameters(text)) {
        Fuzz::Check(name.find_first_of("&=") == std::string::npos, "a name with a separator");
        Fuzz::Check(value.find('&') == std::string::npos, "a value with a separator");
    }
    return 0;
}
