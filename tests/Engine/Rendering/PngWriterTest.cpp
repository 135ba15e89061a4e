/*
 * Writes a framebuffer to a PNG and reads it back with stb_image, then checks that failed writes
 * return false and log a reason. The frame's odd, unequal sides make a mix-up of rows and columns
 * visible.
 */
#include "Engine/Rendering/PngWriter.h"
#include "Engine/Core/Debug.h"
#include "Engine/Rendering/Framebuffer.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Rendering;

TEST(PngWriter, WritesAFileThatReadsBack) {
    Framebuffer frame(37, 21);
    frame.Clear(Color(0.2f, 0.4f, 0.6f, 1.0f));
    frame.Set(36, 20, {250, 10, 20, 128});
    const std::string path = (std::filesystem::temp_directory_path() / "inkguard_png_test.png").string();
    ASSERT_TRUE(PngWriter::Write(path, frame));
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &channels));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 21);
    EXPECT_EQ(channels, 4);
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_TRUE(pixels);
    // The red channel 0.2 * 255 = 51 also shows that the first pixel kept the clear colour.
    EXPECT_EQ(pixels[0], 51);
    // Row 20, column 36 is pixel 20 * 37 + 36 = 776, four bytes each.
    const unsigned char* last = pixels + (20 * 37 + 36) * 4;
    EXPECT_EQ(std::vector<int>(last, last + 4), (std::vector<int>{250, 10, 20, 128}));
    stbi_image_free(pixels);
    std::filesystem::remove(path);
}

TEST(PngWriter, FailsWithAMessage) {
    std::vector<std::string> lines;
    auto previous = Debug::SetSink([&](LogType, std::string_view line) { lines.emplace_back(line); });
    Framebuffer frame(4, 4);
    EXPECT_FALSE(PngWriter::Write("/nonexistent-dir/inkguard/x.png", frame));
    EXPECT_FALSE(PngWriter::Write("/tmp/inkguard-empty.png", Framebuffer()));
    // Restored before the assertion that can leave the test early, because the sink refers to the
    // local list.
    Debug::SetSink(previous);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("/nonexistent-dir/inkguard/x.png"), std::string::npos);
    EXPECT_NE(lines[1].find("empty"), std::string::npos);
}
