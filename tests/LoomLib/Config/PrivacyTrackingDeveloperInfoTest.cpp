/*
 * Checks the developer details used by the consent screens: the tracking address built from a
 * host, the filling of placeholders in texts, and the filtering of links read from JSON. A host or
 * link that does not pass yields an empty string, so callers must expect one. The domain override
 * is static and affects instances made afterwards, so the test that sets it also clears it.
 */
#include "LoomLib/Config/PrivacyTrackingDeveloperInfo.h"

#include "Support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

using LoomLib::Config::PrivacyTrackingDeveloperInfo;

TEST(PrivacyTrackingDeveloperInfoTest, TheTrackingUrlIsHttpsExceptForALoopbackTestServer) {
    // The number after nocache runs from 0 to 999 without leading zeros. MatchesRegex must match
    // the whole address, so nothing may follow it.
    const std::string query = "/apps/tracking/\\?nocache=([0-9]|[1-9][0-9]|[1-9][0-9][0-9])";
    EXPECT_THAT(PrivacyTrackingDeveloperInfo("", "consent.loom.example", "", "").TrackingUrl(),
                ::testing::MatchesRegex("https://consent\\.loom\\.example" + query));
    EXPECT_THAT(PrivacyTrackingDeveloperInfo("", "127.0.0.1:8123", "", "").TrackingUrl(),
                ::testing::MatchesRegex("http://127\\.0\\.0\\.1:8123" + query));
    // In turn: no host, a path and query, a space, a port that is not a number, a leading hyphen,
    // and a user part.
    for (const char* bad : {"", "evil.example/x?", "a b", "host:port", "-x.example", "user@host"})
        EXPECT_EQ(PrivacyTrackingDeveloperInfo("", bad, "", "").TrackingUrl(), "") << bad;

    // A local server named on the command line is asked instead, even where the asset has no host.
    PrivacyTrackingDeveloperInfo::SetDomainOverride("127.0.0.1:1");
    EXPECT_THAT(PrivacyTrackingDeveloperInfo("", "consent.loom.example", "", "").TrackingUrl(),
                ::testing::MatchesRegex("http://127\\.0\\.0\\.1:1" + query));
    EXPECT_THAT(PrivacyTrackingDeveloperInfo("", "", "", "").TrackingUrl(),
                ::testing::MatchesRegex("http://127\\.0\\.0\\.1:1" + query));
    PrivacyTrackingDeveloperInfo::SetDomainOverride({});
    EXPECT_THAT(PrivacyTrackingDeveloperInfo("", "consent.loom.example", "", "").TrackingUrl(),
                ::testing::StartsWith("https://consent.loom.example/"));
}

TEST(PrivacyTrackingDeveloperInfoTest, ReplacesEverySpecifierAndKeepsOnlyWebLinks) {
    PrivacyTrackingDeveloperInfo info("Loom", "x.example", "https://p.example", "https://t.example");
    // A known placeholder is replaced wherever it occurs, and an unknown one such as %X% is left
    // as written.
    EXPECT_EQ(info.Replace("%D_NAME%, %D_NAME%: %P_LINK% %T_LINK% %X%"),
              "Loom, Loom: https://p.example https://t.example %X%");

    Tests::LogCapture errors;
    // The json delimiter is needed because the text contains a closing bracket followed by a
    // quote, which would end a plain raw string early.
    auto parsed = PrivacyTrackingDeveloperInfo::Parse(
        R"json({"_name": "Loom", "_domain": "x.example/../", "_privacyPolicyUrl": "javascript:alert(1)",
                "_termsOfServiceUrl": "HTTPS://t.example/terms"})json",
        "Consent/DeveloperInfo");
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->Name(), "Loom");
    EXPECT_EQ(parsed->Domain(), "");
    EXPECT_EQ(parsed->PrivacyPolicyUrl(), "");
    EXPECT_EQ(parsed->TermsOfServiceUrl(), "HTTPS://t.example/terms");
    // One line for the domain and one for the privacy link. The upper-case HTTPS link is accepted
    // and keeps its spelling.
    EXPECT_EQ(errors.Lines().size(), 2u);
    EXPECT_EQ(PrivacyTrackingDeveloperInfo::Parse("[1]", "x"), nullptr);
}

} // namespace
