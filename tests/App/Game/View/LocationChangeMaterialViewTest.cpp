/*
 * Checks that a renderer's shared material is picked from a list by the current location modulo
 * the list's length. The choice is made when the object is built and again on each location change
 * the test makes.
 */
#include "App/Game/View/LocationChangeMaterialView.h"

#include "App/Game/PlayFixture.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

using App::Game::Const::kLocationType;

namespace {
class LocationChangeMaterialViewTest : public Tests::PlayFixture {};
} // namespace

TEST_F(LocationChangeMaterialViewTest, TheRendererTakesTheLocationsMaterial) {
    WriteContent("Materials/Blue.json", R"({"color": "#2040FF"})");
    WriteContent("Materials/Orange.json", R"({"color": "#FF8020"})");
    WriteContent("Sky.json", R"({"name": "Sky", "components": [
        {"type": "ShapeRenderer", "shape": "Box", "size": [1, 1]},
        {"type": "LocationChangeMaterialView", "_Renderer": ".",
         "_Materials": ["Materials/Blue", "Materials/Orange"]}]})");
    Engine::SceneObject* sky = Build("Sky");
    ASSERT_TRUE(sky);
    auto* renderer = sky->GetComponent<Engine::Renderer>();
    // Loads by path again, so the comparisons rely on a repeated load giving the same material.
    auto load = [](const char* path) { return Engine::Resources::Load<Engine::Material>(path); };
    // No location has been set yet, and the first entry is already on the renderer.
    EXPECT_EQ(renderer->SharedMaterial(), load("Materials/Blue"));
    Playing().SetLocation(kLocationType::Mountain);
    EXPECT_EQ(renderer->SharedMaterial(), load("Materials/Orange")) << "3 mod 2";
    // Going back shows that the choice follows the new value and does not just step through the
    // list.
    Playing().SetLocation(kLocationType::Sky);
    EXPECT_EQ(renderer->SharedMaterial(), load("Materials/Blue"));
}
