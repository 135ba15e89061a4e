// Writes the game's synthesised sounds as 16-bit WAV files so they can be listened to and shipped.
//   gen_audio DIR [--rate HZ]     (default 22050 Hz, mono)
#include "Engine/Audio/GameSounds.h"
#include "Engine/Audio/Synth.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using Engine::Audio::GameSounds;
using Engine::Audio::Synth;

// Reads a directory and an optional sample rate, builds two groups of effects and the music at
// that rate, and saves each clip as a WAV file named after it, printing its length and levels. A
// bad command line returns 2; a directory or file that can't be written returns 1.
int main(int argc, char** argv) {
    std::string dir;
    int rate = 22050;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rate" && i + 1 < argc) {
            rate = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-' && dir.empty()) {
            dir = arg;
        } else {
            // An unknown option, a second directory or a trailing --rate without a value ends up
            // here; the empty name then triggers the usage text.
            dir.clear();
            break;
        }
    }
    // atoi gives 0 for text that is no number, which the lower limit turns away.
    if (dir.empty() || rate < 8000 || rate > 192000) {
        std::fprintf(stderr, "usage: gen_audio DIR [--rate HZ]   (HZ from 8000 to 192000, default 22050)\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gen_audio: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    auto clips = GameSounds::Effects(rate);
    for (auto& clip : GameSounds::AttackerEffects(rate))
        clips.push_back(std::move(clip));
    clips.push_back(GameSounds::Music(rate));
    for (const auto& clip : clips) {
        const std::string path = (std::filesystem::path(dir) / (clip->Name() + ".wav")).string();
        if (!clip->SaveWav(path)) return 1;
        std::printf("%-10s %6.3f s  peak %.3f  rms %.3f  %s\n", clip->Name().c_str(), clip->Length(),
                    Synth::Peak(clip->Samples()), Synth::Rms(clip->Samples()), path.c_str());
    }
    return 0;
}
