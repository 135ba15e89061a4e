/*
 * Turns WAV files, WAV bytes or raw float samples into shared clips, and writes clips back out as
 * 16-bit WAV. Both WAV entry points run the same chunk parser over a byte-reading callback, then
 * keep the data chunk still encoded, or just its place on disk. The first Samples() call reads and
 * converts it under a once flag and drops the encoded form; clips made from floats have that flag
 * spent at construction. Frame count, channels and rate are fixed at construction, so asking for
 * them never decodes. A static initialiser registers the loader that finds clips by content path.
 */
#include "Engine/Audio/AudioClip.h"

#include "Engine/Content/Resources.h"
#include "Engine/Core/Debug.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace Engine {

namespace {

// The pre-increment makes the first id 1, and the atomic keeps ids distinct when clips are made on
// several threads.
std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

// Built from single bytes, so neither host byte order nor the alignment of p matters: 44 AC gives
// 0xAC44, which is 44100.
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift; a plain byte promotes to int, where a shift by 24 could
// reach the sign bit.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Little-endian writer into a buffer sized up front (growing it byte by byte trips GCC's
// overflow analysis and is slower).
class ByteWriter {
public:
    // Keeps only the raw pointer and checks no bounds, so the vector must already have its full
    // size and must not reallocate while the writer is in use.
    explicit ByteWriter(std::vector<std::uint8_t>& out) : _p(out.data()) {}
    void U16(std::uint16_t v) {
        *_p++ = static_cast<std::uint8_t>(v & 0xff);
        *_p++ = static_cast<std::uint8_t>(v >> 8);
    }
    void U32(std::uint32_t v) {
        // Lowest byte first: 44100 (0xAC44) goes out as 44 AC 00 00.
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
// Shared by the WAV parser and FromSamples, so both hold a clip's rate to 1..384000.
constexpr int kMaxSampleRate = 384000;

// Once ParseFormat has returned one, the tag is either PCM or float; the extensible tag has been
// replaced by its sub-format.
struct WavFormat {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Reads bytes of the file at an offset; false when they cannot be had.
using ByteSource = std::function<bool(std::size_t offset, std::size_t count, std::uint8_t* out)>;

// Walks the chunks reading only their headers and the fmt body, so a file clip needs no more than
// a few small reads until its samples are wanted.
class WavParser {
public:
    // The name is held as a view, so its string must outlive the parser. Both callers build the
    // parser and run Parse() in one expression.
    WavParser(std::string_view name, std::size_t size, ByteSource read)
        : _name(name), _size(size), _read(std::move(read)) {}

    // The offset counts from the start of the file to the first sample byte, past the chunk's
    // 8-byte header; the size leaves out any pad byte.
    struct Parsed {
        WavFormat format;
        std::size_t dataOffset = 0;
        std::size_t dataSize = 0;
    };
    std::optional<Parsed> Parse() {
        std::uint8_t riff[12];
        // The size test comes first so the 12-byte read is in range. The length stored in bytes 4
        // to 7 is not consulted; the real size bounds the walk.
        if (_size < 12 || !_read(0, 12, riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
            std::memcmp(riff + 8, "WAVE", 4) != 0)
            return Fail("not a RIFF/WAVE file");
        std::optional<WavFormat> format;
        Parsed parsed;
        bool hasData = false;
        // Stays at or below _size throughout, so the unsigned subtraction in the loop condition
        // cannot wrap. One to seven stray bytes at the end simply finish the walk.
        std::size_t pos = 12;
        // Chunks may come in any order; unknown ones (LIST, fact, cue ...) are skipped.
        while (_size - pos >= 8) {
            std::uint8_t header[8];
            if (!_read(pos, 8, header)) return Fail("read failed");
            const std::size_t size = ReadU32(header + 4);
            pos += 8;
            // Compared with what is left rather than by adding to pos, so a huge size cannot
            // overflow the sum. Later reads of this chunk rely on this check to stay in range.
            if (size > _size - pos) return Fail("chunk runs past the end of the file");
            if (std::memcmp(header, "fmt ", 4) == 0) {
                if (format) return Fail("more than one fmt chunk");
                // Nothing past the extensible layout's 40 bytes is used.
                std::uint8_t body[40];
                // A shorter body fills only part of the array; passing on the used length keeps
                // ParseFormat away from the uninitialised rest.
                const std::size_t used = std::min(size, sizeof body);
                if (!_read(pos, used, body)) return Fail("read failed");
                format = ParseFormat({body, used});
                // ParseFormat has already logged the reason, so calling Fail here would log twice.
                if (!format) return std::nullopt;
            } else if (std::memcmp(header, "data", 4) == 0) {
                if (hasData) return Fail("more than one data chunk");
                // Only the place is noted. The fmt chunk may still be ahead, so the whole-frame
                // check has to wait until the walk is over.
                parsed.dataOffset = pos;
                parsed.dataSize = size;
                hasData = true;
            }
            // Chunks are padded to an even size; a missing pad byte on the last chunk is tolerated.
            pos += size + (size & 1);
            // A 5-byte chunk moves pos by 6. If it is the last one and has no pad byte, pos lands
            // one past the end, and without this cap the loop condition would wrap to a huge
            // value.
            if (pos > _size) pos = _size;
        }
        if (!format) return Fail("no fmt chunk");
        if (!hasData) return Fail("no data chunk");
        // ParseFormat lets through only block aligns of 2, 4 or 8, so the divisor is never zero.
        if (parsed.dataSize % static_cast<std::size_t>(format->blockAlign) != 0)
            return Fail("data size is not a whole number of frames");
        if (parsed.dataSize == 0) return Fail("no samples");
        parsed.format = *format;
        return parsed;
    }

private:
    // The nullopt_t result converts to any empty optional, which lets Parse log and leave in one
    // return statement.
    std::nullopt_t Fail(std::string_view why) {
        Debug::ForceError("AudioClip: cannot load WAV '" + std::string(_name) + "': " + std::string(why));
        return std::nullopt;
    }

    std::optional<WavFormat> ParseFormat(std::span<const std::uint8_t> body) {
        // The plain layout is read up to the bit depth at offsets 14 and 15, hence 16 bytes at
        // least.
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
        // The extensible layout is 16 base bytes, a 2-byte extension size and 22 bytes of
        // extension, 40 in all.
        if (f.tag == kFormatExtensible) {
            // The real format is the first two bytes of the sub-format GUID.
            if (body.size() < 40 || ReadU16(body.data() + 16) < 22) {
                Fail("extensible fmt chunk too short");
                return std::nullopt;
            }
            // Replacing the tag lets the support test below and the callers' float test treat
            // plain and extensible files alike.
            f.tag = ReadU16(body.data() + 24);
        }
        // Tag and bit depth are tested as a pair because Decode has exactly two paths, 2-byte
        // integers and 4-byte floats.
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
        // Tested while still unsigned, so a rate too large for int is refused before the narrowing
        // cast.
        if (rate == 0 || rate > static_cast<std::uint32_t>(kMaxSampleRate)) {
            Fail("sample rate " + std::to_string(rate) + " out of range");
            return std::nullopt;
        }
        f.sampleRate = static_cast<int>(rate);
        // Decode steps through tightly packed samples, so padded frames are refused. For 16-bit
        // stereo the only accepted value is 2 * 16 / 8 = 4.
        if (f.blockAlign != f.channels * f.bits / 8) {
            Fail("block align " + std::to_string(f.blockAlign) + " does not match the format");
            return std::nullopt;
        }
        return f;
    }

    std::string_view _name;
    std::size_t _size;
    ByteSource _read;
};

bool ReadFileAt(std::ifstream& in, std::size_t offset, std::size_t count, std::uint8_t* out) {
    // A read that ran past the end leaves the fail bit set, and seekg would then fail too. A short
    // read also sets that bit, so fewer bytes than asked count as failure.
    in.clear();
    return static_cast<bool>(in.seekg(static_cast<std::streamoff>(offset))) &&
           static_cast<bool>(in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count)));
}

// Keeps the interleaving, one float per encoded sample. The division would drop a partial sample
// at the end, but the parser admits only whole frames.
std::vector<float> Decode(bool isFloat, std::span<const std::uint8_t> data) {
    const std::size_t bytesPerSample = isFloat ? 4u : 2u;
    std::vector<float> samples(data.size() / bytesPerSample);
    const std::uint8_t* p = data.data();
    for (float& s : samples) {
        if (!isFloat) {
            // The cast to a signed type restores negative values: 0x8000 becomes -32768 and so
            // -1.0, while 0x7FFF gives about 0.99997.
            s = static_cast<float>(static_cast<std::int16_t>(ReadU16(p))) / 32768.0f;
        } else {
            const std::uint32_t bits = ReadU32(p);
            float v;
            std::memcpy(&v, &bits, sizeof v);
            // NaN or infinity would poison every mix it reaches; a clip holds samples in [-1, 1].
            s = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
        p += bytesPerSample;
    }
    return samples;
}

// Content names clips by path without the extension ("Audio/Music" is content/Audio/Music.wav).
[[maybe_unused]] const bool g_loaderRegistered = [] {
    // The bool's value is not used; initialising it is what makes the registration run.
    Resources::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<AudioClip> {
        // "Audio/Music" and "Audio/Music.wav" both ask for the same file name.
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

// The frame count comes from the member, as the parameter has been moved from by then. This needs
// _samples to stay declared before _frameCount, and channels to be non-zero.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)),
      _frameCount(_samples.size() / static_cast<std::size_t>(channels)), _channels(channels),
      _sampleRate(sampleRate), _id(NextClipId()) {
    // Spends the flag; otherwise the first Samples() call would replace the samples with the
    // decoding of an empty _encoded.
    std::call_once(_decoded, [] {});
}

// Works from the stated size because a file clip holds no bytes yet. For 16-bit stereo, 176400
// bytes are 88200 samples, or 44100 frames.
AudioClip::AudioClip(std::string name, Encoded encoded, int channels, int sampleRate)
    : _name(std::move(name)), _encoded(std::move(encoded)),
      _frameCount(_encoded.size / (_encoded.isFloat ? 4u : 2u) / static_cast<std::size_t>(channels)),
      _channels(channels), _sampleRate(sampleRate), _id(NextClipId()) {}

const std::vector<float>& AudioClip::Samples() const {
    // Other threads wait here until the first call has finished. After that the vector no longer
    // changes, so the returned reference is good for as long as the clip lives.
    std::call_once(_decoded, [this] {
        if (!_encoded.file.empty()) {
            // A file clip reads its samples only now.
            std::ifstream in(_encoded.file, std::ios::binary);
            // Sized before the stream is tested, so a failed read still yields as many samples as
            // _frameCount promises.
            _encoded.bytes.resize(_encoded.size);
            if (!in || !ReadFileAt(in, _encoded.offset, _encoded.size, _encoded.bytes.data())) {
                Debug::ForceError("AudioClip: cannot read the samples of WAV '" + _encoded.file +
                                  "'; the clip stays silent");
                // A failed read may have filled part of the buffer. Zero bytes decode to 0.0 in
                // both formats.
                std::fill(_encoded.bytes.begin(), _encoded.bytes.end(), std::uint8_t{0});
            }
        }
        _samples = Decode(_encoded.isFloat, _encoded.bytes);
        // Releases the encoded bytes and resets the other fields, so nothing may rely on _encoded
        // after decoding.
        _encoded = {};
    });
    return _samples;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
    // Must come before the frame check below, which divides by the channel count.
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
    // Five samples in stereo are refused. An empty vector passes and gives a clip of zero frames,
    // whereas the WAV parser refuses a file without samples.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Debug::ForceError("AudioClip '" + name + "': sample count is not a whole number of frames");
        return nullptr;
    }
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::error_code ec;
    // With the error_code overload a missing file is reported through ec instead of an exception.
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
    if (!in) {
        Debug::ForceError("AudioClip: cannot load WAV '" + path + "': read failed");
        return nullptr;
    }
    auto parsed = WavParser(path, static_cast<std::size_t>(size),
                            [&](std::size_t at, std::size_t n, std::uint8_t* out) {
                                return ReadFileAt(in, at, n, out);
                            })
                      .Parse();
    if (!parsed) return nullptr;
    Encoded encoded;
    encoded.isFloat = parsed->format.tag == kFormatFloat;
    // The stream closes on return; Samples() opens the file again by this path.
    encoded.file = path;
    encoded.offset = parsed->dataOffset;
    encoded.size = parsed->dataSize;
    return std::shared_ptr<AudioClip>(new AudioClip(std::filesystem::path(path).stem().string(),
                                                    std::move(encoded), parsed->format.channels,
                                                    parsed->format.sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFromMemory(std::string name,
                                                        std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxWavBytes) {
        Debug::ForceError("AudioClip: cannot load WAV '" + name + "': larger than " +
                          std::to_string(kMaxWavBytes) + " bytes");
        return nullptr;
    }
    auto parsed = WavParser(name, bytes.size(), [&](std::size_t at, std::size_t n, std::uint8_t* out) {
                      // Needs no bounds check, since the parser tests each range against the size
                      // it was given before it reads.
                      std::memcpy(out, bytes.data() + at, n);
                      return true;
                  }).Parse();
    if (!parsed) return nullptr;
    const auto data = bytes.subspan(parsed->dataOffset, parsed->dataSize);
    Encoded encoded;
    // Copied because the span is the caller's memory and decoding may come much later. The file
    // field stays empty, which tells Samples() that the bytes are already here.
    encoded.bytes.assign(data.begin(), data.end());
    encoded.isFloat = parsed->format.tag == kFormatFloat;
    encoded.size = parsed->dataSize;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(encoded),
                                                    parsed->format.channels, parsed->format.sampleRate));
}

std::vector<std::uint8_t> AudioClip::EncodeWav16() const {
    const auto dataBytes = static_cast<std::uint32_t>(Samples().size() * 2);
    // The 44 header bytes are 12 for RIFF/WAVE, 24 for the fmt chunk and 8 for the data chunk's
    // header. The writes below must add up to exactly this size.
    std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(dataBytes));
    ByteWriter w(out);
    w.Tag("RIFF");
    // Counts everything after this field: the 44 header bytes less the first 8, plus the samples.
    w.U32(36 + dataBytes);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(kFormatPcm);
    w.U16(static_cast<std::uint16_t>(_channels));
    w.U32(static_cast<std::uint32_t>(_sampleRate));
    // Bytes per second; 44100 Hz stereo gives 176400.
    w.U32(static_cast<std::uint32_t>(_sampleRate * _channels * 2));
    w.U16(static_cast<std::uint16_t>(_channels * 2));
    w.U16(16);
    w.Tag("data");
    w.U32(dataBytes);
    for (float s : Samples()) {
        // Scaling by 32767 keeps +1.0 within 16 bits, where 32768 would not fit. The clamp matters
        // because FromSamples does not check sample values.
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
