#pragma once

// Properties a fuzz target checks beyond "no crash": a broken one stops the run like a crash, so
// libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace Fuzz {

inline void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// `escaped` is `raw` as part of one URL path segment: only unreserved characters and %XX triplets,
// one for each character of `raw`.
inline void CheckEscapedSegment(std::string_view escaped, std::string_view raw) {
    auto unreserved = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.' || c == '~';
    };
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    std::size_t decoded = 0;
    for (std::size_t i = 0; i < escaped.size(); ++decoded) {
        if (escaped[i] == '%') {
            Check(i + 2 < escaped.size(), "cut escape");
            Check(hex(escaped[i + 1]) && hex(escaped[i + 2]), "bad escape");
            i += 3;
        } else {
            Check(unreserved(escaped[i]), "reserved character left unescaped");
            ++i;
        }
    }
    Check(decoded == raw.size(), "escaping lost or added characters");
}

} // namespace Fuzz
