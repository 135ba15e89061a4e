#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace LoomLib::Config {

// Who the player's privacy choice is given to: the developer's name, the host of its tracking
// endpoint and the two documents the consent dialog and the settings link to. A content asset
// (e.g. "Consent/DeveloperInfo": a JSON object with the four fields below). It lives beside the
// shipped settings because both the consent flow and the studio's privacy button read it.
class PrivacyTrackingDeveloperInfo {
public:
    static constexpr const char* NameSpecifier = "%D_NAME%";
    static constexpr const char* PrivacyPolicyUrlSpecifier = "%P_LINK%";
    static constexpr const char* TermsOfServiceUrlSpecifier = "%T_LINK%";
    static constexpr const char* DeveloperLinksFormat =
        "<line-height=110%><b>%D_NAME%</b><size=80%>\n<link=%T_LINK%><#0000FF><u>Terms of "
        "Service</u></link>\n<link=%P_LINK%><#0000FF><u>Privacy Policy</u></link><#000>";

    PrivacyTrackingDeveloperInfo() = default;
    PrivacyTrackingDeveloperInfo(std::string name, std::string domain, std::string privacyPolicyUrl,
                                 std::string termsOfServiceUrl);

    const std::string& Name() const { return _name; }
    const std::string& Domain() const { return _domain; }
    const std::string& PrivacyPolicyUrl() const { return _privacyPolicyUrl; }
    const std::string& TermsOfServiceUrl() const { return _termsOfServiceUrl; }

    // https://<Domain>/apps/tracking/?nocache=<millisecond of the local time>. A loopback host
    // (a local test server) is asked over plain http. Empty when Domain is not a host name with an
    // optional port, so nothing is fetched.
    std::string TrackingUrl() const;
    static bool IsValidDomain(std::string_view domain);
    // A host asked instead of every asset's Domain (a local test server); empty asks Domain again.
    static void SetDomainOverride(std::string domain);

    // `text` with the three specifiers replaced, every occurrence, in the order name, privacy
    // policy, terms.
    std::string Replace(std::string text) const;

    // Reads the asset's JSON; nullptr and a log line naming `source` when it is not an object of
    // the four texts. A bad domain or a link that is not http(s) is logged and left empty.
    static std::shared_ptr<PrivacyTrackingDeveloperInfo> Parse(std::string_view json,
                                                               std::string_view source);

private:
    std::string _name;
    std::string _domain;
    std::string _privacyPolicyUrl;
    std::string _termsOfServiceUrl;
};

} // namespace LoomLib::Config
