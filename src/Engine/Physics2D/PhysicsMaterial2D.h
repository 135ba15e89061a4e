#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// Surface properties shared by colliders and bodies: a content asset (`Physics/Rubber.json`:
// {"friction": 0.4, "bounciness": 0.6}) loaded through Resources. Changes to a material reach the
// colliders that use it at the next physics step.
class PhysicsMaterial2D {
public:
    PhysicsMaterial2D() = default;
    PhysicsMaterial2D(float friction, float bounciness);

    float Friction() const { return _friction; }
    void SetFriction(float friction);
    // 0: no bounce, 1: elastic.
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    // Bumped on every change, so colliders can tell their shapes carry old values.
    std::uint64_t Version() const { return _version; }
    // Counts the changes of every material.
    static std::uint64_t Revision();

    // Reads the JSON form; bad content logs a line naming `file` and gives nullptr.
    static std::shared_ptr<PhysicsMaterial2D> Parse(std::string_view text, const std::string& file);

private:
    float _friction = 0.4f;
    float _bounciness = 0.0f;
    std::uint64_t _version = 0;
};

} // namespace Engine
