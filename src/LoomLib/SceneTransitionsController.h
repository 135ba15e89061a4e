#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Core/Ref.h"
#include "Engine/Scene/Behaviour.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Material;
}
namespace Engine::UI {
class Image;
}

namespace LoomLib {

// The full-screen cover between stages. Its look is the material of the cover image, whose
// "_Threshold" runs from 0 (uncovered) to 1 (covered); the image draws with its own copy, so the
// material assets stay as loaded. Tweens run on game time with the default ease and end with the
// controller; a transition started while another runs does not stop it.
// Serialised fields: _mCoverImage (reference to an Image), _Materials (asset paths, by kType).
class SceneTransitionsController : public Engine::Behaviour {
public:
    enum class kType : std::int32_t { Black = 0, Soft = 1 };

    // Gives the cover the material of `type`; a type without a material is refused with an error
    // line and the cover keeps its look.
    void SetType(kType type);
    // Covers the screen at once.
    void PrepareTransitionIn();
    // Uncovers the screen over `duration` seconds, hides the cover, then calls `callback`.
    void TransitionIn(float duration, std::function<void()> callback);
    // Covers the screen over `duration` seconds, then calls `callback`; the cover stays shown.
    void TransitionOut(float duration, std::function<void()> callback);
    // Hides the cover.
    void Disable();

    Engine::UI::Image* CoverImage() const;
    void SetCoverImage(Engine::UI::Image* image);
    const std::vector<std::shared_ptr<Engine::Material>>& Materials() const { return _Materials; }
    void SetMaterials(std::vector<std::shared_ptr<Engine::Material>> materials) {
        _Materials = std::move(materials);
    }
    // The cover's "_Threshold" now; 0 without a cover material.
    float Threshold() const;

    void Fields(Engine::FieldVisitor& visitor) override;

    static constexpr const char* ThresholdProperty = "_Threshold";

private:
    void Run(float from, float to, float duration, bool hideAtEnd, std::function<void()> callback);
    void WriteThreshold(float value);
    void ShowCover(bool shown);

    Engine::Ref<Engine::UI::Image> _mCoverImage;
    std::vector<std::shared_ptr<Engine::Material>> _Materials;
};

} // namespace LoomLib

template <> struct Engine::EnumTraits<LoomLib::SceneTransitionsController::kType> {
    static constexpr std::array<EnumEntry, 2> Entries{{{0, "Black"}, {1, "Soft"}}};
};
