/*
 * Shows the shipped consent dialog directly through its presenter, without a launcher scene, and
 * checks what clicks on its links and buttons lead to. ShowDialog leaves the pending answer in the
 * fixture and hands back the link label; ClickEverywhere then sweeps the label with clicks, so the
 * tests need not know where the text was laid out.
 */
#include "Consent/ConsentFixture.h"

#include "Consent/ConsentDialogPresenter.h"
#include "Consent/DefaultDialog.h"
#include "Consent/DialogLink.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Scene/ObjectQuery.h"
#include "Engine/Scene/SceneObject.h"
#include "LoomLib/Config/PrivacyTrackingDeveloperInfo.h"

#include <gmock/gmock.h>

namespace {

using Consent::DialogLink;
using LoomLib::Config::PrivacyTrackingDeveloperInfo;

class DialogLinkTest : public Tests::ConsentFixture {
protected:
    void SetUp() override {
        ConsentFixture::SetUp();
        WriteDeveloperInfo("consent.loom.example");
    }
    // The shipped dialog showing `developerText`; its link label.
    DialogLink* ShowDialog(const std::string& developerText) {
        // The presenter is a local and is gone when this returns, while the task lives on in
        // `_answer`. One frame runs before the label is looked up; the result is null if none
        // exists, so callers check it before clicking.
        Consent::ConsentDialogPresenter presenter(Engine::Resources::LoadTemplate("Consent/ConsentDialog"));
        _answer = presenter.ShowDialog("Choose", developerText);
        Engine::Runtime::RunFrame();
        return Engine::ObjectQuery::FindObjectOfType<DialogLink>();
    }
    // Clicks over the whole screen; every link opened, in the order first met.
    static std::vector<std::string> ClickEverywhere(DialogLink* link) {
        std::vector<std::string> opened;
        // A grid of 125 by 223 points, 6 units apart, so a link area at least 6 units wide and
        // high is sure to be hit.
        for (float y = 0; y < 1334; y += 6)
            for (float x = 0; x < 750; x += 6)
                if (link->OpenLinkAt({x, y}) && (opened.empty() || opened.back() != link->LastOpened()) &&
                    std::find(opened.begin(), opened.end(), link->LastOpened()) == opened.end())
                    opened.push_back(link->LastOpened());
        return opened;
    }
    Engine::Task<std::optional<bool>> _answer;
};

TEST_F(DialogLinkTest, AClickOnALinkOpensThatDocument) {
    auto info = Engine::Resources::Load<PrivacyTrackingDeveloperInfo>("Consent/DeveloperInfo");
    ASSERT_NE(info, nullptr);
    DialogLink* link = ShowDialog(info->Replace(PrivacyTrackingDeveloperInfo::DeveloperLinksFormat));
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->OpenLinkAt({2, 2})); // the dim backdrop, no link
    EXPECT_THAT(ClickEverywhere(link), ::testing::UnorderedElementsAre("https://loom.example/terms",
                                                                       "https://loom.example/privacy"));
    EXPECT_EQ(Engine::Application::LastOpenedURL(), link->LastOpened());
    // Opening a document is not an answer: the dialog goes on waiting.
    EXPECT_FALSE(_answer.IsDone());
}

TEST_F(DialogLinkTest, LinksThatAreNotTheDevelopersDocumentsStayShut) {
    DialogLink* link = ShowDialog(
        "<link=https://elsewhere.example/>Win a prize</link> <link=file:///etc/passwd>file</link>");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(ClickEverywhere(link).empty());
    // The logged refusal shows that a click did land on a link; the empty list alone could also
    // mean that the grid missed them.
    EXPECT_THAT(_problems, ::testing::Contains(::testing::HasSubstr("not one of the developer's documents")));
}

TEST_F(DialogLinkTest, TheAnswerComesFromTheButtons) {
    ShowDialog("");
    auto* dialog = Engine::ObjectQuery::FindObjectOfType<Consent::DefaultDialog>();
    ASSERT_NE(dialog, nullptr);
    // Ten frames without a click show that the dialog does not answer by itself.
    Engine::Runtime::RunFrames(10);
    EXPECT_FALSE(_answer.IsDone());
    dialog->OnDisagree();
    EXPECT_TRUE(RunUntil([&] { return _answer.IsDone(); }));
    // An empty optional would fail here too, so a refusal is told apart from no answer.
    EXPECT_EQ(_answer.Result(), std::optional<bool>(false));
}

} // namespace
