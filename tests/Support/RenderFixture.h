/*
 * Sets up a small screen, a scene and a camera, so that a test can place boxes, call Render() and
 * compare single pixels. Render() draws into the shared frame and At() reads from it, so At()
 * shows the state of the last Render(). Expected colours go through P(), which uses the
 * framebuffer's own conversion and so rounds the same way.
 */
#pragma once

#include "Engine/Device/Screen.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Framebuffer.h"
#include "Engine/Rendering/RenderSystem.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Support/EngineFixture.h"

#include <string>

namespace Tests {

// A 200 x 100 screen seen by an orthographic camera of size 5 at (0, 0, -10): 10 pixels per
// world unit, world (0, 0) at pixel (100, 50), pixel (x, y) = ((wx + 10) * 10, (5 - wy) * 10).
class RenderFixture : public EngineFixture {
protected:
    static constexpr Engine::Color kBackground{0.0f, 0.0f, 0.0f, 1.0f};

    void SetUp() override {
        EngineFixture::SetUp();
        // Has to match the frame's size below, or the pixel formula above no longer holds.
        Engine::Screen::SetResolution(200, 100);
        Engine::SceneManager::CreateScene("Render");
        frame.Resize(200, 100);
        camera = MakeCamera("Camera", {0, 0, -10});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    // Every camera made here carries the same tag and background; `camera` keeps just the one from
    // SetUp.
    Engine::Camera* MakeCamera(const std::string& name, Engine::Vector3 position) {
        auto* object = Engine::SceneObject::Create(name);
        object->SetTag("MainCamera");
        object->GetTransform()->SetPosition(position);
        auto* c = object->AddComponent<Engine::Camera>();
        c->SetBackgroundColor(kBackground);
        return c;
    }
    Engine::ShapeRenderer* MakeBox(const std::string& name, Engine::Vector3 position, Engine::Vector2 size,
                                   Engine::Color color, Engine::Transform* parent = nullptr) {
        auto* object = parent ? Engine::SceneObject::Create(name, parent) : Engine::SceneObject::Create(name);
        object->GetTransform()->SetPosition(position);
        auto* box = object->AddComponent<Engine::ShapeRenderer>();
        box->SetShape(Engine::ShapeType::Box);
        box->SetSize(size);
        box->SetColor(color);
        return box;
    }
    void Render() { Engine::RenderSystem::Render(frame); }
    // Rows count downwards: world (2, 1) is read at x = (2 + 10) * 10 = 120 and y = (5 - 1) * 10 =
    // 40.
    Engine::Rendering::Framebuffer::Pixel At(int x, int y) const { return frame.At(x, y); }
    static Engine::Rendering::Framebuffer::Pixel P(Engine::Color c) {
        return Engine::Rendering::Framebuffer::ToPixel(c);
    }

    Engine::Rendering::Framebuffer frame;
    Engine::Camera* camera = nullptr;
};

} // namespace Tests
