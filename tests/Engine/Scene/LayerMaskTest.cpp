/*
 * Writes project settings to disk and checks the layer and tag names read back from them,
 * including odd, surplus and malformed entries.
 */
#include "Engine/Scene/LayerMask.h"

#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
class LayerMaskTest : public Tests::EngineFixture {};
} // namespace

TEST_F(LayerMaskTest, SettingsNameLayersAndTagsAndOddEntriesAreSkipped) {
    // A layer's number is its position in the array, so the entries 7 and null still use up 1 and
    // 3. The loop then gives each "L" name its own index, up to 39, past the limit of 32.
    std::string layers = R"(["Default", 7, "Water", null)";
    for (int i = 4; i < 40; ++i)
        layers += ", \"L" + std::to_string(i) + "\"";
    WriteContent("ProjectSettings.json",
                 R"({"layers": )" + layers + R"(], "tags": ["Coin", 3, "Trap"], "tags": ["Gem"]})");
    LayerMask::Reload();
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 2);
    EXPECT_EQ(LayerMask::LayerToName(1), "") << "a number names no layer";
    EXPECT_EQ(LayerMask::NameToLayer("L31"), 31);
    EXPECT_EQ(LayerMask::NameToLayer("L32"), -1) << "only 32 layers";
    // Layers 0 and 2 set bits 0 and 2.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Water"}), 0b101u);
    EXPECT_TRUE(LayerMask::IsTag("Gem")) << "the last of a repeated key wins";
    EXPECT_FALSE(LayerMask::IsTag("Coin"));
    EXPECT_TRUE(LayerMask::IsTag("MainCamera"));

    for (const char* broken : {"[1, 2]", R"({"layers": )"}) {
        WriteContent("ProjectSettings.json", broken);
        LayerMask::Reload();
        // Capturing starts after Reload, yet the error is caught: the file is read at the first
        // look-up. The second look-up must not report it again.
        Tests::LogCapture errors;
        EXPECT_EQ(LayerMask::NameToLayer("Water"), -1) << broken;
        EXPECT_EQ(LayerMask::NameToLayer("Default"), 0) << broken;
        ASSERT_EQ(errors.Lines().size(), 1u) << broken;
        EXPECT_NE(errors.Lines()[0].find("ProjectSettings.json"), std::string::npos) << errors.Lines()[0];
    }
    LayerMask::Reload(); // later tests read their own settings
}
