/*
 * Loads a developer-info asset from JSON and turns it into a tracking URL and ready-to-show
 * consent text. The loader registered at static initialization fetches the text and passes it to
 * Parse, which fills the fields and blanks a bad domain or link instead of failing. TrackingUrl
 * and Replace then work from those fields. One process-wide domain override, shared by all
 * instances, takes the place of the asset's domain while it is not empty.
 */
#include "LoomLib/Config/PrivacyTrackingDeveloperInfo.h"

#include "Engine/Content/Resources.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Debug.h"
#include "Engine/Web/WebRequest.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace LoomLib::Config {

namespace {

// The search resumes after the inserted text, so a replacement that contains the specifier is not
// expanded again and the loop ends. An empty specifier would match at every position, hence the
// early return.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    if (what.empty()) return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Accepts a URL with an http or https scheme in upper or lower case and at least one character
// after it. Spaces, control characters, quotes and angle brackets are refused because the links
// are placed inside rich-text tags such as <link=...>, where they could end the tag early.
bool IsWebUrl(std::string_view url) {
    std::string head;
    for (char c : url.substr(0, 8))
        head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t scheme = head.starts_with("https://") ? 8 : head.starts_with("http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == '"')
            return false;
    return true;
}

// The constant exists for its initializer: running the lambda registers the loader without a call
// from elsewhere.
const bool g_loaderRegistered = [] {
    Engine::Resources::RegisterLoader<PrivacyTrackingDeveloperInfo>(
        [](const std::string& path) -> std::shared_ptr<PrivacyTrackingDeveloperInfo> {
            auto text = Engine::Resources::LoadText(path);
            if (!text) {
                Engine::Debug::ForceError("Developer info '" + path +
                                          "' not found under the content directory");
                return nullptr;
            }
            return PrivacyTrackingDeveloperInfo::Parse(*text, path);
        });
    return true;
}();

} // namespace

// Takes the texts as they are; the checks in Parse do not run here.
PrivacyTrackingDeveloperInfo::PrivacyTrackingDeveloperInfo(std::string name, std::string domain,
                                                           std::string privacyPolicyUrl,
                                                           std::string termsOfServiceUrl)
    : _name(std::move(name)), _domain(std::move(domain)), _privacyPolicyUrl(std::move(privacyPolicyUrl)),
      _termsOfServiceUrl(std::move(termsOfServiceUrl)) {}

bool PrivacyTrackingDeveloperInfo::IsValidDomain(std::string_view domain) {
    std::string_view host = domain;
    // The last colon splits off the port: "example.com:8080" gives port "8080" and host
    // "example.com". A value starting with '[' is left whole, since its colons belong to the
    // address.
    if (auto colon = domain.rfind(':'); colon != std::string_view::npos && domain.front() != '[') {
        std::string_view port = domain.substr(colon + 1);
        // A colon with nothing after it is refused; five digits are enough for the highest port,
        // 65535.
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        host = domain.substr(0, colon);
    }
    if (host == "[::1]") return true;
    // 253 characters is the longest host name DNS allows.
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    return true;
}

namespace {
std::string& DomainOverride() {
    // A function-local static is built on first use, so the override can be set even during static
    // initialization.
    static std::string domain;
    return domain;
}
} // namespace

void PrivacyTrackingDeveloperInfo::SetDomainOverride(std::string domain) {
    DomainOverride() = std::move(domain);
}

std::string PrivacyTrackingDeveloperInfo::TrackingUrl() const {
    const std::string& domain = DomainOverride().empty() ? _domain : DomainOverride();
    // Checked again here because an override or a domain given to the constructor has not been
    // through Parse.
    if (!IsValidDomain(domain)) return {};
    const std::string path =
        domain + "/apps/tracking/?nocache=" + std::to_string(Engine::DateTime::Now().Millisecond());
    // The loopback test needs a full URL, so the http form is built first and kept only if the
    // host is local.
    const std::string plain = "http://" + path;
    return Engine::WebRequest::IsLoopbackUrl(plain) ? plain : "https://" + path;
}

// Each pass works on the result of the one before, so a "%P_LINK%" inside the name is replaced as
// well, while a "%D_NAME%" inside a link stays.
std::string PrivacyTrackingDeveloperInfo::Replace(std::string text) const {
    ReplaceAll(text, NameSpecifier, _name);
    ReplaceAll(text, PrivacyPolicyUrlSpecifier, _privacyPolicyUrl);
    ReplaceAll(text, TermsOfServiceUrlSpecifier, _termsOfServiceUrl);
    return text;
}

std::shared_ptr<PrivacyTrackingDeveloperInfo> PrivacyTrackingDeveloperInfo::Parse(std::string_view text,
                                                                                  std::string_view source) {
    const std::string name(source);
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check catches.
    auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Engine::Debug::ForceError(name + ": not a developer-info object");
        return nullptr;
    }
    auto info = std::make_shared<PrivacyTrackingDeveloperInfo>();
    // Maps the JSON keys to the members they fill. A key that is absent or not a text leaves its
    // member empty and does not fail the load.
    std::pair<const char*, std::string*> fields[] = {{"_name", &info->_name},
                                                     {"_domain", &info->_domain},
                                                     {"_privacyPolicyUrl", &info->_privacyPolicyUrl},
                                                     {"_termsOfServiceUrl", &info->_termsOfServiceUrl}};
    for (auto it = root.begin(); it != root.end(); ++it) {
        bool known = false;
        for (auto& [key, field] : fields) {
            if (it.key() != key) continue;
            known = true;
            if (it->is_string())
                *field = it->get<std::string>();
            else
                Engine::Debug::ForceError(name + ": /" + it.key() + ": expected a text");
        }
        if (!known) Engine::Debug::LogWarning(name + ": /" + it.key() + ": unknown field; ignored");
    }
    // An empty domain is allowed and not logged; TrackingUrl then returns an empty string unless
    // an override is set.
    if (!info->_domain.empty() && !IsValidDomain(info->_domain)) {
        Engine::Debug::ForceError(name + ": /_domain: expected a host name with an optional port");
        info->_domain.clear();
    }
    for (auto* url : {&info->_privacyPolicyUrl, &info->_termsOfServiceUrl}) {
        if (!url->empty() && !IsWebUrl(*url)) {
            Engine::Debug::ForceError(name + ": a link that is not an http(s) URL is left out");
            url->clear();
        }
    }
    return info;
}

} // namespace LoomLib::Config
