/*
 * Checks that a view shows one object from its list, picked by the current location modulo the
 * list's length, and hides the other. The pick is made on building and again when the location
 * changes. A view without a list must leave its children alone.
 */
#include "App/Game/View/LocationView.h"

#include "App/Game/PlayFixture.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

using App::Game::Const::kLocationType;

namespace {
class LocationViewTest : public Tests::PlayFixture {};
} // namespace

TEST_F(LocationViewTest, ShowsTheObjectOfTheLocationModuloTheList) {
    // Set before building, so the first pick must come from the stored location. The JSON has Day
    // on and Night off, the reverse of what is expected, so both must be switched.
    Playing().SetLocation(kLocationType::Mountain);
    WriteContent("Scenery.json", R"({"name": "Scenery",
        "components": [{"type": "LocationView", "_objects": ["Day", "Night"]}],
        "children": [{"name": "Day"}, {"name": "Night", "active": false}]})");
    Engine::SceneObject* scenery = Build("Scenery");
    ASSERT_TRUE(scenery);
    Engine::SceneObject* day = scenery->FindChild("Day");
    Engine::SceneObject* night = scenery->FindChild("Night");
    EXPECT_FALSE(day->ActiveSelf());
    EXPECT_TRUE(night->ActiveSelf()) << "Mountain (3) picks index 1 of two";

    Playing().SetLocation(kLocationType::Sky);
    EXPECT_TRUE(day->ActiveSelf());
    EXPECT_FALSE(night->ActiveSelf());
}

TEST_F(LocationViewTest, AnEmptyListDoesNothing) {
    WriteContent("Bare.json", R"({"name": "Bare", "components": [{"type": "LocationView"}],
        "children": [{"name": "Kept"}]})");
    Engine::SceneObject* bare = Build("Bare");
    ASSERT_TRUE(bare);
    // A modulo by an empty list's length would divide by zero, so the change must be ignored
    // before that step.
    Playing().SetLocation(kLocationType::Orange);
    EXPECT_TRUE(bare->FindChild("Kept")->ActiveSelf());
}
