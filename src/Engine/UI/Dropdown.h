#pragma once

#include "Engine/Scene/Behaviour.h"
#include "Engine/Math/Color.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rx/Disposable.h"
#include "Engine/Rx/Observable.h"
#include "Engine/Rx/Subject.h"

#include <string>
#include <vector>

namespace Engine::UI {

class Text;

// A drop-down list on an object with a Button: the caption shows the chosen option; a click opens
// the list of options over everything (a tap beside it closes it again) and a click on an option
// chooses it and closes the list.
// Serialised fields: options (texts), value, _captionText, itemHeight, listWidth (0: the
// drop-down's), fontSize, itemColor, itemTopColor, textColor, selectedColor.
class Dropdown : public Behaviour {
public:
    // The index of every newly chosen option (choosing the current one publishes nothing).
    Rx::Observable<int> OnValueChanged() const { return _onValueChanged.AsObservable(); }

    const std::vector<std::string>& Options() const { return _options; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    int Value() const { return _value; }
    // Clamped to the options; publishes when it changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void RefreshShownValue();

    bool IsExpanded() const { return static_cast<bool>(_list); }
    void Show();
    void Hide();
    // The option buttons' objects while the list is open, in option order.
    std::vector<SceneObject*> ItemObjects() const;

    void Fields(FieldVisitor& visitor) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int Clamp(int value) const;

    Rx::Subject<int> _onValueChanged;
    std::vector<std::string> _options;
    int _value = 0;
    Ref<Text> _captionText;
    float _itemHeight = 72.0f;
    float _listWidth = 0.0f;
    float _fontSize = 34.0f;
    Color _itemColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color _itemTopColor = Color::Clear();
    Color _textColor{0.2f, 0.25f, 0.36f, 1.0f};
    Color _selectedColor{1.0f, 0.93f, 0.7f, 1.0f};
    Ref<SceneObject> _list;
    std::vector<Ref<SceneObject>> _items;
    Rx::Disposable _clickSubscription;
};

} // namespace Engine::UI
