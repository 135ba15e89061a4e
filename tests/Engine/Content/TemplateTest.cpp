/*
 * Checks that JSON templates turn into scene objects with the right fields, references and
 * placement, and that bad ones leave nothing behind. The fixture writes one sample trap; the tests
 * load it or their own files through Resources, instantiate the result and inspect the objects,
 * the captured log and the journal in which Probe components record their callbacks. The journal
 * is shared by all probes, so it is emptied before each test.
 */
#include "Engine/Content/Template.h"
#include "Engine/Content/Resources.h"
#include "Engine/Probe.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;
using Tests::Probe;

namespace {
class TemplateTest : public Tests::EngineFixture {
protected:
    // The base set-up runs first, before any content is written. The sample covers the forms a
    // reference can take: a plain path, an object with "ref" and "component", and a list in which
    // "." means the object itself.
    void SetUp() override {
        EngineFixture::SetUp();
        Probe::Journal().clear();
        WriteContent("Traps/Bomb.json", R"({
            "name": "Bomb", "tag": "Trap",
            "transform": {"position": [1.5, 4, 0], "rotationZ": 90},
            "components": [{"type": "Probe", "label": "bomb", "number": 3, "target": "Body",
                            "peer": {"ref": "Body", "component": "Probe"}, "points": ["Body", "."]}],
            "children": [{"name": "Body", "components": [{"type": "Probe", "label": "body"}]}]})");
    }
};
} // namespace

TEST_F(TemplateTest, BuildsFieldsReferencesAndAwakensAfterwards) {
    // Templates are named without the .json ending under which they were written.
    auto bomb = Resources::LoadTemplate("Traps/Bomb");
    ASSERT_TRUE(bomb);
    SceneObject* o = Instantiate(bomb);
    ASSERT_TRUE(o);
    auto* probe = o->GetComponent<Probe>();
    EXPECT_EQ(probe->number, 3);
    EXPECT_EQ(o->Tag(), "Trap");
    EXPECT_NEAR(o->GetTransform()->LocalEulerAngles().z, 90.0f, 1e-3f);
    // The same path "Body" yields what the field asks for: the child object for target, and the
    // child's Probe for peer.
    EXPECT_EQ(probe->target.Get(), o->FindChild("Body"));
    EXPECT_EQ(probe->peer->label, "body");
    ASSERT_EQ(probe->points.size(), 2u);
    // "." resolves to the object that owns the component, here seen through its transform because
    // points holds transforms.
    EXPECT_EQ(probe->points[1].Get(), o->GetTransform());
    // Every object exists with its fields before the first Awake runs.
    EXPECT_EQ(Probe::Journal(),
              (std::vector<std::string>{"bomb:Awake", "bomb:OnEnable", "body:Awake", "body:OnEnable"}));
}

TEST_F(TemplateTest, NestedTemplatesTakePlacementAndOverrides) {
    // Override keys name a component, with a path before the colon when it sits on a child:
    // "Probe" is the one on the bomb itself, "Body:Probe" the one on its child. The bomb's own
    // number 3 thus becomes 7.
    WriteContent("Stage/Stage1.json", R"({"name": "Stage1", "children": [
        {"template": "Traps/Bomb", "name": "Bomb2", "transform": {"position": [-2, 1]},
         "fields": {"Probe": {"number": 7}, "Body:Probe": {"label": "body2"}}}]})");
    SceneObject* stage = Instantiate(Resources::LoadTemplate("Stage/Stage1"));
    ASSERT_TRUE(stage);
    SceneObject* bomb = stage->FindChild("Bomb2");
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->GetComponent<Probe>()->number, 7);
    // The peer is reached through the reference and shows the overridden label, so the reference
    // and the override met on the same child.
    EXPECT_EQ(bomb->GetComponent<Probe>()->peer->label, "body2")
        << "inner references resolve in the inner template";
    EXPECT_NEAR(bomb->GetTransform()->Position().x, -2.0f, 1e-5f);
}

TEST_F(TemplateTest, ErrorsNameTheFileAndThePathAndLeaveNothingBehind) {
    // Each row pairs a broken template with text that must occur in some logged line. The row
    // whose child names "Bad" includes itself, so only a limit on nesting can end its build. Two
    // rows break before building starts: one is a list at the top, the other is cut off.
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "Nope"}]})",
         "Bad.json: /components/0/type: unknown component type \"Nope\""},
        {R"({"components": [{"type": "Probe", "number": "three"}]})",
         "Bad.json: /components/0/number: expected a 32-bit integer"},
        {R"({"components": [{"type": "Probe", "target": "Missing/Child"}]})",
         "Bad.json: /components/0/target: no object at \"Missing/Child\""},
        {R"({"children": [{"name": "C", "components": [{"type": "Probe", "peer": "."}]}, {"name": "D"}],
             "components": [{"type": "Probe", "peer": "D"}]})",
         "Bad.json: /components/0/peer: \"D\" has no component"},
        {R"({"children": [{"template": "Nowhere/Thing"}]})",
         "Bad.json: /children/0/template: template \"Nowhere/Thing\" not found"},
        {R"({"children": [{"template": "Bad"}]})", "templates nest too deeply"},
        {R"({"layer": "NoSuchLayer"})", "Bad.json: /layer: unknown layer"},
        // Content of the wrong kind is refused, not skipped.
        {R"({"transform": [1, 2, 3]})", "Bad.json: /transform: expected an object"},
        {R"({"children": [{"template": "Traps/Bomb", "transform": [1, 2]}]})",
         "Bad.json: /children/0/transform: expected an object"},
        {R"({"children": [{"template": "Traps/Bomb", "children": {"name": "C"}}]})",
         "Bad.json: /children/0/children: expected a list"},
        {R"({"children": [{"name": "Body", "components": [{"type": "Probe"}]}],
             "components": [{"type": "Probe", "target": {"ref": "Body", "component": "Probe"}}]})",
         "Bad.json: /components/0/target/component: the field refers to an object"},
        {R"({"children": [{"name": "Body", "components": [{"type": "Probe"}]}],
             "components": [{"type": "Probe", "peer": {"ref": "Body", "componnet": "Probe"}}]})",
         "Bad.json: /components/0/peer/componnet: unknown key in a reference"},
        {R"({"components": [{"type": "Probe", "peer": {"component": "Probe"}}]})",
         "Bad.json: /components/0/peer/ref: expected the path of the referenced object"},
        {R"([1, 2])", "a template must be a JSON object"},
        {R"({"name": )", "not valid JSON"},
    };
    for (const auto& c : cases) {
        // Every round rewrites the same file, so the cache is emptied first; a template kept from
        // the round before would hide the new content.
        Resources::ClearCache();
        WriteContent("Bad.json", c.json);
        Tests::LogCapture errors;
        // The count is taken before the attempt, so a half-built object left in the scene would
        // show as a difference afterwards.
        int roots = SceneManager::GetActiveScene().RootCount();
        SceneObject* o = Instantiate(Resources::LoadTemplate("Bad"));
        EXPECT_EQ(o, nullptr) << c.json;
        EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), roots) << c.json;
        bool found = false;
        // All lines are searched because a failure may log more than one.
        for (auto& line : errors.Lines())
            found = found || line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected \"" << c.expected << "\" for " << c.json << "; got "
                           << (errors.Lines().empty() ? "nothing" : errors.Lines().front());
    }
    // Checked once after the loop, this covers every case, since nothing clears the journal
    // between rounds.
    EXPECT_TRUE(Probe::Journal().empty()) << "a failed build runs no callbacks";
}

TEST_F(TemplateTest, UnknownFieldsWarnButBuild) {
    WriteContent("Typo.json", R"({"components": [{"type": "Probe", "numbr": 3}]})");
    Tests::LogCapture warnings(LogType::Warning);
    EXPECT_TRUE(Instantiate(Resources::LoadTemplate("Typo")));
    // The warning stands for the misspelt key alone; the object is still built without that value.
    ASSERT_EQ(warnings.Lines().size(), 1u);
    EXPECT_NE(warnings.Lines()[0].find("Typo.json: /components/0/numbr: unknown field"), std::string::npos);
}

TEST_F(TemplateTest, KeysNoBuilderReadsWarnOnPlainAndNestedObjects) {
    WriteContent("Typo.json", R"({"nmae": "A", "children": [{"template": "Traps/Bomb", "components": []}]})");
    Tests::LogCapture warnings(LogType::Warning);
    EXPECT_TRUE(Instantiate(Resources::LoadTemplate("Typo")));
    // The order is fixed as well: the nested object's warning comes before that of the root's own
    // key, although "nmae" stands first in the file.
    ASSERT_EQ(warnings.Lines().size(), 2u);
    EXPECT_NE(warnings.Lines()[0].find("Typo.json: /children/0/components: unknown key"), std::string::npos)
        << "a nested template takes no components of its own";
    EXPECT_NE(warnings.Lines()[1].find("Typo.json: /nmae: unknown key"), std::string::npos);
}

TEST_F(TemplateTest, ContentPathsCannotLeaveTheContentDirectory) {
    EXPECT_FALSE(Resources::LoadText("../etc/passwd"));
    EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
    // An ordinary path still loads, so the two refusals above are not just a loader that finds
    // nothing.
    EXPECT_TRUE(Resources::LoadText("Traps/Bomb"));
}
