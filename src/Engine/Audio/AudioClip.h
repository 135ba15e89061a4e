#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A sound held in memory as float PCM in [-1, 1], frames interleaved (left, right for stereo).
// Clips are immutable once made, so they can be shared between sources and backends. A clip read
// from a WAV file reads only its headers at load; the samples are read and converted on first use
// of Samples(), so a run without an audio device never pays for them.
// As an asset, Resources::Load<AudioClip>("Audio/Music") reads content/Audio/Music.wav.
class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;
    // Above this a file is refused rather than read, so a hostile size cannot exhaust memory.
    static constexpr std::size_t kMaxWavBytes = 64u * 1024u * 1024u;

    // Null when the layout is impossible (channels not 1 or 2, rate not positive, samples not a
    // whole number of frames); the reason is logged.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                  int channels = 1, int sampleRate = kDefaultSampleRate);
    // 16-bit integer or 32-bit float PCM, mono or stereo. Any other or broken file gives null and
    // a log line that names it. The clip is named after the file's stem.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    // The same parser on bytes already in memory; `name` is used for the clip and the log lines.
    static std::shared_ptr<AudioClip> LoadWavFromMemory(std::string name,
                                                        std::span<const std::uint8_t> bytes);

    // 16-bit PCM at the clip's own rate and channel count. False (and a log line) when the file
    // cannot be written.
    bool SaveWav(const std::string& path) const;
    std::vector<std::uint8_t> EncodeWav16() const;

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    // Safe to call from several threads; the first call decodes.
    const std::vector<float>& Samples() const;
    std::size_t FrameCount() const { return _frameCount; }
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(_sampleRate); }
    // Unique for the life of the process; caches key on it because addresses are reused.
    std::uint64_t Id() const { return _id; }

private:
    // The samples of a WAV data chunk, still encoded: 16-bit PCM or 32-bit float. Either held in
    // `bytes` or, for a file, still on disk at `offset`.
    struct Encoded {
        std::vector<std::uint8_t> bytes;
        std::string file;
        std::size_t offset = 0;
        std::size_t size = 0;
        bool isFloat = false;
    };

    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);
    AudioClip(std::string name, Encoded encoded, int channels, int sampleRate);

    std::string _name;
    mutable std::once_flag _decoded;
    mutable Encoded _encoded;
    mutable std::vector<float> _samples;
    std::size_t _frameCount;
    int _channels;
    int _sampleRate;
    std::uint64_t _id;
};

} // namespace Engine
