/*
 * Checks Image by drawing it into memory and reading pixels back. SetUp builds one circular image;
 * a test then changes its settings, calls Draw for a new frame, and judges that frame by counting
 * pixels with Covered or probing single points with Lit. The fill test compares the counts with
 * plain geometry, while the sprite test loads a JSON sprite through Resources and then hands
 * malformed JSON to Sprite::Parse. Setters have to run before Draw, since the frame it returns is
 * a snapshot.
 */
#include "Engine/UI/Image.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/Sprite.h"
#include "Support/LogCapture.h"
#include "Support/UiFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;

namespace {
// A white 200 x 200 circle at the screen centre, drawn onto a transparent frame.
class ImageTest : public Tests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        image = Element("Dial", {0, 0}, {200, 200})->GetSceneObject()->AddComponent<Image>();
        image->SetShape(Image::Shape::Circle);
    }
    // The frame is as large as the current screen, so Lit can use screen positions as pixel
    // indices.
    Rendering::Framebuffer Draw() {
        Rendering::Framebuffer frame(Screen::Width(), Screen::Height());
        CanvasRenderer::DrawAll(frame);
        return frame;
    }
    // A pixel counts from alpha 128 up, about half covered, so partly covered rim pixels roughly
    // balance out and the count approximates the area.
    static int Covered(const Rendering::Framebuffer& frame) {
        int n = 0;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                n += frame.At(x, y).a >= 128;
        return n;
    }
    // A point of the image's local space (y up, centre at 0) in framebuffer pixels.
    static bool Lit(const Rendering::Framebuffer& frame, Vector2 local) {
        // Framebuffer rows grow downward, hence the minus on y: local (50, 50) reads pixel (425,
        // 617). The constants hold only while the screen centre is (375, 667).
        return frame.At(static_cast<int>(375 + local.x), static_cast<int>(667 - local.y)).a >= 128;
    }
    Image* image = nullptr;
};
} // namespace

TEST_F(ImageTest, FillAmountShowsItsShareFromTheOrigin) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        Image::FillOrigin origin;
        bool clockwise;
        float amount;
        Vector2 lit, dark; // local points
    };
    // Clockwise from the top, a quarter sweeps the upper right, so (50, 50) is lit and (-50, 50)
    // dark. The 70% case turns 252 degrees anticlockwise from the right, past top and left but
    // short of the bottom at 270. Horizontal with origin Bottom starts at the left: 30% of 200
    // puts the cut at x = -40, between the points at -50 and 0.
    const Case cases[] = {
        {"radial quarter from the top",
         Image::FillMethod::Radial360,
         Image::FillOrigin::Top,
         true,
         0.25f,
         {50, 50},
         {-50, 50}},
        {"radial half from the bottom",
         Image::FillMethod::Radial360,
         Image::FillOrigin::Bottom,
         true,
         0.5f,
         {-50, 0},
         {50, 0}},
        {"radial 70% anticlockwise from the right",
         Image::FillMethod::Radial360,
         Image::FillOrigin::Right,
         false,
         0.7f,
         {0, 60},
         {40, -60}},
        {"radial 10% from the left",
         Image::FillMethod::Radial360,
         Image::FillOrigin::Left,
         true,
         0.1f,
         {-80, 20},
         {-80, -20}},
        {"horizontal 30% from the left",
         Image::FillMethod::Horizontal,
         Image::FillOrigin::Bottom,
         true,
         0.3f,
         {-50, 0},
         {0, 0}},
        {"horizontal 30% from the right",
         Image::FillMethod::Horizontal,
         Image::FillOrigin::Right,
         true,
         0.3f,
         {50, 0},
         {0, 0}},
        {"vertical 50% from the top",
         Image::FillMethod::Vertical,
         Image::FillOrigin::Top,
         true,
         0.5f,
         {0, 50},
         {0, -50}},
    };
    image->SetFillAmount(1.0f);
    const int full = Covered(Draw());
    // The full count divides each share below, so the test stops here if it is off by more than
    // 200 of about 31416 pixels.
    ASSERT_NEAR(full, 3.14159f * 100 * 100, 200.0f);
    for (const auto& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        auto frame = Draw();
        float share = static_cast<float>(Covered(frame)) / static_cast<float>(full);
        // Linear fills cut a circle: their share is the circle's area left of / below the cut.
        float expected = c.amount;
        if (c.method != Image::FillMethod::Radial360) {
            // At 30% d is 0.4 and the share is (acos 0.4 - 0.4 * sqrt 0.84) / pi, about 0.252:
            // less than 0.3, because the circle is narrow at its end. At 50% d is 0 and the share
            // is one half.
            float d = 1.0f - 2.0f * c.amount; // the cut, from the centre, in radii
            expected = (std::acos(d) - d * std::sqrt(1 - d * d)) / 3.14159265f;
        }
        // The share cannot tell which side was filled; the lit and dark points settle that.
        EXPECT_NEAR(share, expected, 0.01f) << c.name;
        EXPECT_TRUE(Lit(frame, c.lit)) << c.name;
        EXPECT_FALSE(Lit(frame, c.dark)) << c.name;
    }
    image->SetFillAmount(0.0f);
    EXPECT_EQ(Covered(Draw()), 0);
}

TEST_F(ImageTest, SpritesGiveTheNativeSizeAndBrokenOnesAreRefused) {
    WriteContent("Sprites/Badge.json", R"({"size": [96, 48], "layers": [
        {"shape": "Pill", "center": [48, 24], "size": [96, 48], "color": "#FF0000"}]})");
    image->SetSprite(Resources::Load<Sprite>("Sprites/Badge"));
    ASSERT_TRUE(image->GetSprite());
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform()->SizeDelta(), Vector2(96, 48));
    // The pill's centre (48, 24) lands on the screen centre, so this pixel must have turned from
    // the circle's white to the layer's red.
    auto frame = Draw();
    EXPECT_EQ(frame.At(375, 667), (Rendering::Framebuffer::Pixel{255, 0, 0, 255})) << "the sprite is drawn";

    struct Case {
        const char* json;
        const char* error;
    };
    // An error gives the source name, the JSON pointer to the bad value and the reason; text that
    // does not parse has no pointer. 1e39 is valid JSON and fits a double, but exceeds the float
    // maximum of about 3.4e38. Pointer indices count from 0, so the string in [1, "0", 0] is
    // reported at /color/1.
    const Case broken[] = {
        {R"({"layers": []})", "Bad.json: /size: missing"},
        {R"({"size": [10, 10], "layers": [{"shape": "Hexagon"}]})",
         "Bad.json: /layers/0/shape: unknown shape \"Hexagon\""},
        {R"({"size": [10, 10], "layers": [{"shape": "Polygon", "points": [[0, 0], [1, 1]]}]})",
         "Bad.json: /layers/0/points: a polygon needs at least 3 points"},
        {R"({"size": [10, 10], "layers": [{"shape": "Circle", "colour": "#FFF"}]})",
         "Bad.json: /layers/0/colour: unknown key"},
        {R"({"size": )", "Bad.json: not valid JSON"},
        {R"({"size": [1e39, 10]})", "Bad.json: /size/0: expected a finite number within float range"},
        {R"({"size": [10, 10], "layers": [{"shape": "Text", "fontSize": -1e300}]})",
         "Bad.json: /layers/0/fontSize: expected a finite number within float range"},
        {R"({"size": [10, 10], "layers": [{"shape": "Circle", "color": [1, "0", 0]}]})",
         "Bad.json: /layers/0/color/1: expected a number"},
    };
    for (const auto& c : broken) {
        // A new capture for each case, in place before Parse runs, keeps one case's lines out of
        // the next count.
        Tests::LogCapture errors;
        EXPECT_EQ(Sprite::Parse(c.json, "Bad.json"), nullptr) << c.json;
        ASSERT_EQ(errors.Lines().size(), 1u) << c.json;
        EXPECT_EQ(errors.Lines()[0], c.error);
    }
}
