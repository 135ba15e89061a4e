/*
 * Emits, moves and draws bursts of particles. Play only marks a burst as due; the next Simulate
 * seeds the generator, calls Emit, then ages and moves the particles and erases the dead ones.
 * Draw reads that list without changing it, turning age into size and colour. Emit takes its
 * randomness from one shared generator state, so the order of the draws is part of what a seed
 * produces.
 */
#include "Engine/Rendering/ParticleSystem.h"

#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/FieldVisitor.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Path.h"
#include "Engine/Rendering/Rasterizer.h"
#include "Engine/Rendering/RenderContext.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>

INKGUARD_REGISTER_COMPONENT(Engine::ParticleSystem);

namespace Engine {

namespace {
// Caps a single burst; bursts of a looping effect can overlap and hold more in total.
constexpr int kMaxCount = 10000;

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A shape of the given pixel radius turned by `radians`, as one contour.
void AddParticleShape(Rendering::Path& path, ParticleShape shape, Vector2 at, float radius, float radians) {
    if (shape == ParticleShape::Circle) {
        path.AddCircle(at, radius);
        return;
    }
    // Ten star corners alternate between the full radius and 0.45 of it, giving five points. The
    // square starts an eighth of a turn round so that it lies flat at angle 0, and its radius
    // reaches the corners, not the sides.
    const int corners = shape == ParticleShape::Square ? 4 : 10;
    const float step = 2.0f * Mathf::PI / static_cast<float>(corners);
    const float start = radians + (shape == ParticleShape::Square ? Mathf::PI * 0.25f : -Mathf::PI * 0.5f);
    for (int i = 0; i < corners; ++i) {
        float r = shape == ParticleShape::Star && i % 2 == 1 ? radius * 0.45f : radius;
        float a = start + step * static_cast<float>(i);
        Vector2 p = at + Vector2(std::cos(a), std::sin(a)) * r;
        i == 0 ? path.MoveTo(p) : path.LineTo(p);
    }
}
} // namespace

float ParticleSystem::Random() {
    // xorshift64*: small, fast and the same on every machine.
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    std::uint64_t r = _rng * 0x2545F4914F6CDD1Dull;
    // The top 24 bits over 2^24 fit a float exactly, so the result is at least 0 and below 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
    if (_playing) return;
    _playing = true;
    _burstDue = true;
    _sinceBurst = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    // A burst still waiting for its first step is dropped, and its play number is not used up.
    _burstDue = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Emit() {
    Vector3 origin = _worldSpace ? GetTransform()->Position() : Vector3::Zero();
    int count = std::clamp(_count, 0, kMaxCount);
    float lo = std::min(_speed.x, _speed.y), hi = std::max(_speed.x, _speed.y);
    for (int i = 0; i < count; ++i) {
        Particle p;
        // The square root spreads particles evenly over the disc: a draw of 0.25 lands at half the
        // radius, which encloses a quarter of the area.
        float around = Random() * 2.0f * Mathf::PI, out = std::sqrt(Random()) * _emitRadius;
        p.position = origin + Vector3(std::cos(around) * out, std::sin(around) * out, 0.0f);
        float angle = (_direction + (Random() - 0.5f) * _spread) * Mathf::Deg2Rad;
        float speed = lo + (hi - lo) * Random();
        p.velocity = Vector2(std::cos(angle), std::sin(angle)) * speed;
        // The floor keeps the lifetime above zero, because Draw divides by it.
        p.lifetime = std::max(_lifetime * (1.0f - Mathf::Clamp01(_lifetimeSpread) * Random()), 1e-3f);
        p.size = 1.0f - Mathf::Clamp01(_sizeSpread) * Random();
        p.rotation = Random() * 360.0f;
        p.spin = (Random() * 2.0f - 1.0f) * _spin;
        // An empty palette takes no draw, so adding a first colour shifts the numbers that later
        // particles get.
        p.color = _palette.empty()
                      ? Color::White()
                      : _palette[std::min(static_cast<size_t>(Random() * static_cast<float>(_palette.size())),
                                          _palette.size() - 1)];
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f || !std::isfinite(dt)) return;
    if (_playing) {
        if (_burstDue) {
            // Seeded here, not in Play, so that a seed set right after the effect is made counts.
            _burstDue = false;
            // Going through uint32 keeps a negative seed from sign-extending into the upper half.
            _rng = SplitMix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(_seed)) ^
                            SplitMix(static_cast<std::uint64_t>(_plays)));
            // Zero is a fixed point of the xorshift steps: every later draw would be 0.
            if (_rng == 0) _rng = 1;
            ++_plays;
            Emit();
        } else if (_loop && _duration > 0.0f) {
            _sinceBurst += dt;
            // A long step catches up on missed bursts: with duration 1, 0.4 elapsed and dt 2, two
            // fire and 0.4 remains.
            while (_sinceBurst >= _duration) {
                _sinceBurst -= _duration;
                Emit();
            }
        }
    }
    // Clamped so strong drag stops a particle instead of reversing it: drag 5 with dt 0.3 would
    // otherwise give -0.5.
    float damping = std::max(0.0f, 1.0f - _drag * dt);
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity.y -= _gravity * dt;
        p.velocity *= damping;
        p.position += Vector3(p.velocity * dt);
        p.rotation += p.spin * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_playing && !_loop && !_burstDue && _particles.empty()) _playing = false;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (_playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Draw(RenderContext& context) {
    if (_particles.empty()) return;
    Vector3 origin = GetTransform()->Position();
    // World-space particles already had the origin added in Emit.
    Vector3 base = _worldSpace ? Vector3::Zero() : origin;
    // One scale, taken at the object's position, sizes all particles, however far they have flown.
    RenderContext::Plane plane = context.LocalPlane(Matrix4x4::Translate(origin));
    const Color tint = EffectiveTint();
    Rendering::Path& path = context.Scratch(0);
    for (const auto& p : _particles) {
        float t = p.age / p.lifetime;
        float size = Mathf::LerpUnclamped(_startSize, _endSize, t) * p.size;
        Vector2 at;
        if (size <= 0.0f || !context.WorldToPixel(base + p.position, at)) continue;
        Color color = p.color * Color::Lerp(_startColor, _endColor, t) * tint;
        if (color.a <= 0.0f) continue;
        float radius = size * 0.5f * plane.pixelScale;
        path.Clear();
        path.SetTolerance(0.2f);
        // Pixel space is y down: negate the turn so that spin keeps its sense.
        AddParticleShape(path, _shape, at, radius, -p.rotation * Mathf::Deg2Rad);
        context.Raster().FillPath(path, color);
    }
}

// Only the settings are visited; live particles, the generator and the play count are left out.
void ParticleSystem::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("count", _count);
    v.Field("duration", _duration);
    v.Field("loop", _loop);
    v.Field("lifetime", _lifetime);
    v.Field("lifetimeSpread", _lifetimeSpread);
    v.Field("speed", _speed);
    v.Field("direction", _direction);
    v.Field("spread", _spread);
    v.Field("gravity", _gravity);
    v.Field("drag", _drag);
    v.Field("emitRadius", _emitRadius);
    v.Field("startSize", _startSize);
    v.Field("endSize", _endSize);
    v.Field("sizeSpread", _sizeSpread);
    v.Field("startColor", _startColor);
    v.Field("endColor", _endColor);
    v.Field("palette", _palette);
    v.Field("shape", _shape);
    v.Field("spin", _spin);
    v.Field("worldSpace", _worldSpace);
    v.Field("playOnAwake", _playOnAwake);
    v.Field("seed", _seed);
}

} // namespace Engine
