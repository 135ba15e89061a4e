/*
 * Checks quaternion rotation, the conversion to Euler angles and back, and the parsing of HTML
 * colour strings.
 */
#include "Engine/Math/Color.h"
#include "Engine/Math/Quaternion.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Math, QuaternionRotatesAroundZ) {
    Quaternion q = Quaternion::Euler(0, 0, 90);
    Vector3 v = q * Vector3::Right();
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);
    EXPECT_NEAR(v.y, 1.0f, 1e-5f);
    EXPECT_NEAR(q.EulerAngles().z, 90.0f, 1e-3f);
}

TEST(Math, EulerRoundTrip) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 0, 350}, {45, 0, 0}, {0, 270, 0}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        // Compares rotations, not angles, since different triples can describe the same turn: 350
        // about z is also -10.
        EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(e)) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Math, ParseHtmlColour) {
    auto c = Color::ParseHtml("#FF49D2");
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->r, 1.0f, 1e-6f);
    EXPECT_NEAR(c->g, 73 / 255.0f, 1e-6f);
    EXPECT_NEAR(c->b, 210 / 255.0f, 1e-6f);
    EXPECT_EQ(c->a, 1.0f);
    // With eight digits the last pair is the alpha: hex 80 is 128, about 0.502 of 255.
    EXPECT_NEAR(Color::ParseHtml("#0000ff80")->a, 128 / 255.0f, 1e-6f);
    EXPECT_FALSE(Color::ParseHtml("#12345"));
    EXPECT_FALSE(Color::ParseHtml("#GG0000"));
}
