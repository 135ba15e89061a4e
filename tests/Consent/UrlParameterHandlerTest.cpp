/*
 * Drives the consent handler with open URLs and checks which choice ends up in the stored
 * preferences and in the log. The table sets a URL, has the launcher create or find the handler,
 * then compares both results; the parser is also called directly. The last test reaches the same
 * check by resuming the application after a scene change.
 */
#include "Consent/ConsentFixture.h"

#include "Consent/Launcher.h"
#include "Consent/UrlParameterHandler.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneManager.h"

#include <gmock/gmock.h>

namespace {

using Consent::UrlParameterHandler;

class UrlParameterHandlerTest : public Tests::ConsentFixture {};

struct DeepLinkCase {
    const char* url;
    // The second value is the inverse of the opt-out: optout=1 stores {1, 0}, while 0, yes and an
    // empty value store {1, 1}.
    std::pair<int, int> stored; // (settled, approved), -1 absent
    std::vector<std::string> lines;
};

TEST_F(UrlParameterHandlerTest, TheOptoutParameterSettlesTheChoice) {
    const std::string opened = "#WrenL: URLスキーム起動 : ";
    const DeepLinkCase cases[] = {
        {"inkguard://open?optout=1", {1, 0}, {opened + "optout=1", "#WrenL: Optout"}},
        {"inkguard://open?optout=0", {1, 1}, {opened + "optout=0", "#WrenL: Optin"}},
        {"inkguard://open?optout=yes", {1, 1}, {opened + "optout=yes", "#WrenL: Optin"}},
        {"inkguard://open?optout=", {1, 1}, {opened + "optout=", "#WrenL: Optin"}},
        {"inkguard://open?a=b&optout=1&optout=0",
         {1, 1},
         {opened + "a=b&optout=1&optout=0", "#WrenL: Optin"}},
        {"inkguard://open?optout=0&optout=1#top", {1, 0}, {opened + "optout=0&optout=1", "#WrenL: Optout"}},
        {"inkguard://open?optout", {-1, -1}, {opened + "optout"}},
        {"inkguard://open?a=1&b", {-1, -1}, {opened + "a=1&b"}},
        {"inkguard://open?optout=1=2", {-1, -1}, {opened + "optout=1=2"}},
        {"inkguard://open?", {-1, -1}, {}},
        {"inkguard://open?%20", {-1, -1}, {opened + "%20"}},
        {"inkguard://open", {-1, -1}, {}},
        {"", {-1, -1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The same handler serves every row, so stored keys and captured lines are wiped first;
        // otherwise a row expecting {-1, -1} would see the choice of an earlier one.
        Engine::PlayerPrefs::DeleteAll();
        _wrenLines.clear();
        Consent::AndroidUrlParameterHandler::SetOpenUrl(c.url);
        Consent::Launcher::InstantiateUrlParameterHandler();
        EXPECT_EQ(StoredKeys(), c.stored);
        EXPECT_EQ(_wrenLines, c.lines);
    }
    // One handler for the process, however often the launcher asks for it.
    EXPECT_EQ(Engine::ObjectQuery::FindObjectsOfType<UrlParameterHandler>(true).size(), 1u);
}

TEST_F(UrlParameterHandlerTest, PiecesAreNameValuePairsAndLaterNamesWin) {
    using Pairs = std::map<std::string, std::string, std::less<>>;
    EXPECT_EQ(UrlParameterHandler::ParseParameters("a=1&b"), (Pairs{{"a", "1"}}));
    // The last a wins, the empty piece between the ampersands is dropped, =x is kept under an
    // empty name, and c=3=4 is dropped for its second equals sign.
    EXPECT_EQ(UrlParameterHandler::ParseParameters("a=1&a=2&&=x&c=3=4"), (Pairs{{"a", "2"}, {"", "x"}}));
    EXPECT_EQ(UrlParameterHandler::ParseParameters(""), Pairs{});
}

TEST_F(UrlParameterHandlerTest, ComingBackFromTheBackgroundChecksAgainAndTheHandlerOutlivesScenes) {
    Consent::Launcher::InstantiateUrlParameterHandler();
    EXPECT_EQ(StoredKeys(), std::make_pair(-1, -1));

    Engine::SceneManager::LoadScene("Next");
    Engine::Runtime::RunFrames(2);
    Consent::AndroidUrlParameterHandler::SetOpenUrl("inkguard://open?optout=1");
    // Going into the background must not read the new URL; only the resume below does.
    Engine::Application::SendApplicationPause(true);
    EXPECT_EQ(StoredKeys(), std::make_pair(-1, -1));
    Engine::Application::SendApplicationPause(false);
    EXPECT_EQ(StoredKeys(), std::make_pair(1, 0));
}

} // namespace
