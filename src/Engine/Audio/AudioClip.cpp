#include "Engine/Audio/AudioClip.h"

#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace Engine {

namespace {

std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Little-endian writer into a buffer sized up front (growing it byte by byte trips GCC's
// overflow analysis and is slower).
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : _p(out.data()) {}
    void U16(std::uint16_t v) {
        *_p++ = static_cast<std::uint8_t>(v & 0xff);
        *_p++ = static_cast<std::uint8_t>(v >> 8);
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            *_p++ = static_cast<std::uint8_t>((v >> (8 * i)) & 0xff);
    }
    void Tag(const char* tag) {
        std::memcpy(_p, tag, 4);
        _p += 4;
    }

private:
    std::uint8_t* _p;
};

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxSampleRate = 384000;

struct WavFormat {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

class WavParser {
public:
    WavParser(std::string_view name, std::span<const std::uint8_t> bytes) : _name(name), _bytes(bytes) {}

    std::shared_ptr<AudioClip> Parse(std::string clipName) {
        if (_bytes.size() < 12 || std::memcmp(_bytes.data(), "RIFF", 4) != 0 ||
            std::memcmp(_bytes.data() + 8, "WAVE", 4) != 0)
            return Fail("not a RIFF/WAVE file");
        std::optional<WavFormat> format;
        std::span<const std::uint8_t> data;
        bool hasData = false;
        std::size_t pos = 12;
        // Chunks may come in any order; unknown ones (LIST, fact, cue ...) are skipped.
        while (_bytes.size() - pos >= 8) {
            const std::uint8_t* header = _bytes.data() + pos;
            const std::size_t size = ReadU32(header + 4);
            pos += 8;
            if (size > _bytes.size() - pos) return Fail("chunk runs past the end of the file");
            std::span<const std::uint8_t> body = _bytes.subspan(pos, size);
            if (std::memcmp(header, "fmt ", 4) == 0) {
                if (format) return Fail("more than one fmt chunk");
                format = ParseFormat(body);
                if (!format) return nullptr;
            } else if (std::memcmp(header, "data", 4) == 0) {
                if (hasData) return Fail("more than one data chunk");
                data = body;
                hasData = true;
            }
            // Chunks are padded to an even size; a missing pad byte on the last chunk is tolerated.
            pos += size + (size & 1);
            if (pos > _bytes.size()) pos = _bytes.size();
        }
        if (!format) return Fail("no fmt chunk");
        if (!hasData) return Fail("no data chunk");
        if (data.size() % static_cast<std::size_t>(format->blockAlign) != 0)
            return Fail("data size is not a whole number of frames");
        if (data.empty()) return Fail("no samples");
        return AudioClip::FromSamples(std::move(clipName), Decode(*format, data), format->channels,
                                      format->sampleRate);
    }

private:
    std::shared_ptr<AudioClip> Fail(std::string_view why) {
        Debug::ForceError("AudioClip: cannot load WAV '" + std::string(_name) + "': " + std::string(why));
        return nullptr;
    }

    std::optional<WavFormat> ParseFormat(std::span<const std::uint8_t> body) {
        if (body.size() < 16) {
            Fail("fmt chunk too short");
            return std::nullopt;
        }
        WavFormat f;
        f.tag = ReadU16(body.data());
        f.channels = ReadU16(body.data() + 2);
        const std::uint32_t rate = ReadU32(body.data() + 4);
        f.blockAlign = ReadU16(body.data() + 12);
        f.bits = ReadU16(body.data() + 14);
        if (f.tag == kFormatExtensible) {
            // The real format is the first two bytes of the sub-format GUID.
            if (body.size() < 40 || ReadU16(body.data() + 16) < 22) {
                Fail("extensible fmt chunk too short");
                return std::nullopt;
            }
            f.tag = ReadU16(body.data() + 24);
        }
        const bool supported =
            (f.tag == kFormatPcm && f.bits == 16) || (f.tag == kFormatFloat && f.bits == 32);
        if (!supported) {
            Fail("unsupported sample format " + std::to_string(f.tag) + " with " + std::to_string(f.bits) +
                 " bits (16-bit PCM or 32-bit float only)");
            return std::nullopt;
        }
        if (f.channels != 1 && f.channels != 2) {
            Fail(std::to_string(f.channels) + " channels (mono or stereo only)");
            return std::nullopt;
        }
        if (rate == 0 || rate > static_cast<std::uint32_t>(kMaxSampleRate)) {
            Fail("sample rate " + std::to_string(rate) + " out of range");
            return std::nullopt;
        }
        f.sampleRate = static_cast<int>(rate);
        if (f.blockAlign != f.channels * f.bits / 8) {
            Fail("block align " + std::to_string(f.blockAlign) + " does not match the format");
            return std::nullopt;
        }
        return f;
    }

    static std::vector<float> Decode(const WavFormat& f, std::span<const std::uint8_t> data) {
        const std::size_t bytesPerSample = static_cast<std::size_t>(f.bits / 8);
        std::vector<float> samples(data.size() / bytesPerSample);
        const std::uint8_t* p = data.data();
        for (float& s : samples) {
            if (f.tag == kFormatPcm) {
                s = static_cast<float>(static_cast<std::int16_t>(ReadU16(p))) / 32768.0f;
            } else {
                const std::uint32_t bits = ReadU32(p);
                float v;
                std::memcpy(&v, &bits, sizeof v);
                // NaN or infinity would poison every mix it reaches.
                s = std::isfinite(v) ? v : 0.0f;
            }
            p += bytesPerSample;
        }
        return samples;
    }

    std::string_view _name;
    std::span<const std::uint8_t> _bytes;
};

// Content names clips by path without the extension ("Audio/Music" is content/Audio/Music.wav).
[[maybe_unused]] const bool g_loaderRegistered = [] {
    Resources::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<AudioClip> {
        const std::string file = Resources::ResolveFile(path.ends_with(".wav") ? path : path + ".wav");
        if (file.empty()) {
            Debug::ForceError("AudioClip '" + path + "': no such .wav file under the content directory");
            return nullptr;
        }
        return AudioClip::LoadWav(file);
    });
    return true;
}();

} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate),
      _id(NextClipId()) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
    if (channels != 1 && channels != 2) {
        Debug::ForceError("AudioClip '" + name + "': " + std::to_string(channels) +
                          " channels (mono or stereo only)");
        return nullptr;
    }
    if (sampleRate <= 0 || sampleRate > kMaxSampleRate) {
        Debug::ForceError("AudioClip '" + name + "': sample rate " + std::to_string(sampleRate) +
                          " out of range");
        return nullptr;
    }
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Debug::ForceError("AudioClip '" + name + "': sample count is not a whole number of frames");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        Debug::ForceError("AudioClip: cannot load WAV '" + path + "': " + ec.message());
        return nullptr;
    }
    if (size > kMaxWavBytes) {
        Debug::ForceError("AudioClip: cannot load WAV '" + path + "': file is larger than " +
                          std::to_string(kMaxWavBytes) + " bytes");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Debug::ForceError("AudioClip: cannot load WAV '" + path + "': read failed");
        return nullptr;
    }
    return WavParser(path, bytes).Parse(std::filesystem::path(path).stem().string());
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFromMemory(std::string name,
                                                        std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxWavBytes) {
        Debug::ForceError("AudioClip: cannot load WAV '" + name + "': larger than " +
                          std::to_string(kMaxWavBytes) + " bytes");
        return nullptr;
    }
    return WavParser(name, bytes).Parse(name);
}

std::vector<std::uint8_t> AudioClip::EncodeWav16() const {
    const auto dataBytes = static_cast<std::uint32_t>(_samples.size() * 2);
    std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataBytes));
    ByteWriter w(out);
    w.Tag("RIFF");
    w.U32(36 + dataBytes);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(kFormatPcm);
    w.U16(static_cast<std::uint16_t>(_channels));
    w.U32(static_cast<std::uint32_t>(_sampleRate));
    w.U32(static_cast<std::uint32_t>(_sampleRate * _channels * 2));
    w.U16(static_cast<std::uint16_t>(_channels * 2));
    w.U16(16);
    w.Tag("data");
    w.U32(dataBytes);
    for (float s : _samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        w.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

bool AudioClip::SaveWav(const std::string& path) const {
    const auto bytes = EncodeWav16();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out ||
        !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Debug::ForceError("AudioClip '" + _name + "': cannot write WAV '" + path + "'");
        return false;
    }
    return true;
}

} // namespace Engine
