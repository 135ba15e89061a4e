/*
 * Builds the game's sound effects, its music loop and the attackers' sounds from generated waves
 * instead of recorded files. A clip starts as a Synth made from the sample rate and a fixed second
 * number. Layers are generated, filtered and shaped as plain sample buffers, then summed into one
 * output buffer at frame offsets. Effects end in Finish, which fades, levels and wraps the buffer
 * as a clip; Music instead mixes into a buffer of fixed length that wraps round. Nothing is shared
 * between clips, so they can be built in any order.
 */
#include "Engine/Audio/GameSounds.h"

#include "Engine/Audio/Synth.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace Engine::Audio {

namespace {

using Buffer = Synth::Buffer;
using Wave = Synth::Waveform;
using Filter = Synth::FilterType;

// The fade comes before levelling so that the peak is measured on the samples that will be heard.
// The other way round, a sound that is loudest in its first 2 ms would end up below the requested
// peak. Callers therefore need not keep their layers' sum within 1, since only the balance between
// layers survives.
std::shared_ptr<AudioClip> Finish(const Synth& s, Buffer b, const char* name, float peak) {
    s.Fade(b, 0.002f, 0.015f);
    Synth::Normalize(b, peak);
    return s.ToClip(name, std::move(b));
}

std::size_t At(const Synth& s, float seconds) {
    return s.Frames(seconds);
}

// A struck bar: the fundamental rings longest, the upper partials die away first.
Buffer Bell(Synth& s, float hz, float seconds, float amplitude) {
    struct Partial {
        float ratio, gain, life;
    };
    // Every partial scales all three arguments. A bell of 1046.5 Hz, 0.55 s and amplitude 0.6 gets
    // its fourth partial at about 4259 Hz, 0.0825 s long and 0.048 loud. The ratio 4.07 is
    // deliberately not whole, so that partial does not fuse with the harmonic ones.
    constexpr std::array<Partial, 4> partials{
        {{1.0f, 1.0f, 1.0f}, {2.0f, 0.35f, 0.55f}, {3.0f, 0.12f, 0.35f}, {4.07f, 0.08f, 0.15f}}};
    Buffer out;
    for (const auto& p : partials) {
        Buffer b = s.Tone(Wave::Sine, seconds * p.life, hz * p.ratio, amplitude * p.gain);
        s.Shape(b, {0.002f, seconds * p.life, 0.0f, 0.01f});
        // The output starts empty and the longest partial comes first, so the later ones fall
        // within its length.
        Synth::Mix(out, b, 0);
    }
    return out;
}

// Soft mallet tone for the tune: a sine with a quick fourth-harmonic knock.
Buffer Mallet(Synth& s, float hz, float seconds, float amplitude) {
    Buffer b = s.Tone(Wave::Sine, seconds, hz, amplitude);
    s.Shape(b, {0.003f, seconds, 0.0f, 0.02f});
    // The knock lasts 0.08 s whatever the note's length, so long and short notes have the same
    // attack. At amplitude 0.5 it enters at 0.15 and the triangle body below at 0.125, both well
    // under the main sine.
    Buffer knock = s.Tone(Wave::Sine, 0.08f, hz * 4.0f, amplitude * 0.3f);
    s.Shape(knock, {0.001f, 0.07f, 0.0f, 0.005f});
    Synth::Mix(b, knock, 0);
    Buffer body = s.Tone(Wave::Triangle, seconds * 0.6f, hz, amplitude * 0.25f);
    s.Shape(body, {0.004f, seconds * 0.6f, 0.0f, 0.02f});
    Synth::Mix(b, body, 0);
    return b;
}

// Square tones under a closing low-pass: a soft pluck. Chord tones share one filter and envelope.
template <std::size_t N>
Buffer Pluck(Synth& s, const std::array<float, N>& notes, float seconds, float amplitude, float brightness) {
    // The notes are summed before filtering, so one filter pass serves the whole chord. The first
    // note sets where the filter closes, which makes the order of the array matter and requires at
    // least one note. A bass note 48 (130.8 Hz) closes at about 196 Hz.
    Buffer b;
    for (float note : notes)
        Synth::Mix(b, s.Tone(Wave::Square, seconds, Synth::NoteHz(note), amplitude), 0);
    s.Filter(b, Filter::LowPass, brightness, Synth::NoteHz(notes[0]) * 1.5f, 0.8f);
    s.Shape(b, {0.002f, seconds, 0.0f, 0.02f});
    return b;
}

Buffer NoiseHit(Synth& s, float seconds, Filter type, float startHz, float endHz, float amplitude,
                float resonance = 0.707f) {
    // The noise is requested at the full sample rate for the finest grain; Eat and Explosion pass
    // lower rates where they want it coarser. Equal start and end frequencies give a filter that
    // stays put, as the hats in Music use.
    Buffer b = s.Tone(Wave::Noise, seconds, static_cast<float>(s.SampleRate()), amplitude);
    s.Filter(b, type, startHz, endHz, resonance);
    s.Shape(b, {0.001f, seconds, 0.0f, 0.005f});
    return b;
}

} // namespace

std::shared_ptr<AudioClip> GameSounds::Clear(int sampleRate) {
    Synth s(sampleRate, 11);
    Buffer out;
    // C E G C rising, then a held C-E on top.
    constexpr std::array<float, 4> arpeggio{84, 88, 91, 96};
    // The four notes start at 0, 0.07, 0.14 and 0.21 s but ring for 0.55 s, so they overlap into a
    // chord.
    for (std::size_t i = 0; i < arpeggio.size(); ++i)
        Synth::Mix(out, Bell(s, Synth::NoteHz(arpeggio[i]), 0.55f, 0.6f),
                   At(s, 0.07f * static_cast<float>(i)));
    // 0.28 s is the next step of the arpeggio (4 × 0.07), so the held pair lands in rhythm.
    Synth::Mix(out, Bell(s, Synth::NoteHz(96), 1.1f, 0.7f), At(s, 0.28f));
    Synth::Mix(out, Bell(s, Synth::NoteHz(100), 1.0f, 0.45f), At(s, 0.28f));
    // Sparkle: quiet high pentatonic blips that thin out.
    constexpr std::array<float, 6> sparkle{96, 98, 100, 103, 105, 108};
    for (int i = 0; i < 14; ++i) {
        // The jitter of up to 0.03 s is smaller than the 0.06 s spacing, so blips stay in order.
        // The last starts between 1.00 and 1.03 s.
        const float t = 0.22f + 0.06f * static_cast<float>(i) + s.Random(0.0f, 0.03f);
        // Cutting 0 to 5.99 down to a whole number gives an index from 0 to 5, so the upper limit
        // must stay below the number of entries. The added 12 raises the note by an octave.
        const float note = sparkle[static_cast<std::size_t>(s.Random(0.0f, 5.99f))] + 12.0f;
        Buffer blip = s.Tone(Wave::Sine, 0.09f, Synth::NoteHz(note), s.Random(0.08f, 0.16f));
        s.Shape(blip, {0.001f, 0.08f, 0.0f, 0.005f});
        // The gain falls from 1 for the first blip to 1 - 13/18, about 0.28, for the last.
        Synth::Mix(out, blip, At(s, t), 1.0f - static_cast<float>(i) / 18.0f);
    }
    s.Echo(out, 0.12f, 0.3f, 2, false);
    return Finish(s, std::move(out), "Clear", 0.85f);
}

std::shared_ptr<AudioClip> GameSounds::BoyDead(int sampleRate) {
    Synth s(sampleRate, 23);
    Buffer out = s.Glide(Wave::Sine, 0.42f, 150.0f, 45.0f, 1.0f);
    s.Shape(out, {0.004f, 0.38f, 0.0f, 0.03f});
    Synth::Mix(out, NoiseHit(s, 0.06f, Filter::LowPass, 900.0f, 400.0f, 0.5f), 0);
    Buffer womp = s.Glide(Wave::Triangle, 0.36f, 220.0f, 110.0f, 0.3f);
    s.Filter(womp, Filter::LowPass, 700.0f);
    s.Shape(womp, {0.01f, 0.32f, 0.0f, 0.04f});
    Synth::Mix(out, womp, 0);
    // Clipping depends on level, so it is done on the raw sum, before Finish scales it. Levelling
    // first would change how strongly the layers are rounded off.
    Synth::SoftClip(out, 1.5f);
    return Finish(s, std::move(out), "BoyDead", 0.8f);
}

std::shared_ptr<AudioClip> GameSounds::Eat(int sampleRate) {
    Synth s(sampleRate, 37);
    Buffer out;
    constexpr std::array<float, 3> bites{0.0f, 0.09f, 0.19f};
    for (std::size_t i = 0; i < bites.size(); ++i) {
        // The bites get softer: 1, 0.83, then 0.66. The gain goes into the generated layers, so
        // they are mixed below without a further factor.
        const float gain = 1.0f - 0.17f * static_cast<float>(i);
        // Even the longest bite, 0.08 s, is over before the next starts 0.09 s after the first,
        // which keeps the crunches separate.
        const float length = s.Random(0.06f, 0.08f);
        // Coarse noise, broken up by a slower random gate, reads as crackling rather than hiss.
        Buffer crunch = s.Tone(Wave::Noise, length, s.Random(6000.0f, 9000.0f), gain);
        Buffer gate = s.Tone(Wave::Noise, length, 420.0f, 1.0f);
        // The gate is made with the same length as the crunch, so one index serves both. Its size
        // scales the noise between 0.35 and 1: a gate sample of -0.5 gives 0.675, so the crunch
        // dips but does not drop out.
        for (std::size_t j = 0; j < crunch.size(); ++j)
            crunch[j] *= 0.35f + 0.65f * std::fabs(gate[j]);
        s.Filter(crunch, Filter::BandPass, s.Random(2200.0f, 3000.0f), 1600.0f, 1.1f);
        s.Shape(crunch, {0.001f, length, 0.0f, 0.005f});
        Buffer body = s.Glide(Wave::Sine, 0.05f, 320.0f, 150.0f, 0.25f * gain);
        s.Shape(body, {0.001f, 0.05f, 0.0f, 0.005f});
        Synth::Mix(out, crunch, At(s, bites[i]));
        Synth::Mix(out, body, At(s, bites[i]));
    }
    return Finish(s, std::move(out), "Eat", 0.85f);
}

std::shared_ptr<AudioClip> GameSounds::Stab(int sampleRate) {
    Synth s(sampleRate, 41);
    Buffer out = s.Glide(Wave::Saw, 0.08f, 900.0f, 200.0f, 0.6f);
    s.Filter(out, Filter::LowPass, 2500.0f);
    s.Shape(out, {0.001f, 0.07f, 0.0f, 0.005f});
    Synth::Mix(out, NoiseHit(s, 0.18f, Filter::HighPass, 2000.0f, 6000.0f, 0.5f), 0);
    // The two tones are about 1.5 apart but not exactly, which gives a metallic ring. They enter 5
    // ms late, just behind the attack.
    for (float hz : {2200.0f, 3310.0f}) {
        Buffer ring = s.Tone(Wave::Sine, 0.2f, hz, 0.15f);
        s.Shape(ring, {0.001f, 0.2f, 0.0f, 0.01f});
        Synth::Mix(out, ring, At(s, 0.005f));
    }
    Buffer thump = s.Glide(Wave::Sine, 0.1f, 180.0f, 70.0f, 0.5f);
    s.Shape(thump, {0.002f, 0.1f, 0.0f, 0.01f});
    Synth::Mix(out, thump, 0);
    return Finish(s, std::move(out), "Stab", 0.85f);
}

std::shared_ptr<AudioClip> GameSounds::Explosion(int sampleRate) {
    Synth s(sampleRate, 53);
    Buffer out = s.Glide(Wave::Sine, 0.7f, 90.0f, 32.0f, 1.0f);
    s.Shape(out, {0.003f, 0.65f, 0.0f, 0.05f});
    // Only the boom is clipped here, which adds overtones to a very low sine. The noise layers
    // join afterwards and meet only the gentler clip at the end.
    Synth::SoftClip(out, 2.0f);
    Buffer blast = s.Tone(Wave::Noise, 1.6f, static_cast<float>(sampleRate), 0.9f);
    s.Filter(blast, Filter::LowPass, 4000.0f, 150.0f, 0.9f);
    s.Shape(blast, {0.004f, 1.5f, 0.0f, 0.1f});
    Synth::Mix(out, blast, 0);
    Buffer rumble = s.Tone(Wave::Noise, 1.5f, 120.0f, 0.6f);
    s.Filter(rumble, Filter::LowPass, 200.0f);
    s.Shape(rumble, {0.02f, 1.4f, 0.0f, 0.1f});
    Synth::Mix(out, rumble, 0);
    // Crackles are scattered over the tail and fade with their start time: 0.2375 loud at 0.05 s,
    // 0.025 at 0.9 s. The latest time must stay below 1 s or the amplitude would turn negative.
    for (int i = 0; i < 25; ++i) {
        const float t = s.Random(0.05f, 0.9f);
        Synth::Mix(out, NoiseHit(s, 0.02f, Filter::BandPass, 1500.0f, 1200.0f, 0.25f * (1.0f - t), 1.5f),
                   At(s, t));
    }
    Synth::SoftClip(out, 1.2f);
    return Finish(s, std::move(out), "Explosion", 0.88f);
}

std::shared_ptr<AudioClip> GameSounds::Coin(int sampleRate) {
    Synth s(sampleRate, 67);
    Buffer out = s.Tone(Wave::Square, 0.075f, Synth::NoteHz(83), 0.5f); // B5
    // This note is 0.075 s long and the second begins at 0.07 s, so they overlap by 5 ms and leave
    // no gap.
    s.Shape(out, {0.002f, 0.07f, 0.8f, 0.005f});
    Buffer ping = s.Tone(Wave::Square, 0.42f, Synth::NoteHz(88), 0.5f); // E6
    s.Shape(ping, {0.001f, 0.4f, 0.0f, 0.03f});
    // Note 100 is an octave above the ping's 88, so it brightens the ping without sounding as a
    // separate note.
    Buffer shine = s.Tone(Wave::Sine, 0.3f, Synth::NoteHz(100), 0.15f);
    s.Shape(shine, {0.001f, 0.3f, 0.0f, 0.02f});
    Synth::Mix(ping, shine, 0);
    Synth::Mix(out, ping, At(s, 0.07f));
    s.Filter(out, Filter::LowPass, 5000.0f);
    return Finish(s, std::move(out), "Coin", 0.65f);
}

std::shared_ptr<AudioClip> GameSounds::Music(int sampleRate) {
    Synth s(sampleRate, 79);
    constexpr int kBars = 8, kEighthsPerBar = 8, kEighths = kBars * kEighthsPerBar;
    // One eighth at 128 beats a minute is 0.234375 s, and 64 of them make exactly 15 s.
    constexpr float kEighth = 60.0f / 128.0f / 2.0f;
    const std::size_t loopFrames = s.Frames(kEighth * kEighths);
    // Positions are scaled from the whole loop instead of adding up rounded eighths, so rounding
    // errors do not build up. At 44100 Hz an eighth is 10335.9375 frames: eighth 63 lands on frame
    // 651164, where 63 rounded eighths would give 651168.
    auto frameOf = [&](float eighth) {
        return static_cast<std::size_t>(std::lround(eighth * static_cast<double>(loopFrames) / kEighths));
    };

    // I vi IV V I vi ii V: chord tones around middle C, bass roots an octave or two down.
    struct Chord {
        float bass;
        std::array<float, 3> tones;
    };
    // Tones are listed from low to high, because Pluck takes its closing frequency from the first
    // one.
    constexpr std::array<Chord, kBars> chords{{{48, {60, 64, 67}},
                                               {45, {57, 60, 64}},
                                               {41, {57, 60, 65}},
                                               {43, {55, 59, 62}},
                                               {48, {60, 64, 67}},
                                               {45, {57, 60, 64}},
                                               {38, {57, 62, 65}},
                                               {43, {59, 62, 67}}}};
    struct Note {
        float pitch, start, length; // start and length in eighths from the top of the loop
    };
    // Lengths add up to 8 in every bar and each note starts where the one before ends, so the tune
    // has no rests. An edit should keep starts and lengths in step.
    constexpr Note melody[] = {
        {76, 0, 2},  {79, 2, 1},  {81, 3, 1},  {79, 4, 2},  {76, 6, 2},               // C
        {74, 8, 1},  {76, 9, 1},  {72, 10, 2}, {69, 12, 4},                           // Am
        {77, 16, 2}, {81, 18, 1}, {79, 19, 1}, {77, 20, 2}, {76, 22, 1}, {77, 23, 1}, // F
        {79, 24, 3}, {74, 27, 1}, {71, 28, 2}, {74, 30, 2},                           // G
        {76, 32, 2}, {79, 34, 1}, {81, 35, 1}, {79, 36, 2}, {84, 38, 2},              // C
        {83, 40, 1}, {81, 41, 1}, {76, 42, 2}, {72, 44, 2}, {76, 46, 2},              // Am
        {77, 48, 2}, {76, 50, 1}, {74, 51, 1}, {81, 52, 2}, {77, 54, 2},              // Dm
        {79, 56, 3}, {77, 59, 1}, {74, 60, 2}, {71, 62, 1}, {74, 63, 1},              // G7
    };

    // The tune repeats itself; notes without noise are made once and reused, which halves the time.
    std::map<std::tuple<char, float, float>, Buffer> made;
    // The kind and the two numbers must cover everything that the maker's result depends on, or a
    // wrong buffer is reused. References into a std::map stay valid when more entries are added,
    // so a returned buffer can be held while others are made.
    auto once = [&](char kind, float a, float b, auto make) -> const Buffer& {
        auto [it, isNew] = made.try_emplace({kind, a, b});
        if (isNew) it->second = make();
        return it->second;
    };

    // Both buffers have the loop's full length from the start, and everything is mixed in with
    // wrapping on, so the length never grows. The lead is kept apart so that the echo applies to
    // the tune alone.
    Buffer mix(loopFrames, 0.0f);
    Buffer lead(loopFrames, 0.0f);
    for (const Note& n : melody) {
        // Notes ring 0.25 s beyond their written length. The last one starts at 14.766 s and ends
        // at 15.25 s, so its final quarter second is folded onto the start of the loop.
        const Buffer& note = once('m', n.pitch, n.length, [&] {
            return Mallet(s, Synth::NoteHz(n.pitch), n.length * kEighth + 0.25f, 0.5f);
        });
        Synth::Mix(lead, note, frameOf(n.start), 1.0f, true);
    }
    // A dotted-eighth echo, folded round so the last notes' echoes open the loop.
    s.Echo(lead, kEighth * 1.5f, 0.28f, 2, true);
    Synth::Mix(mix, lead, 0, 1.0f, true);

    Buffer kick = s.Glide(Wave::Sine, 0.16f, 120.0f, 45.0f, 0.5f);
    s.Shape(kick, {0.002f, 0.15f, 0.0f, 0.01f});
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = chords[static_cast<std::size_t>(bar)];
        const float top = static_cast<float>(bar * kEighthsPerBar);
        // Bass: root, octave, fifth, octave on the beats.
        constexpr std::array<float, 4> steps{0, 12, 7, 12};
        // A beat is two eighths, hence the factor 2 in the start position. Over the first chord
        // the bass plays 48, 60, 55, 60.
        for (int beat = 0; beat < 4; ++beat) {
            const std::array<float, 1> note{c.bass + steps[static_cast<std::size_t>(beat)]};
            // The length and brightness are the same for all bass notes, so the pitch alone
            // identifies one and the second number is simply 0.
            const Buffer& b =
                once('b', note[0], 0, [&] { return Pluck(s, note, kEighth * 1.6f, 0.38f, 900.0f); });
            Synth::Mix(mix, b, frameOf(top + 2.0f * static_cast<float>(beat)), 1.0f, true);
        }
        // Chord stabs on the off-beats.
        const Buffer stab = Pluck(s, c.tones, kEighth * 0.9f, 0.09f, 2400.0f);
        // The stab is built once for the bar and placed on eighths 1, 3, 5 and 7.
        for (int off = 1; off < kEighthsPerBar; off += 2)
            Synth::Mix(mix, stab, frameOf(top + static_cast<float>(off)), 1.0f, true);
        // A quiet pad under each bar.
        const Buffer& pad = once('p', c.tones[0], c.tones[1] * 100.0f + c.tones[2], [&] {
            // The key packs the upper two tones into one number, 64 and 67 giving 6467, which is
            // unique while notes stay below 100. The first tone alone would not do, as four bars
            // with three different chords start on 57... 60 and 64, 60 and 65, 62 and 65 tell them
            // apart.
            Buffer b;
            for (float tone : c.tones)
                Synth::Mix(b, s.Tone(Wave::Triangle, kEighth * 8.4f, Synth::NoteHz(tone), 0.05f), 0);
            // The pad lasts 8.4 eighths, a little more than its bar, so neighbouring pads overlap
            // instead of leaving a hole.
            s.Filter(b, Filter::LowPass, 1200.0f);
            s.Shape(b, {0.25f, 0.5f, 0.8f, 0.35f});
            return b;
        });
        Synth::Mix(mix, pad, frameOf(top), 1.0f, true);
        // Second half: a glockenspiel sixteenth arpeggio two octaves up for lift.
        if (bar >= kBars / 2) {
            for (int i = 0; i < 16; ++i) {
                // Three tones run against an accent on every fourth step, so the accent moves
                // through the chord: steps 0, 4, 8 and 12 fall on tones 0, 1, 2 and 0.
                const float tone = c.tones[static_cast<std::size_t>(i % 3)] + 24.0f;
                const float level = i % 4 == 0 ? 0.09f : 0.05f;
                // The level is part of the key because the same tone occurs both accented and
                // unaccented.
                const Buffer& g = once('g', tone, level, [&] {
                    Buffer b = s.Tone(Wave::Sine, 0.25f, Synth::NoteHz(tone), level);
                    s.Shape(b, {0.001f, 0.24f, 0.0f, 0.01f});
                    return b;
                });
                Synth::Mix(mix, g, frameOf(top + 0.5f * static_cast<float>(i)), 1.0f, true);
            }
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, hats on every eighth.
        for (int beat = 0; beat < 4; beat += 2)
            Synth::Mix(mix, kick, frameOf(top + 2.0f * static_cast<float>(beat)), 1.0f, true);
        for (int beat = 1; beat < 4; beat += 2) {
            // Snares and hats contain noise and are made anew for every hit, so repeated hits do
            // not sound identical.
            Buffer snare = NoiseHit(s, 0.12f, Filter::BandPass, 2000.0f, 1500.0f, 0.5f, 0.8f);
            Buffer tone = s.Tone(Wave::Triangle, 0.06f, 190.0f, 0.12f);
            s.Shape(tone, {0.001f, 0.06f, 0.0f, 0.005f});
            Synth::Mix(snare, tone, 0);
            Synth::Mix(mix, snare, frameOf(top + 2.0f * static_cast<float>(beat)), 1.0f, true);
        }
        for (int e = 0; e < kEighthsPerBar; ++e) {
            // The off-beat hats are the louder ones, 0.2 against 0.11.
            Buffer hat = NoiseHit(s, 0.04f, Filter::HighPass, 7000.0f, 7000.0f, e % 2 ? 0.2f : 0.11f);
            Synth::Mix(mix, hat, frameOf(top + static_cast<float>(e)), 1.0f, true);
        }
    }
    // No fade is applied, since one would put a dip at the loop point.
    Synth::Normalize(mix, 0.7f);
    return s.ToClip("Music", std::move(mix));
}

std::vector<std::shared_ptr<AudioClip>> GameSounds::Effects(int sampleRate) {
    return {Clear(sampleRate), BoyDead(sampleRate),   Eat(sampleRate),
            Stab(sampleRate),  Explosion(sampleRate), Coin(sampleRate)};
}

std::shared_ptr<AudioClip> GameSounds::Buzz(int sampleRate) {
    Synth s(sampleRate, 71);
    // Whole cycles of every voice in 1 s so that the loop has no seam.
    Buffer out;
    // Close but unequal pitches beat against each other: 180 and 187 Hz throb seven times a
    // second.
    for (float hz : {180.0f, 187.0f, 233.0f})
        Synth::Mix(out, s.Tone(Wave::Saw, 1.0f, hz, 0.25f), 0);
    s.Filter(out, Filter::BandPass, 900.0f, 900.0f, 1.2f);
    return Finish(s, std::move(out), "Buzz", 0.5f);
}

std::shared_ptr<AudioClip> GameSounds::Flap(int sampleRate) {
    Synth s(sampleRate, 73);
    Buffer out;
    // Beats of 0.07 s start 0.13 s apart, leaving 0.06 s between them.
    for (int i = 0; i < 3; ++i)
        Synth::Mix(out, NoiseHit(s, 0.07f, Filter::LowPass, 1400.0f, 300.0f, 0.7f), At(s, 0.13f * i));
    return Finish(s, std::move(out), "Flap", 0.7f);
}

std::shared_ptr<AudioClip> GameSounds::CannonShot(int sampleRate) {
    Synth s(sampleRate, 79);
    Buffer out = s.Glide(Wave::Sine, 0.35f, 120.0f, 40.0f, 1.0f);
    s.Shape(out, {0.002f, 0.33f, 0.0f, 0.02f});
    Synth::Mix(out, NoiseHit(s, 0.25f, Filter::LowPass, 3000.0f, 200.0f, 0.8f), 0);
    // The sum of boom and noise is rounded off before levelling, as in BoyDead.
    Synth::SoftClip(out, 1.5f);
    return Finish(s, std::move(out), "CannonShot", 0.85f);
}

std::shared_ptr<AudioClip> GameSounds::Steps(int sampleRate) {
    Synth s(sampleRate, 83);
    Buffer out;
    for (int i = 0; i < 2; ++i) {
        Buffer thud = s.Glide(Wave::Sine, 0.09f, 110.0f, 60.0f, 0.8f);
        s.Shape(thud, {0.002f, 0.08f, 0.0f, 0.01f});
        // The noise is mixed into the thud first, so the two move together when the step is placed
        // at 0 or 0.3 s.
        Synth::Mix(thud, NoiseHit(s, 0.05f, Filter::LowPass, 700.0f, 300.0f, 0.4f), 0);
        Synth::Mix(out, thud, At(s, 0.3f * i));
    }
    return Finish(s, std::move(out), "Steps", 0.75f);
}

std::vector<std::shared_ptr<AudioClip>> GameSounds::AttackerEffects(int sampleRate) {
    return {Buzz(sampleRate), Flap(sampleRate), CannonShot(sampleRate), Steps(sampleRate)};
}

} // namespace Engine::Audio
