/*
 * Swaps the materials of a small object tree for a charred one and checks which renderers changed.
 * One Execute call on the root reaches the root's own renderer and its active children, fills
 * every material slot, and passes over objects whose names are on the ignore list as well as
 * inactive ones.
 */
#include "LoomLib/Charred.h"

#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
class CharredTest : public Tests::EngineFixture {};
} // namespace

TEST_F(CharredTest, EveryMaterialSlotTurnsCharredExceptOnIgnoredObjects) {
    WriteContent("Materials/Skin.json", R"({"color": "#FFD0B0"})");
    WriteContent("Materials/Soot.json", R"({"color": "#202020"})");
    WriteContent("Boy.json", R"({"name": "Boy",
        "components": [{"type": "ShapeRenderer", "materials": ["Materials/Skin", "Materials/Skin"]},
                       {"type": "Charred", "_IgnoreRendererNames": ["Eyes"], "_CharredMaterial": "Materials/Soot"}],
        "children": [{"name": "Arm", "components": [{"type": "ShapeRenderer", "material": "Materials/Skin"}]},
                     {"name": "Eyes", "components": [{"type": "ShapeRenderer", "material": "Materials/Skin"}]},
                     {"name": "Hidden", "active": false,
                      "components": [{"type": "ShapeRenderer", "material": "Materials/Skin"}]}]})");
    Engine::SceneObject* boy = Engine::Instantiate(Engine::Resources::LoadTemplate("Boy"));
    ASSERT_TRUE(boy);
    boy->GetComponent<LoomLib::Charred>()->Execute();

    // Materials are compared by pointer, which works because loading the same path again gives the
    // very object the renderers hold.
    auto soot = Engine::Resources::Load<Engine::Material>("Materials/Soot");
    auto skin = Engine::Resources::Load<Engine::Material>("Materials/Skin");
    auto materials = [&](const char* path) {
        // An empty path stands for the root itself, which is not its own child.
        Engine::SceneObject* o = *path ? boy->FindChild(path) : boy;
        return o->GetComponent<Engine::Renderer>()->Materials();
    };
    using Slots = std::vector<std::shared_ptr<Engine::Material>>;
    // The root has two slots and both must change; replacing just the first would leave {soot,
    // skin}.
    EXPECT_EQ(materials(""), (Slots{soot, soot}));
    EXPECT_EQ(materials("Arm"), (Slots{soot}));
    EXPECT_EQ(materials("Eyes"), (Slots{skin}));
    EXPECT_EQ(materials("Hidden"), (Slots{skin})) << "inactive parts are left alone";
}
