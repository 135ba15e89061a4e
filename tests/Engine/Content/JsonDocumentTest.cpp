// The content reader takes strict JSON only, and reads it as the content has always been read.
#include "Engine/Content/Detail/JsonDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using Engine::Detail::JsonDocument;
using Engine::Detail::JsonNode;
using Engine::Detail::JsonType;

namespace {

// Parses text that may or may not be valid and hands the document back for the caller to judge. On
// the way it checks that failure is reported in both forms at once: a null document comes with a
// non-empty error, and a document comes with an empty one.
std::shared_ptr<const JsonDocument> Read(std::string_view text) {
    std::string error;
    auto doc = JsonDocument::Parse(text, error);
    EXPECT_EQ(doc == nullptr, !error.empty()) << text;
    return doc;
}

} // namespace

TEST(JsonDocumentTest, RefusesWhatIsNotStrictJson) {
    // The last row overflows without an exponent: a 1 followed by 400 zeros is 1e400, past the
    // largest double of about 1.8e308.
    const std::string refused[] = {
        "", " ", "{", "[1,]", "{\"a\": 1,}", "[,1]", "{\"a\" 1}", "{'a': 1}", "// note\n{}", "{/* c */}",
        "[01]", "[1.]", "[.5]", "[1e]", "[+1]", "[0x10]", "[NaN]", "[Infinity]", "[tru]", "nulll", "{} x",
        "[1 2]", "\"abc", "\"a\tb\"", "\"\\x\"", "\"\\u12\"",
        // Lone or reversed surrogates, and malformed UTF-8 (overlong, surrogate, past U+10FFFF, cut).
        "\"\\ud800\"", "\"\\udc00\\ud800\"", "\"\\ud83d\\u0041\"", "\"\xc0\x80\"", "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"", "\"\xe2\x82\"", "\"\xff\"",
        // Numbers whose value is no finite double.
        "[1e400]", "[-1e400]", "[1" + std::string(400, '0') + "]"};
    for (const std::string& text : refused) {
        std::string error;
        EXPECT_EQ(JsonDocument::Parse(text, error), nullptr) << text;
        // Grammar, encoding and range errors share this one exact message; the nesting limit is
        // tested separately because it reports a path instead.
        EXPECT_EQ(error, "not valid JSON") << text;
    }
}

TEST(JsonDocumentTest, ReadsValuesEscapesAndNumbersOfEveryKind) {
    // The text starts with a UTF-8 byte order mark and a space, and both must be skipped before
    // the object.
    auto doc = Read("\xEF\xBB\xBF {\"s\": \"a\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\\u0000z\", "
                    "\"u\": 18446744073709551615, \"i\": -9223372036854775808, \"z\": -0, "
                    "\"big\": 18446744073709551616, \"f\": -1.5e3, \"tiny\": 1e-400, "
                    "\"t\": true, \"n\": null, \"a\": [1, [2], {}], \"\": \"empty key\"}");
    ASSERT_TRUE(doc);
    const JsonNode& root = doc->Root();
    EXPECT_EQ(root.Find("s")->String(), std::string_view("a\"\\/\b\f\n\r\t\xc3\xa9\xf0\x9f\x98\x80\0z", 17));
    EXPECT_EQ(root.Find("u")->Type(), JsonType::Unsigned);
    EXPECT_EQ(root.Find("u")->Uint(), 18446744073709551615ull);
    EXPECT_EQ(root.Find("i")->Int(), INT64_MIN);
    // A minus sign makes the number an Integer even when its value is zero, while the unsigned 1
    // in the list below reads as Unsigned.
    EXPECT_EQ(root.Find("z")->Type(), JsonType::Integer);
    EXPECT_EQ(root.Find("big")->Type(), JsonType::Float) << "integers past 64 bits read as floating point";
    EXPECT_DOUBLE_EQ(root.Find("big")->Number(), 18446744073709551616.0);
    EXPECT_EQ(root.Find("f")->Number(), -1500.0);
    // A number too small for a double becomes zero and is accepted, unlike one that is too large,
    // which is refused.
    EXPECT_EQ(root.Find("tiny")->Number(), 0.0);
    EXPECT_TRUE(root.Find("t")->Bool());
    EXPECT_TRUE(root.Find("n")->IsNull());
    EXPECT_EQ(root.Find("")->String(), "empty key");
    const JsonNode& list = *root.Find("a");
    ASSERT_EQ(list.Size(), 3u);
    std::vector<JsonType> types;
    for (auto& e : list)
        types.push_back(e.Type());
    EXPECT_EQ(types, (std::vector<JsonType>{JsonType::Unsigned, JsonType::Array, JsonType::Object}));
    EXPECT_EQ(root.Find("missing"), nullptr);
    EXPECT_EQ(list.Find("a"), nullptr) << "an array has no members";
}

// Small objects are scanned, large ones indexed: both must agree.
TEST(JsonDocumentTest, DuplicateKeysKeepTheLastValueInSmallAndLargeObjects) {
    // Every key is written three times with rising values. With 3 keys, i runs from 0 to 8 and k0
    // receives 0, 3 and 6, so the survivor is 6, or 2 * keys; k1 ends one higher at 7.
    for (int keys : {3, 40}) {
        std::string text = "{";
        for (int i = 0; i < keys * 3; ++i)
            text += "\"k" + std::to_string(i % keys) + "\": " + std::to_string(i) + ", ";
        // This closing member needs no trailing comma, which strict JSON would refuse, and it
        // accounts for the + 1 in the expected size.
        text += "\"last\": 0}";
        auto doc = Read(text);
        ASSERT_TRUE(doc);
        const JsonNode& root = doc->Root();
        EXPECT_EQ(root.Size(), static_cast<std::size_t>(keys + 1));
        EXPECT_EQ(root.Find("k0")->Uint(), static_cast<std::uint64_t>(2 * keys));
        EXPECT_EQ(root.Find("k1")->Uint(), static_cast<std::uint64_t>(2 * keys + 1));
        std::size_t members = 0;
        for (auto& m : root) {
            // Addresses are compared, not values: lookup by key must lead to the very node the
            // iteration stands on.
            EXPECT_EQ(root.Find(m.Key()), &m) << "iteration skips overwritten members";
            ++members;
        }
        EXPECT_EQ(members, root.Size());
        auto sorted = root.SortedMembers();
        ASSERT_EQ(sorted.size(), root.Size());
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                                   [](const JsonNode* a, const JsonNode* b) { return a->Key() < b->Key(); }));
    }
}

TEST(JsonDocumentTest, AZeroByteEndsTheText) {
    // The explicit lengths carry the zero byte into the text. Here the value is complete before
    // the zero, so the garbage is ignored; in the next two the zero falls inside a string and
    // inside a list, which leaves them cut short.
    EXPECT_TRUE(Read(std::string("[1]\0 garbage", 12)));
    EXPECT_FALSE(Read(std::string("[\"a\0\"]", 6)));
    EXPECT_FALSE(Read(std::string("[1,\0 2]", 7)));
}

TEST(JsonDocumentTest, NestingPastTheLimitNamesWhereItWent) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(Read(nested(1024)));
    std::string error;
    EXPECT_FALSE(JsonDocument::Parse(nested(1025), error));
    // A long path keeps its first six and last six steps with dots between them.
    EXPECT_EQ(error, "/0/0/0/0/0/0/.../0/0/0/0/0/0: nested deeper than 1024 levels");
    // Two lists and an object take three levels, so 1022 more reach 1025, one too many. The path
    // opens with the way in: item 1, member a, item 2.
    EXPECT_FALSE(JsonDocument::Parse("[1, {\"a\": [2, 3, " + nested(1022) + "]}]", error));
    EXPECT_EQ(error, "/1/a/2/0/0/0/.../0/0/0/0/0/0: nested deeper than 1024 levels");
    EXPECT_FALSE(JsonDocument::Parse("[1, {\"a\": [2, 3, [" + nested(1), error));
    EXPECT_EQ(error, "not valid JSON") << "shallow text that is cut short is merely invalid";
}

// Strings and gaps are read in blocks of bytes: whatever stops a block must be seen at every
// position in it and past it.
TEST(JsonDocumentTest, StringsAndGapsReadAlikeAtEveryLength) {
    // Running from 0 to 40 moves the quote, escape, non-ASCII character or bad byte through each
    // offset in that range. At 0 the key and the last string are empty.
    for (std::size_t n = 0; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const std::string plain(n, 'k');
        // The other whitespace characters follow n spaces, and the tail of 0 to 6 spaces varies
        // what comes after them. For n = 10 the gap is 10 + 3 + 3 = 16 bytes.
        const std::string gap = std::string(n, ' ') + "\n\t\r" + std::string(n % 7, ' ');
        auto doc = Read("{" + gap + "\"" + plain + "\"" + gap + ":" + gap + "[\"" + plain + "\\n" + plain +
                        "\", \"" + plain + "\xc3\xa9" + plain + "\", \"" + plain + "\"]" + gap + "}");
        ASSERT_TRUE(doc);
        const JsonNode* list = doc->Root().Find(plain);
        ASSERT_TRUE(list && list->IsArray());
        std::vector<std::string> strings;
        for (auto& e : *list)
            strings.emplace_back(e.String());
        EXPECT_EQ(strings,
                  (std::vector<std::string>{plain + "\n" + plain, plain + "\xc3\xa9" + plain, plain}));
        std::string error;
        // A raw control character and a byte that is not UTF-8 must each be noticed after n
        // ordinary characters, with n more behind them.
        EXPECT_EQ(JsonDocument::Parse("[\"" + plain + "\t" + plain + "\"]", error), nullptr);
        EXPECT_EQ(JsonDocument::Parse("[\"" + plain + "\xff" + plain + "\"]", error), nullptr);
        EXPECT_EQ(JsonDocument::Parse("[\"" + plain, error), nullptr) << "a string cut off by the end";
        EXPECT_EQ(JsonDocument::Parse("[1]" + gap + "x", error), nullptr) << "text after the value";
    }
}
