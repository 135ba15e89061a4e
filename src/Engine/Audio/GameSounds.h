#pragma once

#include "Engine/Audio/AudioClip.h"

#include <memory>
#include <vector>

namespace Engine::Audio {

// The game's sounds, made in code. Each call builds a fresh mono clip named after the function;
// the same rate always gives the same samples. Effects peak at 0.9 at most and fade in and out.
class GameSounds {
public:
    static constexpr int kRate = AudioClip::kDefaultSampleRate;

    static std::shared_ptr<AudioClip> Clear(int sampleRate = kRate);     // bright rising chime
    static std::shared_ptr<AudioClip> BoyDead(int sampleRate = kRate);   // soft thud
    static std::shared_ptr<AudioClip> Eat(int sampleRate = kRate);       // crunch
    static std::shared_ptr<AudioClip> Stab(int sampleRate = kRate);      // short stab
    static std::shared_ptr<AudioClip> Explosion(int sampleRate = kRate); // boom with a noisy tail
    static std::shared_ptr<AudioClip> Coin(int sampleRate = kRate);      // coin ping
    // 15 s in C major at 128 beats a minute. Notes that ring past the end continue at the start,
    // so the clip loops without a seam.
    static std::shared_ptr<AudioClip> Music(int sampleRate = kRate);

    // The attackers' sounds, played by their own audio sources.
    static std::shared_ptr<AudioClip> Buzz(int sampleRate = kRate);       // a swarm's drone, loops
    static std::shared_ptr<AudioClip> Flap(int sampleRate = kRate);       // leathery wing beats
    static std::shared_ptr<AudioClip> CannonShot(int sampleRate = kRate); // a short dull bang
    static std::shared_ptr<AudioClip> Steps(int sampleRate = kRate);      // two heavy footsteps
    static std::vector<std::shared_ptr<AudioClip>> AttackerEffects(int sampleRate = kRate);

    // The effects in the order of the game's effect indices: Clear, BoyDead, Eat, Stab, Explosion, Coin.
    static std::vector<std::shared_ptr<AudioClip>> Effects(int sampleRate = kRate);
};

} // namespace Engine::Audio
