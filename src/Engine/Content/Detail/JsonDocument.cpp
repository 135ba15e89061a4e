/*
 * Turns JSON text into a flat array of nodes in document order, each container followed directly
 * by its contents. Parse moves the text into the document; JsonParser then walks it once, with its
 * own stack of open containers in place of recursion, and decodes strings inside the text itself.
 * Nodes therefore point into that text, which must stay put as long as they are used. A last pass
 * over the finished array settles duplicate keys and builds sorted indexes for large objects,
 * which FindMember and SortedMembers rely on.
 */
#include "Engine/Content/Detail/JsonDocument.h"

#include "Engine/Content/ContentLimits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::Detail {

namespace {

constexpr std::uint32_t kScannedMembers = JsonNode::kScannedMembers;

std::uint64_t KeyBit(std::string_view key) {
    return JsonNode::KeyBit(key);
}

// The index is sorted with this order and FindMember's binary search compares keys the same way;
// change one and the other must follow.
bool KeyLess(const JsonNode* a, const JsonNode* b) {
    return a->Key() < b->Key();
}

// Gives -1 for anything but a hex digit, the closing zero byte included, which is what stops
// Escape at the end of the text.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Bytes a string holds as they are: printable ASCII but the quote and the backslash.
constexpr auto kPlain = [] {
    // Entries not set below stay false. That covers the zero byte, so a scan driven by this table
    // cannot run past the end of the text.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

bool Continuation(char c) {
    // Continuation bytes have the form 10xxxxxx, so only the top two bits are compared.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

const JsonNode* JsonNode::FindMember(std::string_view key) const {
    // The raw count, duplicates included, decides whether an index exists, just as in Finish. The
    // index itself holds only the _length surviving members, so the search range uses that.
    if (_count > kScannedMembers) {
        const JsonNode* const* first = _sorted;
        const JsonNode* const* last = _sorted + _length;
        auto it = std::lower_bound(first, last, key,
                                   [](const JsonNode* m, std::string_view k) { return m->Key() < k; });
        return it != last && (*it)->Key() == key ? *it : nullptr;
    }
    // The first member sits right after its object, and adding a member's span skips everything
    // nested in it. Length and first character are compared first to spare most memcmp calls.
    const JsonNode* m = this + 1;
    const auto size = static_cast<std::uint32_t>(key.size());
    for (std::uint32_t i = 0; i < _count; ++i, m += m->_span)
        if (m->_keyLength == size && !m->_shadowed && (size == 0 || m->_key[0] == key[0]) &&
            std::memcmp(m->_key, key.data(), size) == 0)
            return m;
    return nullptr;
}

std::vector<const JsonNode*> JsonNode::SortedMembers() const {
    std::vector<const JsonNode*> members;
    if (_type != JsonType::Object) return members;
    if (_count > kScannedMembers) return {_sorted, _sorted + _length};
    members.reserve(_length);
    for (auto& m : *this)
        members.push_back(&m);
    std::sort(members.begin(), members.end(), KeyLess); // keys are unique once duplicates are shadowed
    return members;
}

// Parses one document in a single run: the cursor, the stack and the depth flag are not reset for
// a second one.
class JsonParser {
public:
    explicit JsonParser(JsonDocument& doc) : _doc(doc) {}

    bool Run(std::string& error) {
        _p = _doc._text.data();
        _end = _p + _doc._text.size();
        // Only an estimate of one node per sixteen bytes. The array may still grow and move while
        // parsing, so open containers are remembered by index, not by pointer.
        _doc._nodes.reserve(_doc._text.size() / 16 + 4);
        // A byte order mark may lead the text.
        if (_end - _p >= 3 && _p[0] == '\xEF' && _p[1] == '\xBB' && _p[2] == '\xBF') _p += 3;
        if (!Document()) {
            if (_tooDeep)
                error = DepthPath() + ": nested deeper than " + std::to_string(ContentLimits::kMaxJsonDepth) +
                        " levels";
            else
                error = "not valid JSON";
            return false;
        }
        // Runs only once every node is in place, because the sorted index stores pointers to
        // nodes.
        Finish();
        return true;
    }

private:
    struct Frame {
        // Index of the container's node in the document's array.
        std::uint32_t node;
        // Elements begun so far, duplicate keys included. It gives the next element its ordinal.
        std::uint32_t count;
        std::string_view key; // the member being read, for the depth error's path
        bool array;
        bool open; // no element read yet
    };

    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

    void SkipSpace() {
        // Most gaps are none or one byte (": ", ","); indentation runs go sixteen bytes at a time.
        if (!IsSpace(*_p)) return;
        // One space was found; a second look at a single byte settles the common case before the
        // wide loop is tried.
        ++_p;
        if (!IsSpace(*_p)) return;
#if defined(__SSE2__)
        // The load reads sixteen bytes, so it runs only while that many remain; the byte loop
        // below handles the tail.
        while (_end - _p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(_p));
            const __m128i space = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
            // Inverted so that a set bit marks a byte that is not a space. With three spaces
            // before a quote the lowest set bit is 3, and the cursor moves on by 3.
            const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(space)) & 0xFFFFu;
            if (other != 0) {
                _p += __builtin_ctz(other);
                return;
            }
            _p += 16;
        }
#endif
        // The text's closing zero byte ends the run.
        while (IsSpace(*_p))
            ++_p;
    }

    // Each turn of the outer loop reads one value; the inner loop then moves to the place of the
    // next. For [1,2]: '[' pushes a frame, 1 is read, the comma leads to 2, then ']' pops the
    // frame and the empty stack leaves only the end of the text to check.
    bool Document() {
        SkipSpace();
        std::string_view key;
        for (;;) {
            if (!Value(key)) return false;
            // After a value (or the opening of a container): the next element, or closings.
            for (;;) {
                SkipSpace();
                // A zero byte ends the text, as it always has for content.
                if (_stack.empty()) return *_p == '\0';
                Frame& f = _stack.back();
                const char close = f.array ? ']' : '}';
                if (*_p == close) {
                    ++_p;
                    Close();
                    // The closed container is itself a finished element of its parent, so the
                    // parent's comma or closing bracket is looked for next.
                    continue;
                }
                if (!f.open) {
                    if (*_p != ',') return false;
                    ++_p;
                    SkipSpace();
                }
                // A closing bracket is accepted only before a comma is consumed. After one, an
                // element must follow, so [1,] fails in Value and {"a":1,} fails at the missing
                // quote.
                f.open = false;
                if (!f.array) {
                    if (*_p != '"' || !String(key)) return false;
                    // Kept in the frame because the local key is overwritten by nested objects,
                    // while the depth error needs the key at every level.
                    f.key = key;
                    SkipSpace();
                    if (*_p != ':') return false;
                    ++_p;
                    SkipSpace();
                }
                break;
            }
        }
    }

    // The returned reference holds only until the next Add, which may move the array.
    JsonNode& Add(JsonType type, std::string_view key) {
        JsonNode& n = _doc._nodes.emplace_back();
        n._type = type;
        n._u = 0;
        if (!_stack.empty()) {
            Frame& f = _stack.back();
            n._ordinal = f.count++;
            // An array element gets no key: the one passed in may be left over from an earlier
            // member.
            if (!f.array) {
                n._key = key.data();
                n._keyLength = static_cast<std::uint32_t>(key.size());
            }
        }
        return n;
    }

    bool Value(std::string_view key) {
        switch (*_p) {
        case '{':
        case '[': {
            const bool array = *_p == '[';
            if (!_stack.empty()) ++_stack.back().count; // counted before the check, for the error path
            // With 1024 containers open, the next one is refused; exactly 1024 levels still pass.
            if (_stack.size() >= static_cast<std::size_t>(ContentLimits::kMaxJsonDepth)) {
                _tooDeep = true;
                return false;
            }
            // Undoes the early count, since Add counts this container again.
            if (!_stack.empty()) --_stack.back().count;
            ++_p;
            // Taken before Add, so it is the index the new node is about to get.
            const auto index = static_cast<std::uint32_t>(_doc._nodes.size());
            Add(array ? JsonType::Array : JsonType::Object, key);
            _stack.push_back({index, 0, {}, array, true});
            return true;
        }
        case '"': {
            std::string_view s;
            if (!String(s)) return false;
            JsonNode& n = Add(JsonType::String, key);
            // Points at the decoded bytes inside the document's text; nothing is copied.
            n._s = s.data();
            n._length = static_cast<std::uint32_t>(s.size());
            return true;
        }
        case 't':
            return Literal("true", key, JsonType::Bool, true);
        case 'f':
            return Literal("false", key, JsonType::Bool, false);
        case 'n':
            return Literal("null", key, JsonType::Null, false);
        default:
            return Number(key);
        }
    }

    // Checks only the word itself. In a text such as truex the leftover x is refused by Document,
    // which expects a comma, a closing bracket or the end.
    bool Literal(std::string_view word, std::string_view key, JsonType type, bool value) {
        if (static_cast<std::size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
            return false;
        _p += word.size();
        Add(type, key)._b = value;
        return true;
    }

    bool Number(std::string_view key) {
        const char* start = _p;
        const bool negative = *_p == '-';
        if (negative) ++_p;
        // The digits are gathered on the way, up to 19 of them (they cannot overflow 64 bits).
        std::uint64_t mantissa = 0;
        int digits = 0;
        bool exact = true;
        auto digit = [this] { return *_p >= '0' && *_p <= '9'; };
        auto take = [&] {
            // Digits past the nineteenth are counted but not gathered; clearing exact then sends
            // the number to from_chars, which reads the original characters.
            if (digits < 19)
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(*_p - '0');
            else
                exact = false;
            ++digits;
            ++_p;
        };
        // A leading zero stands alone: for 01 the number ends after the 0, and Document refuses
        // the 1.
        if (*_p == '0') {
            ++_p;
        } else if (digit()) {
            while (digit())
                take();
        } else {
            return false;
        }
        bool integer = true;
        int exponent = 0;
        if (*_p == '.') {
            ++_p;
            if (!digit()) return false;
            while (digit()) {
                take();
                // Each fraction digit joins the mantissa and lowers the power of ten: 1.25 becomes
                // 125 with exponent -2.
                --exponent;
            }
            integer = false;
        }
        if (*_p == 'e' || *_p == 'E') {
            ++_p;
            const bool down = *_p == '-';
            if (*_p == '+' || *_p == '-') ++_p;
            if (!digit()) return false;
            int e = 0;
            while (digit()) {
                // Stops growing once it reaches 100000, so a long exponent cannot overflow the
                // int. Its remaining digits are still consumed, and the value is already far
                // outside the fast path.
                if (e < 100000) e = e * 10 + (*_p - '0');
                ++_p;
            }
            exponent += down ? -e : e;
            integer = false;
        }
        const char* stop = _p;
        if (integer) {
            if (exact && !negative) {
                Add(JsonType::Unsigned, key)._u = mantissa;
                return true;
            }
            // The limit is 2^63, the size of the most negative 64-bit integer. Unsigned 0 -
            // mantissa wraps and the cast makes it negative: 5 becomes 2^64 - 5, read as -5.
            if (exact && mantissa <= (std::uint64_t{1} << 63)) {
                Add(JsonType::Integer, key)._i = static_cast<std::int64_t>(0 - mantissa);
                return true;
            }
            // Twenty-digit values up to 18446744073709551615 still fit 64 bits but were not
            // gathered above, so they are read again from the text.
            if (!negative) {
                std::uint64_t v;
                if (std::from_chars(start, stop, v).ec == std::errc()) {
                    Add(JsonType::Unsigned, key)._u = v;
                    return true;
                }
            }
            // Integers past 64 bits are read as floating point.
        }
        // A mantissa and a power of ten both exact as doubles give the correctly rounded result in
        // one operation; anything else goes the long way.
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        double d = 0;
        if (exact && mantissa <= (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
            d = static_cast<double>(mantissa);
            // Divides for negative exponents because 10^2 is exact as a double and 10^-2 is not:
            // 1.25 is computed as 125 / 100, rounded once.
            d = exponent < 0 ? d / kPowers[-exponent] : d * kPowers[exponent];
            if (negative) d = -d;
        } else {
            auto [_, ec] = std::from_chars(start, stop, d);
            if (ec == std::errc::result_out_of_range) {
                // Underflow reads as zero or a subnormal, overflow as infinity (refused below).
                std::string token(start, stop);
                // On a range error from_chars leaves d untouched and does not tell overflow from
                // underflow; strtod does, so 1e-400 is accepted as 0 and 1e400 is refused.
                d = std::strtod(token.c_str(), nullptr);
            } else if (ec != std::errc()) {
                return false;
            }
        }
        if (!std::isfinite(d)) return false;
        Add(JsonType::Float, key)._d = d;
        return true;
    }

    // Reads a string at the opening quote, decoding escapes into the text itself.
    bool String(std::string_view& out) {
        // _p now marks the first content byte and stays there until the closing quote, while p
        // runs ahead.
        char* p = ++_p;
#if defined(__SSE2__)
        // Sixteen plain bytes at a time: the first quote, backslash, control or non-ASCII byte stops it
        // (bytes from 0x80 are negative as signed and so below the space too).
        while (_end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i special = _mm_or_si128(
                _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)),
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
            const unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(special));
            if (stop != 0) {
                p += __builtin_ctz(stop);
                break;
            }
            p += 16;
        }
#endif
        while (kPlain[static_cast<unsigned char>(*p)])
            ++p;
        char* w = p;
        for (;;) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                // Ends at w, not p: after an escape the decoded string is shorter than its source.
                // The view must be built before _p moves past the quote.
                out = std::string_view(_p, static_cast<std::size_t>(w - _p));
                _p = p + 1;
                return true;
            }
            if (c < 0x20) return false; // control characters, and the end of the text
            if (c == '\\') {
                ++p;
                switch (*p) {
                case '"':
                    *w++ = '"';
                    break;
                case '\\':
                    *w++ = '\\';
                    break;
                case '/':
                    *w++ = '/';
                    break;
                case 'b':
                    *w++ = '\b';
                    break;
                case 'f':
                    *w++ = '\f';
                    break;
                case 'n':
                    *w++ = '\n';
                    break;
                case 'r':
                    *w++ = '\r';
                    break;
                case 't':
                    *w++ = '\t';
                    break;
                case 'u': {
                    std::uint32_t cp;
                    if (!Escape(p, cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        std::uint32_t low;
                        if (p[1] != '\\' || p[2] != 'u') return false;
                        p += 2;
                        if (!Escape(p, low) || low < 0xDC00 || low > 0xDFFF) return false;
                        // Each half carries ten bits. D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return false;
                    }
                    w = Utf8(w, cp);
                    break;
                }
                default:
                    return false;
                }
                // Steps over the escape's last character, where Escape also leaves p.
                ++p;
                continue;
            }
            if (c < 0x80) {
                *w++ = *p++;
                continue;
            }
            // UTF-8: well-formed sequences only (no overlong forms, surrogates or code points past
            // U+10FFFF). The text's terminating zero is no continuation byte, so this stops there.
            int more;
            bool ok;
            const auto c1 = static_cast<unsigned char>(p[1]);
            if (c >= 0xC2 && c <= 0xDF) {
                more = 1;
                ok = Continuation(p[1]);
            } else if (c >= 0xE0 && c <= 0xEF) {
                more = 2;
                // After E0 a second byte below A0 would be an overlong form; after ED one above 9F
                // would encode a surrogate.
                const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
                const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
                ok = c1 >= lo && c1 <= hi && Continuation(p[2]);
            } else if (c >= 0xF0 && c <= 0xF4) {
                more = 3;
                // After F0 a second byte below 90 would be overlong; after F4 one above 8F would
                // pass U+10FFFF.
                const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
                const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
                ok = c1 >= lo && c1 <= hi && Continuation(p[2]) && Continuation(p[3]);
            } else {
                return false;
            }
            if (!ok) return false;
            for (int i = 0; i <= more; ++i)
                *w++ = *p++;
        }
    }

    // Reads the four hex digits after "\u" (p is at the 'u'), leaving p on the last digit.
    static bool Escape(char*& p, std::uint32_t& cp) {
        cp = 0;
        for (int i = 1; i <= 4; ++i) {
            const int h = Hex(p[i]);
            if (h < 0) return false;
            cp = cp * 16 + static_cast<std::uint32_t>(h);
        }
        p += 4;
        return true;
    }

    static char* Utf8(char* w, std::uint32_t cp) {
        // Picks the shortest form, one to four bytes. For example 0xE9 takes two: 0xC0 | 3 = C3,
        // then 0x80 | 0x29 = A9.
        if (cp < 0x80) {
            *w++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *w++ = static_cast<char>(0xC0 | (cp >> 6));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *w++ = static_cast<char>(0xE0 | (cp >> 12));
            *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *w++ = static_cast<char>(0xF0 | (cp >> 18));
            *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
        return w;
    }

    void Close() {
        const Frame f = _stack.back();
        _stack.pop_back();
        JsonNode& n = _doc._nodes[f.node];
        // Counts the container and everything inside it, which is complete only now. In [1,[2]]
        // the inner array closes with span 2 and the outer one with span 4.
        n._span = static_cast<std::uint32_t>(_doc._nodes.size() - f.node);
        n._count = f.count;
        // Starts equal to the raw count; Finish lowers it for each shadowed member of an object.
        n._length = f.count;
    }

    // The path of the container that went too deep; long paths keep their start and end.
    std::string DepthPath() const {
        std::vector<std::string> parts;
        parts.reserve(_stack.size());
        for (auto& f : _stack)
            parts.push_back(f.array ? std::to_string(f.count - 1) : std::string(f.key));
        std::string path;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Keeps the first six and last six steps: with 1024 parts, 0 to 5 are written, then
            // "...", then 1018 to 1023.
            if (parts.size() > 12 && i == 6) {
                path += "/...";
                i = parts.size() - 6;
            }
            path += "/" + parts[i];
        }
        return path;
    }

    // Duplicate keys: the last one wins, the earlier ones are shadowed. Large objects get their index.
    void Finish() {
        auto& nodes = _doc._nodes;
        // Counts duplicates too, so it is an upper bound on what the index will hold.
        std::size_t indexed = 0;
        for (auto& n : nodes)
            if (n._type == JsonType::Object && n._count > kScannedMembers) indexed += n._count;
        _doc._sorted.reserve(indexed); // the index points into it: it must not move
        std::vector<JsonNode*> members;
        for (auto& n : nodes) {
            if (n._type != JsonType::Object) continue;
            if (n._count <= kScannedMembers) {
                // Only a key whose filter bit is already set can repeat an earlier one.
                n._u = 0;
                JsonNode* m = &n + 1;
                for (std::uint32_t i = 0; i < n._count; ++i, m += m->_span) {
                    const std::uint64_t bit = KeyBit(m->Key());
                    // Different keys can share a bit, so a hit only starts the search and the key
                    // comparison decides.
                    if (n._u & bit) {
                        JsonNode* earlier = &n + 1;
                        for (; earlier != m; earlier += earlier->_span)
                            if (!earlier->_shadowed && earlier->Key() == m->Key()) {
                                // At most one earlier copy is still unshadowed, so the search can
                                // stop here. For a, a, a the second shadows the first and the
                                // third the second, taking the length from 3 to 1.
                                earlier->_shadowed = true;
                                --n._length;
                                break;
                            }
                    }
                    n._u |= bit;
                }
                continue;
            }
            members.clear();
            JsonNode* m = &n + 1;
            for (std::uint32_t i = 0; i < n._count; ++i, m += m->_span)
                members.push_back(m);
            // Must be stable: equal keys stay in document order, so the last of each run is the
            // one that wins.
            std::stable_sort(members.begin(), members.end(), KeyLess);
            const auto first = _doc._sorted.size();
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (i + 1 < members.size() && members[i]->Key() == members[i + 1]->Key()) {
                    members[i]->_shadowed = true;
                    --n._length;
                    continue;
                }
                _doc._sorted.push_back(members[i]);
            }
            // Each large object owns a stretch of the shared index starting at first and _length
            // entries long.
            n._sorted = _doc._sorted.data() + first;
        }
    }

    JsonDocument& _doc;
    // Not const, because String writes decoded characters back through it.
    char* _p = nullptr;
    char* _end = nullptr;
    std::vector<Frame> _stack;
    bool _tooDeep = false;
};

std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string_view text, std::string& error) {
    // Copies the text, since parsing needs a buffer it may write to.
    return Parse(std::string(text), error);
}

std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string&& text, std::string& error) {
    auto doc = std::make_shared<JsonDocument>();
    // Must come before parsing: nodes point into the document's own text, and moving a string can
    // change where its characters lie.
    doc->_text = std::move(text);
    JsonParser parser(*doc);
    // A failed parse drops the half-built document; error is written only in this case.
    if (!parser.Run(error)) return nullptr;
    return doc;
}

} // namespace Engine::Detail
