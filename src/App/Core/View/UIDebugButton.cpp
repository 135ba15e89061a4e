/*
 * Switches a button's image and label on and off together and passes label text through. Toggle
 * flips _isVisible and then calls Visible or InVisible to match; those two change only the parts,
 * so the flag follows Toggle alone.
 */
#include "App/Core/View/UIDebugButton.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

INKGUARD_REGISTER_COMPONENT(App::Core::View::UIDebugButton);

namespace App::Core::View {

void UIDebugButton::Toggle() {
    _isVisible = !_isVisible;
    if (_isVisible)
        Visible();
    else
        InVisible();
}

void UIDebugButton::Visible() {
    if (_image) _image->SetEnabled(true);
    if (_text) _text->SetEnabled(true);
}

void UIDebugButton::InVisible() {
    if (_image) _image->SetEnabled(false);
    if (_text) _text->SetEnabled(false);
}

void UIDebugButton::SetText(const std::string& text) {
    if (_text) _text->SetText(text);
}

const std::string& UIDebugButton::GetText() const {
    // Static, because the returned reference must outlive the call when there is no label.
    static const std::string empty;
    return _text ? _text->GetText() : empty;
}

void UIDebugButton::Fields(Engine::FieldVisitor& visitor) {
    visitor.Field("_image", _image);
    visitor.Field("_text", _text);
}

} // namespace App::Core::View
