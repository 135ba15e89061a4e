#pragma once

#include "Engine/Device/Screen.h"
#include "Engine/Rendering/Affine2D.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/RectTransform.h"
#include "Support/EngineFixture.h"

#include <string>

namespace Tests {

// An engine with one canvas at scale 1 over the default 750 x 1334 screen; restores the screen.
class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
        canvasObject = Engine::SceneObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    // A new element under `parent` (the canvas when null), anchored on the parent's centre.
    Engine::UI::RectTransform* Element(const std::string& name, Engine::Vector2 position,
                                       Engine::Vector2 size, Engine::SceneObject* parent = nullptr) {
        auto* object = Engine::SceneObject::Create(name, (parent ? parent : canvasObject)->GetTransform());
        auto* rect = object->AddComponent<Engine::UI::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }
    // A point of an element's local space in screen pixels.
    static Engine::Vector2 ToScreen(const Engine::UI::RectTransform* rect, Engine::Vector2 local) {
        return Engine::UI::CanvasRenderer::LocalToScreen(rect->GetTransform()).Apply(local);
    }

    Engine::SceneObject* canvasObject = nullptr;
    Engine::UI::Canvas* canvas = nullptr;
};

} // namespace Tests
