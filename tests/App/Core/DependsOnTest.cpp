/*
 * Checks that a component can reach components on another object, named in the content by its _Obj
 * field. The template points the parent at its child, and Get is tried for a type the child has,
 * one it lacks, and after the child is destroyed.
 */
#include "App/Core/DependsOn.h"

#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Probe.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class DependsOnTest : public Tests::EngineFixture {};
} // namespace

TEST_F(DependsOnTest, GetsTheComponentOnTheObjectSetInContent) {
    WriteContent("Thing.json", R"({"name": "Thing", "components": [{"type": "DependsOn", "_Obj": "Other"}],
        "children": [{"name": "Other", "components": [{"type": "Probe", "label": "other"}]}]})");
    SceneObject* thing = Instantiate(Resources::LoadTemplate("Thing"));
    ASSERT_TRUE(thing);
    auto* depends = thing->GetComponent<App::Core::DependsOn>();
    ASSERT_TRUE(depends);
    ASSERT_TRUE(depends->Get<Tests::Probe>());
    EXPECT_EQ(depends->Get<Tests::Probe>()->label, "other");
    // The parent has a DependsOn itself, but Get searches only the object it points to.
    EXPECT_EQ(depends->Get<App::Core::DependsOn>(), nullptr);

    Object::Destroy(thing->FindChild("Other"));
    Runtime::RunFrame();
    EXPECT_EQ(depends->Get<Tests::Probe>(), nullptr) << "a destroyed object gives nothing";
}
