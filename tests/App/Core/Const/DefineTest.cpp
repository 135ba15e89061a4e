/*
 * Checks the key name of each listed skin body, and the answer to a value outside the list.
 */
#include "App/Core/Const/Define.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using App::Core::Const::Define;

TEST(DefineTest, SkinBodyKeyNamesAreTheLowerCasedMemberNames) {
    const struct {
        Define::kSkinBody body;
        const char* key;
    } cases[] = {{Define::kSkinBody::None, "none"},         {Define::kSkinBody::Player, "player"},
                 {Define::kSkinBody::Handle, "handle"},     {Define::kSkinBody::Line, "line"},
                 {Define::kSkinBody::Particle, "particle"}, {Define::kSkinBody::Flag, "flag"},
                 {Define::kSkinBody::END, "__end__"}};
    for (auto c : cases)
        EXPECT_EQ(Define::SkinBodyKeyName(c.body), c.key) << static_cast<int>(c.body);

    // Created after the table has run, so the single line counted below belongs to the unknown
    // value, which also yields an empty name.
    Tests::LogCapture errors;
    EXPECT_EQ(Define::SkinBodyKeyName(static_cast<Define::kSkinBody>(6)), "");
    EXPECT_EQ(errors.Lines().size(), 1u);
}
