/*
 * Drives the launcher scene against local servers and checks what the endpoint's reply, a stored
 * choice or a deep link does to the stored keys, the log and the services. A test starts its
 * server first, because the port goes into the developer info, then calls Launch, which loads the
 * scene, answers a dialog if told to and stops at the next scene. ExpectTracking then looks at the
 * services themselves, so a choice that was logged but not applied would be noticed.
 */
#include "Consent/ConsentFixture.h"

#include "Consent/DefaultDialog.h"
#include "Consent/PrivacyTrackingConsent.h"
#include "Consent/UrlParameterHandler.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Support/LoopbackServer.h"

#include <gmock/gmock.h>

namespace {

using namespace Engine::Services;
using Consent::DefaultDialog;

// Goes into AppConfig.json and is used again to fetch the attribution service, so that
// ExpectTracking looks up the instance by the key the launcher is configured with.
constexpr const char* kAttributionKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

// None leaves a dialog open. The launcher then keeps waiting and Launch runs into its time limit,
// so a test that passes None also checks that no dialog came.
enum class Answer { None, Agree, Disagree };

class LauncherTest : public Tests::ConsentFixture {
protected:
    // The developer info is left to the tests, since it needs the port of a server that is not
    // running yet.
    void SetUp() override {
        ConsentFixture::SetUp();
        _dialogShown = false;
        WriteContent("AppConfig.json", std::string(R"({"TenjinApiKey": ")") + kAttributionKey +
                                           R"(", "MaxSdkKey": ")" + std::string(86, 'k') + R"("})");
        WriteLauncherScene();
    }

    // Loads the launcher and runs until the next scene is there, answering a dialog if one comes.
    bool Launch(Answer answer = Answer::None, double seconds = 3.0) {
        Engine::SceneManager::LoadScene("Launcher");
        // The condition is polled until it holds or the time is up, and it does the clicking as a
        // side effect. While the dialog stands, it is clicked again on later polls, so a click
        // made before the button listens is not the last. The result is false if the next scene
        // did not come in time.
        return RunUntil(
            [&] {
                if (auto* dialog = Engine::ObjectQuery::FindObjectOfType<DefaultDialog>();
                    dialog && answer != Answer::None) {
                    // Set when a dialog is found and an answer was asked for; with Answer::None it
                    // stays false even if a dialog is up.
                    _dialogShown = true;
                    auto* card = dialog->GetSceneObject()->FindChild(
                        answer == Answer::Agree ? "Card/Agree" : "Card/Disagree");
                    if (card && card->GetComponent<Engine::UI::Button>())
                        card->GetComponent<Engine::UI::Button>()->Click();
                }
                return NextSceneLoaded();
            },
            seconds);
    }

    // Each service's switches, and whether an event sent to it now is written or dropped.
    static void ExpectTracking(bool on) {
        SCOPED_TRACE(on ? "tracking on" : "tracking off");
        EXPECT_EQ(GameAnalyticsService::IsEventSubmissionEnabled(), on);
        EXPECT_EQ(SocialService::IsAutoLogAppEventsEnabled(), on);
        EXPECT_EQ(SocialService::DataProcessingOptions(),
                  on ? std::vector<std::string>{} : std::vector<std::string>{"LDU"});
        EXPECT_EQ(AttributionService::GetInstance(kAttributionKey).IsOptedIn(), on);
        EXPECT_EQ(AdService::HasUserConsent(), on);
        EXPECT_EQ(AdService::IsDoNotSell(), !on);
        EXPECT_EQ(EngineAnalyticsService::IsEnabled(), on);
        EXPECT_EQ(EngineAnalyticsService::IsDeviceStatsEnabled(), on);
        EXPECT_EQ(EngineAnalyticsService::IsLimitUserTracking(), !on);
        EXPECT_EQ(EngineAnalyticsService::IsInitializeOnStartup(), on);

        // Events written during the launch would be counted as probes, so the log is emptied
        // first. This also means that a test cannot look at the launch's own events after this
        // call.
        AnalyticsLog::ClearRecent();
        GameAnalyticsService::NewDesignEvent("probe");
        SocialService::LogAppEvent("probe");
        AttributionService::GetInstance(kAttributionKey).SendEvent("probe");
        EngineAnalyticsService::CustomEvent("probe");
        std::vector<std::string> written;
        for (const auto& event : AnalyticsLog::Recent())
            written.push_back(event.service);
        using ::testing::UnorderedElementsAre;
        // With tracking on, each of the four services must have written exactly one event; with it
        // off, a single event from one of them fails the test.
        if (on)
            EXPECT_THAT(written,
                        UnorderedElementsAre("game_analytics", "social", "attribution", "engine_analytics"));
        else
            EXPECT_THAT(written, ::testing::IsEmpty());
    }

    bool _dialogShown = false;
};

// One reply of the endpoint and what must follow from it. `answer` is what the test would click if
// a dialog came, while `dialog` says whether one may come.
struct EndpointCase {
    const char* name;
    int status;
    std::string body;
    Answer answer;
    bool dialog;
    std::pair<int, int> stored; // (settled, approved), -1 absent
    bool optIn;
    const char* problem; // the start of a log line that must be there, or empty
};

TEST_F(LauncherTest, TheEndpointsAnswerDecidesStoresAndAppliesTheChoice) {
    const std::string message =
        R"({"country_code": "DE", "message": "%D_NAME% asks. %D_NAME% keeps %P_LINK% and %T_LINK%."})";
    // Three outcomes are covered. No message or a failed reply leaves the question open but stores
    // approval, (-1, 1), and opts in. An agreed message stores (1, 1), a refused one (1, 0). The
    // failing replies are paired with Agree so that a dialog shown by mistake would be clicked and
    // noticed through `_dialogShown`. The 500 reply carries a perfectly good message, which shows
    // that the status decides before the body does.
    const EndpointCase cases[] = {
        {"no message",
         200,
         R"({"country_code": "JP", "message": "  \n"})",
         Answer::None,
         false,
         {-1, 1},
         true,
         ""},
        {"no message member", 200, R"({"city_name": "Osaka"})", Answer::None, false, {-1, 1}, true, ""},
        {"message, agreed", 200, message, Answer::Agree, true, {1, 1}, true, ""},
        {"message, disagreed", 200, message, Answer::Disagree, true, {1, 0}, false, ""},
        {"captive portal page",
         200,
         "<html><body>Log in to the Wi-Fi</body></html>",
         Answer::Agree,
         false,
         {-1, 1},
         true,
         "Tracking response is not a JSON object"},
        {"empty body",
         200,
         "",
         Answer::Agree,
         false,
         {-1, 1},
         true,
         "Tracking response is not a JSON object"},
        {"cut JSON",
         200,
         R"({"message": "Hel)",
         Answer::Agree,
         false,
         {-1, 1},
         true,
         "Tracking response is not a JSON object"},
        {"a JSON list",
         200,
         R"(["message"])",
         Answer::Agree,
         false,
         {-1, 1},
         true,
         "Tracking response is not a JSON object"},
        {"server error", 500, message, Answer::Agree, false, {-1, 1}, true, "Request Error: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored keys and service switches outlive a launch, so each case gets a fresh fixture.
        // TearDown goes first because the framework has already called SetUp once; its own closing
        // TearDown then matches the last SetUp made here.
        TearDown();
        SetUp();
        Tests::LoopbackServer server;
        std::string path;
        // Registered by hand because the case picks the status and the request is inspected. Each
        // body goes out as application/json, even the HTML page, so the launcher has to judge it
        // by its content.
        server.Http().Get("/apps/tracking/",
                          [&, c](const httplib::Request& request, httplib::Response& response) {
                              // A missing parameter reads as an empty string, which the pattern
                              // below refuses because it wants at least one digit.
                              path = request.path + "?nocache=" + request.get_param_value("nocache");
                              response.status = c.status;
                              response.set_content(c.body, "application/json");
                          });
        WriteDeveloperInfo("127.0.0.1:" + std::to_string(server.Port()));

        ASSERT_TRUE(Launch(c.answer));
        EXPECT_EQ(server.Hits(), 1);
        EXPECT_THAT(path, ::testing::MatchesRegex("/apps/tracking/\\?nocache=[0-9]+"));
        EXPECT_EQ(_dialogShown, c.dialog);
        EXPECT_EQ(StoredKeys(), c.stored);
        EXPECT_EQ(_wrenLines, ToolLines(c.optIn));
        ExpectTracking(c.optIn);
        // A case without a problem text is checked the other way: no request error may have been
        // logged.
        if (*c.problem)
            EXPECT_THAT(_problems, ::testing::Contains(::testing::StartsWith(c.problem)));
        else
            EXPECT_THAT(_problems,
                        ::testing::Not(::testing::Contains(::testing::StartsWith("Request Error"))));
    }
}

TEST_F(LauncherTest, TheDialogShowsTheMessageWithTheDevelopersNameAndLinks) {
    for (auto language : {Engine::SystemLanguage::English, Engine::SystemLanguage::Japanese}) {
        SCOPED_TRACE(language == Engine::SystemLanguage::English ? "English" : "Japanese");
        TearDown();
        SetUp();
        // Has to follow SetUp, which sets the language back to English.
        Engine::Application::SetSystemLanguage(language);
        Tests::LoopbackServer server;
        server.Serve("/apps/tracking/", R"({"message": "%D_NAME% and %D_NAME% keep %P_LINK%"})");
        WriteDeveloperInfo("127.0.0.1:" + std::to_string(server.Port()));
        Engine::SceneManager::LoadScene("Launcher");
        ASSERT_TRUE(
            RunUntil([] { return Engine::ObjectQuery::FindObjectOfType<DefaultDialog>() != nullptr; }));
        // Gives the launcher a few frames in which it could wrongly go on, and the dialog time to
        // fill in its labels.
        Engine::Runtime::RunFrames(3);
        ASSERT_FALSE(NextSceneLoaded()); // the launcher waits for the answer
        // Nothing is stored while the question is open, not even the approval that a failed
        // request leaves behind.
        EXPECT_EQ(StoredKeys(), std::make_pair(-1, -1));

        auto* root = Engine::ObjectQuery::FindObjectOfType<DefaultDialog>()->GetSceneObject();
        auto label = [&](const char* path) {
            return root->FindChild(path)->GetComponent<Engine::UI::Text>()->GetText();
        };
        // Both occurrences of %D_NAME% are replaced, and %P_LINK% in the message becomes the bare
        // address, while the developer label below wraps the addresses in link tags.
        EXPECT_EQ(label("Card/Message"), "Loom Lab and Loom Lab keep https://loom.example/privacy");
        EXPECT_EQ(label("Card/Developer"),
                  "<line-height=110%><b>Loom "
                  "Lab</b><size=80%>\n<link=https://loom.example/terms><#0000FF><u>Terms of "
                  "Service</u></link>\n<link=https://loom.example/privacy><#0000FF><u>Privacy "
                  "Policy</u></link><#000>");
        const bool japanese = language == Engine::SystemLanguage::Japanese;
        EXPECT_EQ(label("Card/Agree/Label"), japanese ? "同意する" : "Agree");
        EXPECT_EQ(label("Card/Disagree/Label"), japanese ? "同意しない" : "Disagree");
        EXPECT_EQ(label("Card/Title"), japanese ? "プライバシーについて" : "Your privacy");

        root->FindChild("Card/Agree")->GetComponent<Engine::UI::Button>()->Click();
        ASSERT_TRUE(RunUntil(NextSceneLoaded));
        EXPECT_EQ(StoredKeys(), std::make_pair(1, 1));
    }
}

TEST_F(LauncherTest, AnEndpointThatNeverAnswersIsGivenUpAfterThreeSeconds) {
    // Takes the connection but sends no reply, so what ends the step is the launcher's own time
    // limit and not a refusal.
    Tests::BlackHoleServer server;
    // Leaves host and port: 7 characters of scheme go at the front and one slash at the end.
    WriteDeveloperInfo(server.BaseUrl().substr(7, server.BaseUrl().size() - 8));
    const auto start = std::chrono::steady_clock::now();
    // The limit is raised to 10 seconds because the default of 3 could run out just when the
    // launcher gives up.
    ASSERT_TRUE(Launch(Answer::Agree, 10.0));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 3.0);
    EXPECT_LT(waited, 8.0); // given up, not waited out
    // One connection in total, so the request was not tried again after it was given up.
    EXPECT_EQ(server.Accepted(), 1);
    EXPECT_EQ(StoredKeys(), std::make_pair(-1, 1));
    EXPECT_EQ(_wrenLines, ToolLines(true));
    EXPECT_THAT(_problems, ::testing::Contains(::testing::StartsWith("Request Error: ")));
    ExpectTracking(true);
}

TEST_F(LauncherTest, ADialogThatCannotBeBuiltEndsTheStepLikeAFailedRequest) {
    // Overwrites the scene from SetUp with one whose template does not exist. The endpoint does
    // send a message, so the step fails at building the dialog and not earlier.
    WriteLauncherScene("Consent/NoSuchDialog");
    Tests::LoopbackServer server;
    server.Serve("/apps/tracking/", R"({"message": "Please choose"})");
    WriteDeveloperInfo("127.0.0.1:" + std::to_string(server.Port()));
    ASSERT_TRUE(Launch());
    // The same pair as after a failed request: approved but not settled, so the question stays
    // open for the next start.
    EXPECT_EQ(StoredKeys(), std::make_pair(-1, 1));
    EXPECT_EQ(_wrenLines, ToolLines(true));
    EXPECT_THAT(_problems, ::testing::Contains(::testing::StartsWith("Consent dialog: no dialog template")));
}

TEST_F(LauncherTest, ASettledChoiceAsksNobody) {
    Tests::LoopbackServer server;
    server.Serve("/apps/tracking/", R"({"message": "Please choose"})");
    WriteDeveloperInfo("127.0.0.1:" + std::to_string(server.Port()));
    // Both calls are needed: the first marks the question as answered, the second makes the answer
    // a refusal. Agree is passed to Launch so that a dialog shown by mistake would be clicked and
    // noticed.
    Prefs::ActivateConsentDialogShown();
    Prefs::DisapproveTracking();
    ASSERT_TRUE(Launch(Answer::Agree));
    EXPECT_EQ(server.Hits(), 0);
    EXPECT_FALSE(_dialogShown);
    EXPECT_EQ(_wrenLines, ToolLines(false));
    ExpectTracking(false);
}

TEST_F(LauncherTest, AnOptOutDeepLinkSettlesTheChoiceBeforeTheConsentStep) {
    Tests::LoopbackServer server;
    server.Serve("/apps/tracking/", R"({"message": "Please choose"})");
    WriteDeveloperInfo("127.0.0.1:" + std::to_string(server.Port()));
    // Must be set before the launch and after SetUp, which clears the open URL.
    Consent::AndroidUrlParameterHandler::SetOpenUrl("inkguard://open?optout=1");
    ASSERT_TRUE(Launch(Answer::Agree));
    EXPECT_EQ(server.Hits(), 0);
    EXPECT_FALSE(_dialogShown);
    EXPECT_EQ(StoredKeys(), std::make_pair(1, 0));
    // The handler's two lines must come before the five opt-outs: the first shows the query part
    // of the URL, the second the refusal. The lists are compared whole, so an extra or swapped
    // line fails.
    std::vector<std::string> expected{"#WrenL: URLスキーム起動 : optout=1", "#WrenL: Optout"};
    for (const auto& line : ToolLines(false))
        expected.push_back(line);
    EXPECT_EQ(_wrenLines, expected);
    ExpectTracking(false);
    // The handler stays for the whole process.
    EXPECT_NE(Engine::ObjectQuery::FindObjectOfType<Consent::UrlParameterHandler>(), nullptr);
}

} // namespace
