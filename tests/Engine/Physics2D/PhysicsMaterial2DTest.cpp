/*
 * Checks that a physics material reaches a falling ball from JSON content, and that malformed
 * material files load as null with a logged reason. The first test writes a material and a
 * template naming it, drops the ball on a static box and compares velocities captured in a contact
 * callback. The second rewrites one file with bad contents and reads the first captured log line
 * each time.
 */
#include "Engine/Physics2D/PhysicsMaterial2D.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "PhysicsScene.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;
using Tests::ContactRecorder;
using Tests::MakeStaticBox;

// Lets the template below name the recorder by its type string, as it does the engine's own
// components.
INKGUARD_REGISTER_COMPONENT(Tests::ContactRecorder);

namespace {
class PhysicsMaterial2DTest : public Tests::EngineFixture {};
} // namespace

TEST_F(PhysicsMaterial2DTest, TemplatesNameMaterialsAndBodiesBounceByThem) {
    WriteContent("Physics/Rubber.json", R"({"friction": 0.4, "bounciness": 0.6})");
    WriteContent("Toys/Ball.json", R"({"name": "Ball", "transform": {"position": [0, 4]},
        "components": [{"type": "Rigidbody2D", "bodyType": "Dynamic", "angularDrag": 0.5, "gravityScale": 1},
                       {"type": "CircleCollider2D", "radius": 0.5, "sharedMaterial": "Physics/Rubber"},
                       {"type": "ContactRecorder"}]})");
    auto rubber = Resources::Load<PhysicsMaterial2D>("Physics/Rubber");
    ASSERT_TRUE(rubber);
    EXPECT_FLOAT_EQ(rubber->Bounciness(), 0.6f);

    MakeStaticBox("Ground", {0, 0}, {20, 1});
    SceneObject* ball = Instantiate(Resources::LoadTemplate("Toys/Ball"));
    ASSERT_TRUE(ball);
    auto* body = ball->GetComponent<Rigidbody2D>();
    // Compares pointers: the template's collider must hold the very object loaded above, not an
    // equal copy.
    EXPECT_EQ(ball->GetComponent<CircleCollider2D>()->SharedMaterial(), rubber);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 0.5f);

    auto* log = ball->GetComponent<ContactRecorder>();
    float landing = 0, after = 0;
    // The velocity read here is already the rebound, since the callback runs after the step has
    // resolved the landing. A later landing overwrites both values.
    log->onEnter = [&](const Collision2D& c) {
        landing = c.relativeVelocity.y;
        after = body->Velocity().y;
    };
    Runtime::RunSeconds(1.5f);
    ASSERT_GT(landing, 5.0f);
    // For a landing at 7 this accepts a rebound of 4.2, give or take 0.7.
    EXPECT_NEAR(after, 0.6f * landing, 0.1f * landing) << "bounces back at 0.6 of the landing speed";

    // A dead material, swapped in on the body at run time, stops the bouncing.
    ball->GetComponent<CircleCollider2D>()->SetSharedMaterial(nullptr);
    // The collider's own material was cleared first, so that the body's applies. Without a second
    // landing `after` would keep the old rebound, so the zero check also proves that the callback
    // ran again.
    body->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>(0.4f, 0.0f));
    ball->GetTransform()->SetPosition({0, 4});
    body->SetVelocity({0, 0});
    Runtime::RunSeconds(1.5f);
    EXPECT_NEAR(after, 0.0f, 0.05f);
    // Ground top 0.5 plus radius 0.5.
    EXPECT_NEAR(ball->GetTransform()->Position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsMaterial2DTest, BadFilesNameTheFileAndLoadNothing) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // 1e39 is beyond float's maximum of about 3.4e38; for bounciness the 0 to 1 check is what gets
    // reported.
    const Case cases[] = {
        {"[1]", "Physics/Bad.json: a physics material must be a JSON object"},
        {R"({"friction": "high"})", "Physics/Bad.json: /friction: expected a number"},
        {R"({"bounciness": 1.5})", "Physics/Bad.json: /bounciness: must be between 0 and 1"},
        {R"({"friction": -1})", "Physics/Bad.json: /friction: must be 0 or more"},
        {R"({"friction": 1e39})", "Physics/Bad.json: /friction: expected a finite number within float range"},
        {R"({"bounciness": 1e39})", "Physics/Bad.json: /bounciness: must be between 0 and 1"},
        {R"({"friction": 0.5, "bounciness": [1]})", "Physics/Bad.json: /bounciness: expected a number"},
    };
    for (const Case& c : cases) {
        // Each case reuses one resource name, so a cached result must not stand in for the new
        // text.
        Resources::ClearCache();
        WriteContent("Physics/Bad.json", c.text);
        Tests::LogCapture errors;
        EXPECT_EQ(Resources::Load<PhysicsMaterial2D>("Physics/Bad"), nullptr) << c.text;
        ASSERT_FALSE(errors.Lines().empty()) << c.text;
        EXPECT_NE(errors.Lines()[0].find(c.expected), std::string::npos) << errors.Lines()[0];
    }
    Tests::LogCapture errors;
    EXPECT_EQ(Resources::Load<PhysicsMaterial2D>("Physics/Missing"), nullptr);
    ASSERT_FALSE(errors.Lines().empty());
    EXPECT_NE(errors.Lines()[0].find("Physics/Missing"), std::string::npos);
}
