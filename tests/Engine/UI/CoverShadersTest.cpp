/*
 * Renders a full-screen image with the cover shaders into a framebuffer and reads back how dark
 * chosen pixels became. The material's _Threshold runs from 0, nothing covered, to 1, everything
 * covered. Drawing black over white makes the red channel alone a measure of the cover. A last
 * case checks that a material with a different shader leaves the image to its own colour.
 */
#include "Engine/UI/CoverShaders.h"

#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/Material.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/Image.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Engine;
using namespace Engine::UI;

namespace {
// A full-screen image drawn over an opaque white frame with a black cover material.
class CoverShadersTest : public Tests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        image = Element("Cover", {0, 0}, {750, 1334})->GetSceneObject()->AddComponent<Image>();
    }
    // Builds a new material for each call, so no threshold carries over from an earlier draw. The
    // material stays on the image afterwards, which lets a test draw again without calling this.
    Rendering::Framebuffer Draw(std::string_view shader, float threshold) {
        auto material = std::make_shared<Material>(Color::Black());
        material->SetShader(std::string(shader));
        material->SetFloat("_Threshold", threshold);
        image->SetSharedMaterial(material);
        Rendering::Framebuffer frame(Screen::Width(), Screen::Height());
        frame.Clear(Color::White());
        CanvasRenderer::DrawAll(frame);
        return frame;
    }
    // How dark a pixel came out: 0 untouched white, 255 fully covered.
    static int Cover(const Rendering::Framebuffer& frame, int x, int y) { return 255 - frame.At(x, y).r; }
    Image* image = nullptr;
};
} // namespace

TEST_F(CoverShadersTest, ThresholdRunsFromUncoveredToCovered) {
    struct Case {
        std::string_view shader;
        float threshold;
        int minCover, maxCover; // over the corners and the centre
    };
    // Half cover of 255 is 127.5, which 8-bit pixels cannot hold, so the Black case at 0.5 accepts
    // 126 to 129. Both ends must be exact, as a remaining tint would show on screen.
    const Case cases[] = {
        {CoverShaders::Black, 0.0f, 0, 0},     {CoverShaders::Black, 1.0f, 255, 255},
        {CoverShaders::Black, 0.5f, 126, 129}, {CoverShaders::Soft, 0.0f, 0, 0},
        {CoverShaders::Soft, 1.0f, 255, 255},
    };
    // The last valid pixel is 749, 1333; the corners are where a wipe that starts too late or ends
    // too early would show.
    const int points[5][2] = {{0, 0}, {749, 0}, {0, 1333}, {749, 1333}, {375, 667}};
    for (const Case& c : cases) {
        auto frame = Draw(c.shader, c.threshold);
        for (auto [x, y] : points) {
            EXPECT_GE(Cover(frame, x, y), c.minCover)
                << c.shader << " at " << c.threshold << ": " << x << "," << y;
            EXPECT_LE(Cover(frame, x, y), c.maxCover)
                << c.shader << " at " << c.threshold << ": " << x << "," << y;
        }
    }
}

TEST_F(CoverShadersTest, SoftWipesFromTheTopLeftWithASoftEdge) {
    auto frame = Draw(CoverShaders::Soft, 0.5f);
    EXPECT_EQ(Cover(frame, 0, 0), 255) << "the top-left corner is covered first";
    EXPECT_EQ(Cover(frame, 749, 1333), 0) << "the bottom-right corner last";
    // Along the diagonal the cover fades without a hard step.
    int previous = 255, partial = 0, biggestStep = 0;
    // Samples 101 points from corner to corner; integer division keeps them within 0 to 749 and 0
    // to 1333. Cover may not rise along the way, at least ten samples must be partly covered, and
    // no two neighbours may differ by 40 or more.
    for (int i = 0; i <= 100; ++i) {
        int c = Cover(frame, i * 749 / 100, i * 1333 / 100);
        EXPECT_LE(c, previous);
        biggestStep = std::max(biggestStep, previous - c);
        partial += c > 10 && c < 245;
        previous = c;
    }
    EXPECT_GE(partial, 10);
    EXPECT_LT(biggestStep, 40);
}

TEST_F(CoverShadersTest, AnImageWithAnotherMaterialDrawsAsItself) {
    // Called to attach the material; the frame it returns is cleared before it is used.
    auto frame = Draw("Line", 1.0f);
    image->SetColor(Color::Black());
    frame.Clear(Color::White());
    CanvasRenderer::DrawAll(frame);
    EXPECT_EQ(Cover(frame, 375, 667), 255) << "the plain black rectangle";
    // The material is still black with a threshold of 1, so an untouched frame shows that neither
    // of them counts here.
    image->SetColor(Color::Clear());
    frame.Clear(Color::White());
    CanvasRenderer::DrawAll(frame);
    EXPECT_EQ(Cover(frame, 375, 667), 0);
}
