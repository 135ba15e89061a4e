/*
 * Checks the parsing of the endpoint's reply alone, without server, scene or stored keys.
 */
#include "Consent/PrivacyTrackingConsent.h"

#include <gtest/gtest.h>

namespace {

using Consent::PrivacyTrackingConsent;

TEST(PrivacyTrackingConsentTest, OnlyAJsonObjectIsATrackingResponse) {
    // Parsing and having a message are separate: blank text is kept as it came but does not count
    // as a message, and a number in its place reads as empty text. Valid JSON that is not an
    // object is refused like broken JSON.
    struct Case {
        const char* body;
        bool parsed;
        const char* message;
        bool hasMessage;
    } const cases[] = {
        {R"({"country_code": "JP", "state_name": "Tokyo", "message": "Hello %D_NAME%"})", true,
         "Hello %D_NAME%", true},
        {R"({"message": " \t\n"})", true, " \t\n", false},
        {R"({"message": 42, "country_code": "US"})", true, "", false},
        {R"({})", true, "", false},
        {"<!DOCTYPE html><html>Sign in</html>", false, "", false},
        {"", false, "", false},
        {R"({"message": "cut)", false, "", false},
        {R"("message")", false, "", false},
        {"null", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto response = PrivacyTrackingConsent::ParseTrackingResponse(c.body);
        ASSERT_EQ(response.has_value(), c.parsed);
        // For a refused body there is no response to look into, so its last two columns go unread.
        if (!response) continue;
        EXPECT_EQ(response->message, c.message);
        EXPECT_EQ(response->HasMessage(), c.hasMessage);
    }
    EXPECT_EQ(PrivacyTrackingConsent::ParseTrackingResponse(R"({"country_code": "JP"})")->country_code, "JP");
}

} // namespace
