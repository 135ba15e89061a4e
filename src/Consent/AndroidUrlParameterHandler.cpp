/*
 * Keeps the opening URL in one process-wide string and cuts the query out of it on request.
 */
#include "Consent/AndroidUrlParameterHandler.h"

namespace Consent {

namespace {
std::string& Url() {
    static std::string url;
    return url;
}
} // namespace

std::string AndroidUrlParameterHandler::GetUrlParameter() {
    const std::string& url = Url();
    const auto question = url.find('?');
    if (question == std::string::npos) return {};
    // Searched from the "?" onwards. For "x?a=1#top" the marks are at 1 and 5, so 5 - 1 - 1 = 3
    // characters remain: "a=1".
    const auto fragment = url.find('#', question);
    return url.substr(question + 1,
                      fragment == std::string::npos ? std::string::npos : fragment - question - 1);
}

void AndroidUrlParameterHandler::SetOpenUrl(std::string_view url) {
    Url() = std::string(url);
}

const std::string& AndroidUrlParameterHandler::OpenUrl() {
    return Url();
}

} // namespace Consent
