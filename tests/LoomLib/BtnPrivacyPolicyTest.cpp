/*
 * Builds a button from a template, clicks it and checks which address the application was asked to
 * open. The developer info is written as content before the template is instantiated, because the
 * component refers to it by path, and the expected address is the privacy one, not the terms one
 * beside it.
 */
#include "LoomLib/BtnPrivacyPolicy.h"

#include "Engine/Content/Template.h"
#include "Engine/Device/Application.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Support/EngineFixture.h"

namespace {

class BtnPrivacyPolicyTest : public Tests::EngineFixture {};

TEST_F(BtnPrivacyPolicyTest, AClickOpensThePrivacyPolicy) {
    WriteContent("Consent/DeveloperInfo.json", R"({"_name": "Loom", "_domain": "x.example",
        "_privacyPolicyUrl": "https://loom.example/privacy", "_termsOfServiceUrl": "https://loom.example/terms"})");
    auto* button = Engine::Instantiate(Engine::Template::Parse(
        R"({"name": "Policy", "components": [{"type": "Button"}, {"type": "BtnPrivacyPolicy", "_developerInfo": "Consent/DeveloperInfo"}]})",
        "Policy"));
    ASSERT_NE(button, nullptr);
    Engine::Runtime::RunFrame();
    button->GetComponent<Engine::UI::Button>()->Click();
    EXPECT_EQ(Engine::Application::LastOpenedURL(), "https://loom.example/privacy");
}

} // namespace
