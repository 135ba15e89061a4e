#pragma once

#include <cstdint>

namespace Engine {

// The clock of the frame loop. Game time follows the time scale; unscaled time does not.
class Time {
public:
    static float DeltaTime() { return static_cast<float>(_delta * _timeScale); }
    static float UnscaledDeltaTime() { return static_cast<float>(_delta); }
    static float FixedDeltaTime() { return _fixedDelta; }
    static void SetFixedDeltaTime(float v) { _fixedDelta = v > 0.0f ? v : 0.02f; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float v) { _timeScale = v < 0.0f ? 0.0f : v; }
    // Seconds of game time since start.
    static float GameTime() { return static_cast<float>(_gameTime); }
    static double GameTimeAsDouble() { return _gameTime; }
    static float UnscaledTime() { return static_cast<float>(_unscaledTime); }
    static double UnscaledTimeAsDouble() { return _unscaledTime; }
    static float FixedTime() { return static_cast<float>(_fixedTime); }
    static std::int64_t FrameCount() { return _frameCount; }
    // Largest delta a single frame may take (a long stall does not explode the physics).
    static float MaximumDeltaTime() { return _maxDelta; }
    static void SetMaximumDeltaTime(float v) { _maxDelta = v; }
    static bool InFixedStep() { return _inFixedStep; }
    // Fixed steps run since start.
    static std::uint64_t FixedStepCount() { return _fixedStepCount; }

    // Advanced by the frame loop only.
    static void BeginFrame(double delta) {
        _delta = delta;
        _unscaledTime += delta;
        _gameTime += delta * _timeScale;
        ++_frameCount;
    }
    static void BeginFixedStep() { _inFixedStep = true; }
    static void EndFixedStep(float step) {
        _fixedTime += step;
        ++_fixedStepCount;
    }
    static void LeaveFixedStep() { _inFixedStep = false; }
    static void Restart() {
        _delta = _gameTime = _unscaledTime = _fixedTime = 0.0;
        _frameCount = 0;
        _fixedStepCount = 0;
        _timeScale = 1.0f;
    }

private:
    static inline double _delta = 0.0;
    static inline float _timeScale = 1.0f;
    static inline float _fixedDelta = 0.02f;
    static inline float _maxDelta = 1.0f / 3.0f;
    static inline double _gameTime = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline double _fixedTime = 0.0;
    static inline std::int64_t _frameCount = 0;
    static inline std::uint64_t _fixedStepCount = 0;
    static inline bool _inFixedStep = false;
};

} // namespace Engine
