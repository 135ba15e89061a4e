/*
 * Checks how a scene file's content is judged while the scene loads. Each test writes a small JSON
 * file through the fixture, starts the load by the scene's name and runs a frame, then looks at
 * the load's error or the captured log lines. Content of the wrong kind has to stop the load and
 * leave no scene, while an unknown key only warns. The last test puts the same demand on a
 * template parsed straight from text.
 */
#include "Engine/Content/Template.h"
#include "Engine/Probe.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
using SceneContentTest = Tests::EngineFixture;
} // namespace

// A scene's own keys go through the same reader as its objects: wrong kinds fail the load with the
// file and the JSON path, keys nothing reads warn.
TEST_F(SceneContentTest, WrongKindsFailTheLoadWithTheirPath) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"templates": [1], "objects": []})", "Scenes/Bad.json: /templates: expected an object"},
        {R"({"objects": {"name": "A"}})", "Scenes/Bad.json: /objects: expected a list"},
        {R"({"objects": [{"name": "A", "transform": [1, 2, 3]}]})",
         "Scenes/Bad.json: /objects/0/transform: expected an object"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": {"ref": "/A", "component": "Probe"}}]}]})",
         "Scenes/Bad.json: /objects/0/components/0/target/component: the field refers to an object"},
    };
    for (const auto& c : cases) {
        WriteContent("Scenes/Bad.json", c.json);
        Tests::LogCapture errors;
        auto load = SceneManager::LoadSceneAsync("Bad");
        // The load is asynchronous, and this one frame must be enough to finish it, failed or not.
        Runtime::RunFrame();
        ASSERT_TRUE(load->IsDone()) << c.json;
        // The message is searched rather than compared whole, so text around the file name and
        // path may vary.
        EXPECT_NE(load->Error().find(c.expected), std::string::npos) << c.json << "; got " << load->Error();
        EXPECT_EQ(SceneManager::SceneCount(), 0) << c.json;
    }
}

TEST_F(SceneContentTest, UnknownSceneKeysWarn) {
    // The misspelt "object" stands beside a proper "objects", so the load succeeds and the single
    // warning can only come from the extra key.
    WriteContent("Scenes/Typo.json", R"({"object": [], "objects": [{"name": "A"}]})");
    Tests::LogCapture warnings(LogType::Warning);
    auto load = SceneManager::LoadSceneAsync("Typo");
    Runtime::RunFrame();
    EXPECT_TRUE(load->Error().empty()) << load->Error();
    ASSERT_EQ(warnings.Lines().size(), 1u);
    EXPECT_NE(warnings.Lines()[0].find("Scenes/Typo.json: /object: unknown key"), std::string::npos);
}

TEST_F(SceneContentTest, TemplatesMustBeAnObjectOfTemplates) {
    Tests::LogCapture errors;
    // The second argument is the name that errors report; no file is written here.
    EXPECT_FALSE(Template::Parse(R"({"templates": ["Bomb"]})", "Listed.json"));
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_NE(errors.Lines()[0].find("Listed.json: /templates: expected an object"), std::string::npos);
}
