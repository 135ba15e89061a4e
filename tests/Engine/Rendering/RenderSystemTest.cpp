/*
 * Draws small scenes through the render system and reads single pixels back to see what was drawn,
 * where and in what order. Ten pixels make one world unit and the origin lies at pixel (100, 50),
 * so expected places follow from world coordinates. The fixture supplies the main camera and the
 * frame that Render() fills. The draw count tells how many draws the last render made, which is
 * how the tests see culling and reuse of kept layers. The final test renders each state twice,
 * with and without kept layers, and requires equal pixels.
 */
#include "Engine/Rendering/RenderSystem.h"
#include "Engine/Content/Resources.h"
#include "Engine/Content/Template.h"
#include "Engine/Core/Object.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Runtime/Runtime.h"
#include "LoomLib/GenerateMeshFromReferencePointsService.h"
#include "Support/RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace Engine;
using Pixel = Rendering::Framebuffer::Pixel;

namespace {
class RenderSystemTest : public Tests::RenderFixture {};

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
} // namespace

TEST_F(RenderSystemTest, ShapesCoverTheirPlaceWithTheObjectsTransform) {
    // Probe points sit just within or beyond the expected edges. For "placed", the centre (2, 1)
    // is pixel (120, 40) and the box spans x 110 to 130 and y 35 to 45. Turned by 90 degrees, it
    // spans x 115 to 125 and y 30 to 50.
    struct Case {
        const char* name;
        Vector3 position;
        float rotationZ;
        Vector3 scale;
        std::vector<std::pair<int, int>> inside, outside;
    };
    // A 2 x 1 box; pixel (x, y) = ((wx + 10) * 10, (5 - wy) * 10).
    const Case cases[] = {
        {"placed",
         {2, 1, 0},
         0,
         {1, 1, 1},
         {{111, 36}, {128, 44}, {120, 40}},
         {{108, 40}, {132, 40}, {120, 34}, {120, 46}}},
        {"turned", {2, 1, 0}, 90, {1, 1, 1}, {{116, 31}, {124, 49}}, {{111, 40}, {129, 40}}},
        {"scaled", {-5, -2, 0}, 0, {2, 3, 1}, {{31, 56}, {68, 84}}, {{28, 70}, {72, 70}, {50, 53}, {50, 87}}},
    };
    ShapeRenderer* box = MakeBox("Box", {}, {2, 1}, kRed);
    for (const auto& c : cases) {
        // One box serves all cases, so position, rotation and scale are each set every time and
        // nothing carries over from the case before.
        Transform* t = box->GetTransform();
        t->SetPosition(c.position);
        t->SetLocalEulerAngles({0, 0, c.rotationZ});
        t->SetLocalScale(c.scale);
        Render();
        for (auto [x, y] : c.inside)
            EXPECT_EQ(At(x, y), P(kRed)) << c.name << " at " << x << "," << y;
        for (auto [x, y] : c.outside)
            EXPECT_EQ(At(x, y), P(kBackground)) << c.name << " at " << x << "," << y;
    }
}

// The boxes overlap at pixel (100, 50), so its colour names whichever drew last. Each step changes
// the key under test and keeps the stronger ones equal.
TEST_F(RenderSystemTest, OrderIsSortingOrderThenFarToNearThenHierarchy) {
    ShapeRenderer* red = MakeBox("Red", {0, 0, 0}, {4, 4}, kRed);
    ShapeRenderer* blue = MakeBox("Blue", {0, 0, 0}, {4, 4}, kBlue);
    Render();
    EXPECT_EQ(At(100, 50), P(kBlue)) << "the later sibling draws on top";

    red->SetSortingOrder(1);
    Render();
    EXPECT_EQ(At(100, 50), P(kRed)) << "a higher sorting order draws on top";

    red->SetSortingOrder(0);
    blue->GetTransform()->SetPosition({0, 0, 2});
    Render();
    EXPECT_EQ(At(100, 50), P(kRed)) << "the farther one draws first";

    blue->GetTransform()->SetPosition({0, 0, 0});
    blue->GetTransform()->SetSiblingIndex(0);
    // The order is now Blue, Child, Red, as a subtree draws before the next sibling. Moving Child
    // under Red makes it Blue, Red, Child.
    ShapeRenderer* child = MakeBox("Child", {0, 0, 0}, {1, 1}, kGreen, blue->GetTransform());
    Render();
    EXPECT_EQ(At(100, 50), P(kRed)) << "Blue and its child now come before Red";
    child->GetTransform()->SetParent(red->GetTransform());
    Render();
    EXPECT_EQ(At(100, 50), P(kGreen)) << "a child draws after its parent";
    EXPECT_EQ(RenderSystem::DrawCount(), 3);
}

TEST_F(RenderSystemTest, RenderersThatAreOffDrawNothing) {
    ShapeRenderer* box = MakeBox("Box", {0, 0, 0}, {2, 2}, kRed);
    // Layer 3 is bit 3 of the culling mask, so clearing 1u << 3 hides this box and leaves the
    // other layers visible.
    box->GetSceneObject()->SetLayer(3);
    struct Case {
        const char* name;
        std::function<void()> off, on;
    };
    // Each case undoes its own change, so the next one starts from a visible box and a failure
    // points at a single cause.
    const Case cases[] = {
        {"disabled", [&] { box->SetEnabled(false); }, [&] { box->SetEnabled(true); }},
        {"inactive", [&] { box->GetSceneObject()->SetActive(false); },
         [&] { box->GetSceneObject()->SetActive(true); }},
        {"layer not seen", [&] { camera->SetCullingMask(~(1u << 3)); }, [&] { camera->SetCullingMask(~0u); }},
        {"behind the camera",
         [&] {
             box->GetTransform()->SetPosition({0, 0, -20});
         },
         [&] { box->GetTransform()->SetPosition({}); }},
    };
    for (const auto& c : cases) {
        c.off();
        Render();
        EXPECT_EQ(At(100, 50), P(kBackground)) << c.name;
        EXPECT_EQ(RenderSystem::DrawCount(), 0) << c.name;
        c.on();
        Render();
        EXPECT_EQ(At(100, 50), P(kRed)) << c.name << " back on";
    }
    Object::Destroy(box->GetSceneObject());
    Runtime::RunFrame();
    // One frame has run since Destroy, and by then the renderer must have left the list.
    EXPECT_TRUE(RenderSystem::Renderers().empty());
    Render();
    EXPECT_EQ(At(100, 50), P(kBackground));
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderThenTheOverlay) {
    MakeBox("Near", {0, 0, 0}, {2, 2}, kRed);
    // Five units to the right, this camera shows the box 50 pixels further left, at (50, 50)
    // instead of (100, 50).
    Camera* top = MakeCamera("Top", {5, 0, -10});
    top->SetDepth(1);
    top->SetClearFlags(CameraClearFlags::Nothing);
    camera->SetDepth(0);
    // Collects one pixel per overlay call. Only the second camera paints (50, 50), so a single red
    // entry proves that the overlay runs once and after both cameras.
    std::vector<Pixel> seen;
    auto token = RenderSystem::OnOverlay() +=
        [&](Rendering::Framebuffer& f) { seen.push_back(f.At(50, 50)); };
    Render();
    // The second camera sees the box 5 units to the left, over what the first drew.
    EXPECT_EQ(At(100, 50), P(kRed));
    EXPECT_EQ(At(50, 50), P(kRed));
    EXPECT_EQ(seen, std::vector<Pixel>{P(kRed)});
    top->SetClearFlags(CameraClearFlags::SolidColor);
    top->SetBackgroundColor(kBlue);
    Render();
    // The second camera has nothing of its own at this pixel, so its blue background replaces the
    // red box.
    EXPECT_EQ(At(100, 50), P(kBlue)) << "the later camera cleared";
    // The handler refers to the local list and must be gone before that list is.
    RenderSystem::OnOverlay() -= token;
}

TEST_F(RenderSystemTest, MaterialsTintWhatARendererDraws) {
    // The box names this material by its path, so both files are written before the template is
    // loaded.
    WriteContent("Materials/Half.json", R"({"color": [1, 0.5, 1, 1]})");
    WriteContent("Box.json", R"({"name": "Box", "components": [{"type": "ShapeRenderer", "shape": "Box",
        "size": [2, 2], "color": "#FFFFFF", "material": "Materials/Half", "sortingOrder": 2}]})");
    SceneObject* o = Instantiate(Resources::LoadTemplate("Box"));
    ASSERT_TRUE(o);
    auto* box = o->GetComponent<ShapeRenderer>();
    EXPECT_EQ(box->SortingOrder(), 2);
    ASSERT_TRUE(box->SharedMaterial());
    Render();
    // The tint multiplies the white shape by (1, 0.5, 1), so only green is halved.
    EXPECT_EQ(At(100, 50), P(Color(1, 0.5f, 1, 1)));
    // Its own copy changes this renderer only.
    box->Material()->SetColor(kGreen);
    EXPECT_EQ(Resources::Load<Material>("Materials/Half")->Color(), Color(1, 0.5f, 1, 1));
    Render();
    EXPECT_EQ(At(100, 50), P(kGreen));
}

TEST_F(RenderSystemTest, LineMeshesDrawWithAnOutlineAroundTheirSilhouette) {
    auto* o = SceneObject::Create("Line");
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto* filter = o->AddComponent<MeshFilter>();
    // A straight line 1 unit wide from x = -4 to 4: boxes seen face on, front and back overlapping.
    std::vector<Vector3> points{{-4, 0, 0}, {0, 0, 0}, {4, 0, 0}};
    filter->SetSharedMesh(std::make_shared<Mesh>(
        LoomLib::GenerateMeshFromReferencePointsService::Generate(points, {0, 0, 1}, 1.0f, 0.0f, 0.5f)));
    renderer->SetSharedMaterial(std::make_shared<Material>(kRed));
    Render();
    // The line covers x 60 to 140 and y 45 to 55 in pixels. Row 57 is still background here, and
    // lies within the outline added next.
    EXPECT_EQ(At(100, 50), P(kRed));
    EXPECT_EQ(At(100, 57), P(kBackground));
    renderer->SetOutline(kGreen, 3.0f);
    Render();
    for (auto [x, y] : {std::pair{100, 50}, {65, 46}, {135, 54}})
        EXPECT_EQ(At(x, y), P(kRed)) << x << "," << y;
    // Three pixels of outline widen the line to x 57 to 143 and y 42 to 58. These points fall in
    // that rim, while row 59 is already past it. The points before them lie close to the edge and
    // stay red, so the outline grows outward only.
    for (auto [x, y] : {std::pair{100, 56}, {100, 44}, {58, 50}, {142, 50}})
        EXPECT_EQ(At(x, y), P(kGreen)) << x << "," << y << ": outside the edge";
    EXPECT_EQ(At(100, 59), P(kBackground));
}

// Leading draws that hold still are kept as a layer; whatever changes must show exactly as if every
// frame were drawn from scratch.
TEST_F(RenderSystemTest, KeptBackgroundLayersGiveTheSamePixelsAsDrawingEveryFrame) {
    // The back shapes are translucent, so a layer blended twice, skipped or put in the wrong order
    // would change the pixels. An opaque shape could hide such a mistake.
    ShapeRenderer* sky = MakeBox("Sky", {}, {20, 10}, Color(0.3f, 0.6f, 0.9f, 0.7f));
    sky->SetGradient(true, Color(0.9f, 0.9f, 1.0f, 0.5f));
    sky->SetSortingOrder(-3);
    ShapeRenderer* haze = MakeBox("Haze", {0, -2, 0}, {20, 4}, Color(1, 1, 1, 0.4f));
    haze->SetSortingOrder(-2);
    ShapeRenderer* hill = MakeBox("Hill", {3, -3, 0}, {6, 3}, Color(0.2f, 0.7f, 0.3f, 0.8f));
    hill->SetSortingOrder(-1);
    ShapeRenderer* front = MakeBox("Front", {-4, 0, 0}, {2, 2}, kRed);
    auto shared = std::make_shared<Material>(kGreen);
    // Lets a later step recolour the material without touching the renderer that uses it. The kept
    // layer has to notice that change too.
    Material* material = shared.get();

    // The changes add up: each step starts from the scene the previous one left, and "still" steps
    // alter nothing.
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"still", [] {}},
        {"still again", [] {}},
        {"front moves",
         [&] {
             front->GetTransform()->SetPosition({-3, 1, 0});
         }},
        {"haze colour", [&] { haze->SetColor(Color(1, 0.8f, 0.8f, 0.5f)); }},
        {"hill moves",
         [&] {
             hill->GetTransform()->SetPosition({2, -3, 0});
         }},
        {"hill resized",
         [&] {
             // Changes the shape itself while its transform stays the same, so comparing
             // transforms alone would miss it.
             hill->SetSize({4, 3});
         }},
        {"sky tinted", [&] { sky->SetTint(Color(1, 1, 1, 0.5f)); }},
        {"material on the haze", [&] { haze->SetSharedMaterial(shared); }},
        {"material colour", [&] { material->SetColor(kBlue); }},
        {"haze hidden", [&] { haze->GetSceneObject()->SetActive(false); }},
        {"haze back", [&] { haze->GetSceneObject()->SetActive(true); }},
        {"camera moves",
         [&] {
             camera->GetTransform()->SetPosition({1, 0, -10});
         }},
        {"background colour", [&] { camera->SetBackgroundColor(Color(0.5f, 0, 0, 1)); }},
        {"new shape behind",
         [&] {
             // Sorting order -4 places it beneath the sky, so it enters at the very bottom of what
             // has been kept.
             MakeBox("Far", {0, 3, 0}, {3, 1}, kBlue)->SetSortingOrder(-4);
         }},
        {"still at the end", [] {}},
    };
    // Must have the size of the fixture's frame, as the comparison below walks 200 * 100 pixels in
    // both.
    Rendering::Framebuffer reference(200, 100);
    for (const Step& step : steps) {
        step.change();
        // The first pass covers the frame right after a change, the next two the still frames in
        // which a kept layer may be reused.
        for (int repeat = 0; repeat < 3; ++repeat) {
            RenderSystem::SetKeepLayers(false);
            RenderSystem::Render(reference);
            RenderSystem::SetKeepLayers(true);
            Render();
            ASSERT_TRUE(std::equal(frame.Words(), frame.Words() + 200 * 100, reference.Words()))
                << step.name << ", frame " << repeat;
        }
    }
    // A still picture is copied whole; a moving shape in front costs its own draw only.
    Render();
    // Nothing has moved since the last step, not even the front box, so the picture needs no draw
    // at all.
    EXPECT_EQ(RenderSystem::DrawCount(), 0);
    for (int i = 0; i < 3; ++i) {
        // The first pass sets the position the box already has; the next two move it by half a
        // unit each. Only the count of the last frame is checked, after the shapes behind have
        // held still throughout.
        front->GetTransform()->SetPosition({-3.0f + 0.5f * i, 1, 0});
        Render();
    }
    EXPECT_EQ(RenderSystem::DrawCount(), 1);
}
