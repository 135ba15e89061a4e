#pragma once

// Internal: the content loader's own JSON reader. A document is one read of the text into a flat
// array of nodes: a container is followed by its elements, each with its whole subtree, and strings
// point into the document's copy of the text (escapes are decoded in place; a decoded escape is never
// longer than its source). Nothing is allocated per node.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Detail {

enum class JsonType : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

class JsonNode {
public:
    JsonType Type() const { return _type; }
    bool IsNull() const { return _type == JsonType::Null; }
    bool IsBool() const { return _type == JsonType::Bool; }
    bool IsString() const { return _type == JsonType::String; }
    bool IsArray() const { return _type == JsonType::Array; }
    bool IsObject() const { return _type == JsonType::Object; }
    bool IsNumber() const {
        return _type == JsonType::Integer || _type == JsonType::Unsigned || _type == JsonType::Float;
    }
    // Written without fraction or exponent (signed or not).
    bool IsInteger() const { return _type == JsonType::Integer || _type == JsonType::Unsigned; }
    bool IsUnsigned() const { return _type == JsonType::Unsigned; }
    bool IsFloat() const { return _type == JsonType::Float; }

    bool Bool() const { return _b; }
    std::int64_t Int() const { return _i; }
    std::uint64_t Uint() const { return _u; }
    // Any number as a double.
    double Number() const {
        return _type == JsonType::Float      ? _d
               : _type == JsonType::Unsigned ? static_cast<double>(_u)
                                             : static_cast<double>(_i);
    }
    // A number that fits a float, checked on the value as written before it becomes one.
    std::optional<float> Float() const {
        if (!IsNumber()) return std::nullopt;
        const double d = Number();
        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return std::nullopt;
        return static_cast<float>(d);
    }
    std::string_view String() const { return {_s, _length}; }
    // The key of an object member.
    std::string_view Key() const { return {_key, _keyLength}; }
    // Elements of an array; members of an object (duplicates counted once).
    std::size_t Size() const { return _length; }
    // The position of an object member among its object's members, duplicates included.
    std::uint32_t Ordinal() const { return _ordinal; }

    // The member under `key` (the last one, as with duplicate keys the last wins); nullptr when
    // absent or when this is no object. Inline up to the filter: most keys a reader asks for are
    // absent, and a build asks some twenty thousand times.
    const JsonNode* Find(std::string_view key) const {
        if (_type != JsonType::Object) return nullptr;
        if (_count <= kScannedMembers && (_u & KeyBit(key)) == 0) return nullptr;
        return FindMember(key);
    }

    // Elements of an array or members of an object, in the text's order.
    class Iterator {
    public:
        explicit Iterator(const JsonNode* at, std::uint32_t left) : _at(at), _left(left) { Skip(); }
        const JsonNode& operator*() const { return *_at; }
        const JsonNode* operator->() const { return _at; }
        Iterator& operator++() {
            --_left;
            _at += _at->_span;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& o) const { return _left == o._left; }

    private:
        void Skip() {
            while (_left > 0 && _at->_shadowed) {
                --_left;
                _at += _at->_span;
            }
        }
        const JsonNode* _at;
        std::uint32_t _left;
    };
    Iterator begin() const { return Iterator(this + 1, IsArray() || IsObject() ? _count : 0); }
    Iterator end() const { return Iterator(this + 1, 0); }

    // Object members ordered by key (the order warnings and overrides follow).
    std::vector<const JsonNode*> SortedMembers() const;

    // Objects with more members than this get a sorted index for lookups; smaller ones are scanned.
    static constexpr std::uint32_t kScannedMembers = 16;
    // Which of a small object's 64 bits a key sets in its member filter: most fields a reader asks
    // for are absent, and the filter says so without a scan.
    static std::uint64_t KeyBit(std::string_view key) {
        const std::size_t n = key.size();
        const unsigned h = n == 0 ? 0u
                                  : static_cast<unsigned>(n * 7u + static_cast<unsigned char>(key[0]) * 31u +
                                                          static_cast<unsigned char>(key[n - 1]));
        return std::uint64_t{1} << (h & 63u);
    }

private:
    friend class JsonDocument;
    friend class JsonParser;

    const JsonNode* FindMember(std::string_view key) const;

    const char* _key = nullptr;
    union {
        bool _b;
        std::int64_t _i;
        std::uint64_t _u;
        double _d;
        const char* _s;
        const JsonNode* const* _sorted; // large objects: members by key, for lookups
        // Small objects use _u as a filter of their members' keys (see Find).
    };
    std::uint32_t _keyLength = 0;
    std::uint32_t _length = 0; // string bytes; unique elements of containers
    std::uint32_t _count = 0;  // elements of containers, shadowed duplicates included
    std::uint32_t _span = 1;   // nodes in this subtree, itself included
    std::uint32_t _ordinal = 0;
    JsonType _type = JsonType::Null;
    bool _shadowed = false; // an object member overwritten by a later one with the same key
};

class JsonDocument {
public:
    // Reads `text`. On failure nullptr, and `error` says why: not valid JSON, or nested deeper than
    // ContentLimits::kMaxJsonDepth at the JSON path it names.
    static std::shared_ptr<const JsonDocument> Parse(std::string_view text, std::string& error);
    // The same, keeping `text` itself rather than a copy.
    static std::shared_ptr<const JsonDocument> Parse(std::string&& text, std::string& error);

    const JsonNode& Root() const { return _nodes.front(); }

private:
    friend class JsonParser;
    std::string _text;
    std::vector<JsonNode> _nodes;
    std::vector<const JsonNode*> _sorted;
};

} // namespace Engine::Detail
