/*
 * Offers a list of options and keeps the index of the chosen one. The list exists only while open:
 * Show builds it from UI objects under the root canvas, and Hide destroys it. Clicking the button
 * on this object toggles the two, and clicking an item closes the list and then sets the value,
 * which updates the caption and notifies subscribers. The value has to stay a valid index into the
 * options, or 0 when there are none, because the caption looks it up directly.
 */
#include "Engine/UI/Dropdown.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasRenderer.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

#include <algorithm>

namespace Engine::UI {

// Resets the value without notifying subscribers.
void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    // Appending moves no existing index, so the value stays valid, but the caption was blank if
    // these are the first options.
    RefreshShownValue();
}

int Dropdown::Clamp(int value) const {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. With three options, 7 becomes 2 and -1 becomes 0.
    if (_options.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::SetValue(int value) {
    int clamped = Clamp(value);
    // Compared after clamping: with three options and value 2, setting 9 changes nothing and
    // notifies nobody.
    if (clamped == _value) return;
    _value = clamped;
    RefreshShownValue();
    // Sent last, so subscribers already find the new value and caption in place.
    _onValueChanged.OnNext(_value);
}

// Refreshes even when the value is unchanged, which Start needs to show a loaded value for the
// first time.
void Dropdown::SetValueWithoutNotify(int value) {
    _value = Clamp(value);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (!_captionText) return;
    _captionText->SetText(_options.empty() ? std::string() : _options[static_cast<std::size_t>(_value)]);
}

std::vector<SceneObject*> Dropdown::ItemObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& item : _items)
        if (item) out.push_back(item.Get());
    return out;
}

void Dropdown::Show() {
    if (IsExpanded() || _options.empty()) return;
    auto* rect = GetSceneObject()->GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return;
    // The placement below reads sizes and screen positions, which must be current first.
    canvas->UpdateLayout();

    // The list hangs under the root canvas as its last child, so that it draws over everything.
    SceneObject* list = SceneObject::Create(Name() + " List", canvas->GetTransform());
    _list = list;
    auto* listRect = list->AddComponent<RectTransform>();
    // Anchors in opposite corners with no extra size stretch the list object over the whole
    // canvas, so a click beside the options reaches its button and closes the list.
    listRect->SetAnchorMin({0.0f, 0.0f});
    listRect->SetAnchorMax({1.0f, 1.0f});
    listRect->SetSizeDelta({0.0f, 0.0f});
    auto* blocker = list->AddComponent<Image>();
    blocker->SetColor({0.0f, 0.0f, 0.0f, 0.25f});
    // The option buttons die with the list, and the list with this drop-down, so the
    // subscriptions below need no owner.
    list->AddComponent<Button>()->OnClick().Subscribe([this] { Hide(); });

    // Below the drop-down when the options fit there, else above it; never off the canvas.
    const Vector2 canvasSize = canvas->Size();
    const float width = _listWidth > 0.0f ? _listWidth : rect->Size().x;
    const float height = _itemHeight * static_cast<float>(_options.size());
    const Rect own = rect->GetRect();
    const auto toScreen = CanvasRenderer::LocalToScreen(GetTransform());
    // Middle of the drop-down's lower edge in screen pixels, then of its upper edge; dividing by
    // the scale gives canvas units.
    const Vector2 bottom = toScreen.Apply({own.Center().x, own.y});
    const Vector2 top = toScreen.Apply({own.Center().x, own.y + own.height});
    const float scale = canvas->ScaleFactor();
    // Canvas units measured from the canvas's lower-left corner.
    const float centerX = bottom.x / scale;
    float listTop = bottom.y / scale;
    // On a canvas 1000 high, take a list of 400 and a drop-down from 300 to 360. Below it the list
    // would end at -100, so its top moves to 760 and it spans 360 to 760.
    if (listTop - height < 0.0f) listTop = std::min(canvasSize.y, top.y / scale + height);
    // The min keeps the lower bound from passing the upper one when the list is taller than the
    // canvas.
    listTop = std::clamp(listTop, std::min(height, canvasSize.y), canvasSize.y);
    // Centred on the drop-down, then pushed inside: on a canvas 750 wide, a list of 300 centred at
    // 700 would start at 550 and is moved to 450.
    const float left = std::clamp(centerX - width * 0.5f, 0.0f, std::max(0.0f, canvasSize.x - width));

    SceneObject* panel = SceneObject::Create("Panel", list->GetTransform());
    auto* panelRect = panel->AddComponent<RectTransform>();
    // Anchored to the canvas's lower-left corner with the pivot at its own top-left, the panel
    // takes left and listTop as they are.
    panelRect->SetAnchorMin({0.0f, 0.0f});
    panelRect->SetAnchorMax({0.0f, 0.0f});
    panelRect->SetPivot({0.0f, 1.0f});
    panelRect->SetSizeDelta({width, height});
    panelRect->SetAnchoredPosition({left, listTop});
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->SetShape(Image::Shape::RoundedRectangle);
    panelImage->SetCornerRadius(18.0f);
    panelImage->SetColor(_itemColor);
    panelImage->SetShadowColor({0.1f, 0.15f, 0.25f, 0.35f});

    _items.clear();
    for (std::size_t i = 0; i < _options.size(); ++i) {
        SceneObject* item = SceneObject::Create("Item " + std::to_string(i), panel->GetTransform());
        auto* itemRect = item->AddComponent<RectTransform>();
        itemRect->SetAnchorMin({0.0f, 1.0f});
        itemRect->SetAnchorMax({1.0f, 1.0f});
        itemRect->SetPivot({0.5f, 1.0f});
        // With item height 60, an item is 54 high and item 0 starts 3 below the panel's top, item
        // 1 at 63. That leaves 6 units between neighbours and, through the -12, 6 at each side.
        itemRect->SetSizeDelta({-12.0f, _itemHeight - 6.0f});
        itemRect->SetAnchoredPosition({0.0f, -3.0f - _itemHeight * static_cast<float>(i)});
        auto* itemImage = item->AddComponent<Image>();
        itemImage->SetShape(Image::Shape::RoundedRectangle);
        itemImage->SetCornerRadius(14.0f);
        itemImage->SetColor(static_cast<int>(i) == _value ? _selectedColor : _itemColor);
        itemImage->SetTopColor(_itemTopColor);
        // A copy for the handler to capture, since i moves on and is gone by the time of a click.
        const int index = static_cast<int>(i);
        item->AddComponent<Button>()->OnClick().Subscribe([this, index] {
            // Closing first means subscribers to the value change run with the list already
            // dismissed.
            Hide();
            SetValue(index);
        });
        SceneObject* label = SceneObject::Create("Label", item->GetTransform());
        auto* labelRect = label->AddComponent<RectTransform>();
        labelRect->SetAnchorMin({0.0f, 0.0f});
        labelRect->SetAnchorMax({1.0f, 1.0f});
        labelRect->SetSizeDelta({-24.0f, 0.0f});
        auto* text = label->AddComponent<Text>();
        text->SetText(_options[i]);
        text->SetFontSize(_fontSize);
        text->SetBold(true);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor(_textColor);
        text->SetAutoShrink(true);
        _items.push_back(item);
    }
}

// Also works with nothing open, so OnDisable and OnDestroy can both call it.
void Dropdown::Hide() {
    if (_list) Object::Destroy(_list.Get());
    _list.Reset();
    _items.clear();
}

void Dropdown::Awake() {
    // Without a button on this object, the list opens only when code calls Show.
    if (auto* button = GetSceneObject()->GetComponent<Button>())
        _clickSubscription = button->OnClick().Subscribe([this] { IsExpanded() ? Hide() : Show(); });
}

void Dropdown::Start() {
    // Fields loads the value unchecked, so it is brought into range here and shown without a
    // notification.
    SetValueWithoutNotify(_value);
}

void Dropdown::OnDisable() {
    // The list hangs under the canvas, not under this object, so it would stay on screen if not
    // closed here.
    Hide();
}

void Dropdown::OnDestroy() {
    // The click handler captures this and must not outlive the component.
    _clickSubscription.Dispose();
    Hide();
}

void Dropdown::Fields(FieldVisitor& visitor) {
    visitor.Field("options", _options);
    visitor.Field("value", _value);
    visitor.Field("_captionText", _captionText);
    visitor.Field("itemHeight", _itemHeight);
    visitor.Field("listWidth", _listWidth);
    visitor.Field("fontSize", _fontSize);
    visitor.Field("itemColor", _itemColor);
    visitor.Field("itemTopColor", _itemTopColor);
    visitor.Field("textColor", _textColor);
    visitor.Field("selectedColor", _selectedColor);
}

INKGUARD_REGISTER_COMPONENT(Engine::UI::Dropdown);

} // namespace Engine::UI
