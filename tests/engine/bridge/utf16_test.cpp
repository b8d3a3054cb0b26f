/*
 * Checks the conversion between UTF-8 and UTF-16. Well-formed text must survive in both
 * directions, while each malformed piece becomes U+FFFD and the text after it is kept.
 */
#include "engine/bridge/utf16.h"

#include <gtest/gtest.h>

using engine::bridge::utf16ToUtf8;
using engine::bridge::utf8ToUtf16;

namespace {

struct Wellformed {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf16, WellformedTextCrossesBothWays) {
    // U+1F3A0 shows the pair arithmetic: less 0x10000 it is 0xF3A0, whose upper ten bits give
    // 0xD83C and lower ten 0xDFA0. The last case passes its length, because a plain literal would
    // end at the NUL.
    const Wellformed cases[] = {
        {"empty", "", u""},
        {"ascii path", "/data/tempoutputwavfile.wav", u"/data/tempoutputwavfile.wav"},
        {"two-byte letters", "caf\xC3\xA9", u"caf\u00E9"},
        {"the log's stray mark and Chinese", " \xD6\xB4\xE6\x89\xA7", u" \u05B4\u6267"},
        {"outside the basic plane: a surrogate pair", "\xF0\x9F\x8E\xA0!", u"\U0001F3A0!"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Wellformed& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
    }
}

struct Malformed {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf16, MalformedUtf8BecomesReplacementCharactersAndTheRestSurvives) {
    // A broken sequence gives one mark, not one per byte: the four bytes of "\xF4\x90\x80\x80"
    // become a single U+FFFD, while two invalid lead bytes become two.
    const Malformed cases[] = {
        {"lone continuation byte", "a\x80z", u"a\uFFFDz"},
        {"sequence cut by the end", "a\xE6\x89", u"a\uFFFD"},
        {"sequence cut by an ASCII byte", "\xE6\x89z", u"\uFFFDz"},
        {"overlong NUL", "\xC0\x80z", u"\uFFFDz"},
        {"overlong three-byte form", "\xE0\x80\xAFz", u"\uFFFDz"},
        {"encoded surrogate", "\xED\xA0\x80z", u"\uFFFDz"},
        {"past U+10FFFF", "\xF4\x90\x80\x80z", u"\uFFFDz"},
        {"invalid lead byte", "\xFF\xF8z", u"\uFFFD\uFFFDz"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(Utf16, LoneSurrogatesBecomeReplacementCharacters) {
    // The bytes EF BF BD are U+FFFD in UTF-8.
    EXPECT_EQ(utf16ToUtf8(std::u16string(u"a") + char16_t(0xD83C) + u"z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xDFA0))), "\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD83C))), "\xEF\xBF\xBD")
        << "high surrogate at the end";
}

}  // namespace
