#pragma once

#include "Engine/Core/EnumTraits.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Renderer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine {

enum class ParticleShape { Circle, Square, Star };
template <> struct EnumTraits<ParticleShape> {
    static constexpr std::array<EnumEntry, 3> Entries{{{0, "Circle"}, {1, "Square"}, {2, "Star"}}};
};

// Bursts of simple particles: `count` at once when playing starts (and every `duration` seconds
// while looping), each flying off at a random angle within `spread` degrees around `direction`
// (degrees from +x towards +y) at a speed between speed.x and speed.y (units per second), falling
// with `gravity` (units per second squared), slowed by `drag` (per second), living `lifetime`
// seconds less a random part of up to `lifetimeSpread` of it. Size (diameter, world units) goes
// from startSize to endSize over a particle's life, and colour from startColor to endColor,
// multiplied by a colour picked from `palette` when it has any.
//
// The burst leaves from where the object is at the first step after Play, so an effect moved
// right after it is made starts in the right place. Simulated in Update with Time::DeltaTime.
// The same seed gives the same particles: every Play draws from the seed and the number of plays
// before it.
class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vector3 position; // world units (relative to the object when not simulated in world space)
        Vector2 velocity;
        Color color;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f; // factor on the size over life
        float rotation = 0.0f;
        float spin = 0.0f; // degrees per second
    };

    // Starts emitting; does nothing while already playing.
    void Play();
    // Stops emitting; the particles out live on unless `clear`.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    // From Play until Stop or, when not looping, until the last particle of the burst has died.
    bool IsPlaying() const { return _playing; }
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Advances the effect by `seconds`; Update calls it with Time::DeltaTime.
    void Simulate(float seconds);

    int Count() const { return _count; }
    void SetCount(int count) { _count = count; }
    float Lifetime() const { return _lifetime; }
    void SetLifetime(float seconds) { _lifetime = seconds; }
    Vector2 Speed() const { return _speed; }
    void SetSpeed(Vector2 range) { _speed = range; }
    float Gravity() const { return _gravity; }
    void SetGravity(float gravity) { _gravity = gravity; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    ParticleShape Shape() const { return _shape; }
    void SetShape(ParticleShape shape) { _shape = shape; }
    std::int32_t Seed() const { return _seed; }
    void SetSeed(std::int32_t seed) { _seed = seed; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void SetColors(Color start, Color end) {
        _startColor = start;
        _endColor = end;
    }
    float StartSize() const { return _startSize; }
    float EndSize() const { return _endSize; }
    void SetSizes(float start, float end) {
        _startSize = start;
        _endSize = end;
    }

    // Plays when playOnAwake is set.
    void OnEnable() override;
    void Update() override;
    void Draw(RenderContext& context) override;
    void Fields(FieldVisitor& v) override;

private:
    void Emit();
    float Random();

    // Fields.
    int _count = 20;
    float _duration = 1.0f;
    bool _loop = false;
    float _lifetime = 1.0f;
    float _lifetimeSpread = 0.2f;
    Vector2 _speed{2.0f, 5.0f};
    float _direction = 90.0f;
    float _spread = 360.0f;
    float _gravity = 0.0f;
    float _drag = 0.0f;
    float _emitRadius = 0.0f;
    float _startSize = 0.2f;
    float _endSize = 0.0f;
    float _sizeSpread = 0.3f;
    Color _startColor = Color::White();
    Color _endColor = Color::White().WithAlpha(0.0f);
    std::vector<Color> _palette;
    ParticleShape _shape = ParticleShape::Circle;
    float _spin = 0.0f;
    bool _worldSpace = true;
    bool _playOnAwake = true;
    std::int32_t _seed = 1;

    // State.
    std::vector<Particle> _particles;
    bool _playing = false;
    bool _burstDue = false;
    float _sinceBurst = 0.0f;
    std::uint64_t _rng = 0;
    std::uint32_t _plays = 0;
};

} // namespace Engine
