#pragma once

#include <string>
#include <string_view>

namespace Consent {

// The platform plug-in that tells which URL opened the app. On the desktop the program passes it
// in (--deeplink); GetUrlParameter gives its query: name=value pairs joined by "&", without the
// "?" and any "#fragment", empty when no URL opened the app.
class AndroidUrlParameterHandler {
public:
    static std::string GetUrlParameter();
    static void SetOpenUrl(std::string_view url);
    static const std::string& OpenUrl();
};

} // namespace Consent
