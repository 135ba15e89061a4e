/*
 * Builds UI objects in code under one shared canvas that survives scene loads. Root finds or makes
 * that canvas, Element makes a positioned child, and Paint, Label and OnClick then add components
 * to an existing object. Paint turns hit testing off and OnClick turns it on, so an object that
 * needs both is painted first.
 */
#include "Engine/Services/ServiceUi.h"

#include "Engine/Core/Ref.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

namespace Engine::Services {

SceneObject* ServiceUi::Root() {
    // Checked on every call: when Get yields null, as on the first one, a new canvas is built and
    // remembered.
    static Ref<SceneObject> root;
    if (SceneObject* alive = root.Get()) return alive;
    SceneObject* created = SceneObject::Create("PlatformServices");
    auto* canvas = created->AddComponent<UI::Canvas>();
    // Above every canvas of the game, as a platform's own views are.
    canvas->SetSortingOrder(30000);
    auto* scaler = created->AddComponent<UI::CanvasScaler>();
    // With a factor of 1, an element 200 units wide covers 200 screen pixels at any resolution.
    scaler->SetUiScaleMode(UI::CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(1.0f);
    SceneManager::DontDestroyOnLoad(created);
    root = created;
    return created;
}

SceneObject* ServiceUi::Element(const std::string& name, SceneObject* parent, Vector2 anchorMin,
                                Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    SceneObject* object = SceneObject::Create(name, parent->GetTransform());
    auto* rect = object->AddComponent<UI::RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

SceneObject* ServiceUi::Stretch(const std::string& name, SceneObject* parent) {
    // The anchors span the parent and the size delta adds nothing, so in an 800 by 600 parent the
    // element is 800 by 600.
    return Element(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

UI::Image* ServiceUi::Paint(SceneObject* object, Color color, UI::Image::Shape shape, float corner) {
    auto* image = object->AddComponent<UI::Image>();
    image->SetColor(color);
    image->SetShape(shape);
    image->SetCornerRadius(corner);
    // Decoration stays out of hit testing, so it cannot take clicks meant for something else.
    image->SetRaycastTarget(false);
    return image;
}

UI::Text* ServiceUi::Label(SceneObject* object, const std::string& text, float size, Color color, bool bold,
                           UI::TextAnchor alignment) {
    auto* label = object->AddComponent<UI::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetBold(bold);
    label->SetAlignment(alignment);
    label->SetAutoShrink(true);
    return label;
}

void ServiceUi::OnClick(SceneObject* object, std::function<void()> onClick) {
    // Without a graphic the button is still added, but nothing here gives it a hit target.
    if (auto* graphic = object->GetComponent<UI::Graphic>()) graphic->SetRaycastTarget(true);
    auto* button = object->AddComponent<UI::Button>();
    button->SetPressedScale(0.98f);
    // The subscription ends with the button, which owns its stream.
    button->OnClick().Subscribe(std::move(onClick));
}

} // namespace Engine::Services
