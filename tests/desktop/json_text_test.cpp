/*
 * Checks the JSON text that the desktop platform writes by hand: strings, numbers and objects.
 * Strings are judged by a round trip through an independent parser, numbers and objects by their
 * exact text, since their rounding and field order are part of what is promised.
 */
#include "platform/desktop/json_text.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <sstream>

namespace {

// The literal is wrapped in an array, so that the parser is given a container as its document, and
// taken out again as element 0.
std::string parsedBack(const std::string& literal) {
    Json::Value value;
    std::string errors;
    std::istringstream in("[" + literal + "]");
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &value, &errors))
        << literal << ": " << errors;
    return value[0].asString();
}

TEST(JsonText, StringsSurviveAJsonParserUnchanged) {
    // The fourth text holds a zero byte, so its length of 9 is given; without it the string would
    // end after "nul".
    const std::string texts[] = {
        "clicked tag:103 ,",
        "say \"hi\" \\ back\\slash",
        "line\nbreak\ttab\rreturn\b\f",
        std::string("nul\0and\x01\x1f", 9),
        "jni:此方法不存在",
        "jni:jni-java \u05B4执行完毕！",
        "emoji \xF0\x9F\x8E\xA0 carousel",
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string literal = desktop::jsonString(text);
        EXPECT_EQ(parsedBack(literal), text);
        // Where char is signed, the bytes of UTF-8 sequences are negative, and the first test
        // keeps them from counting as control characters.
        for (char c : literal) EXPECT_FALSE(c >= 0 && c < 0x20) << "raw control character in " << literal;
    }
    EXPECT_EQ(desktop::jsonString("此"), "\"此\"") << "UTF-8 passes through, not as \\u escapes";
}

TEST(JsonText, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::string parsed;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    // Each bad byte is replaced on its own, not each sequence: the two bytes of the cut character
    // give two replacements, the three of the surrogate give three.
    const Case cases[] = {
        {"a\xFFz", "a" + replacement + "z"},
        {"cut \xE6\xAD", "cut " + replacement + replacement},       // a sequence the text ends inside
        {"\xC0\xAF", replacement + replacement},                    // an overlong '/'
        {"\xED\xA0\x80", replacement + replacement + replacement},  // a UTF-16 surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(parsedBack(desktop::jsonString(c.bytes)), c.parsed);
}

// Trailing zeros are dropped and a value that rounds to zero loses its sign, so -0.0001 gives "0".
// JSON cannot spell NaN, hence null. jsonFixed3 keeps its three decimals: 1.0 gives "1.000".
TEST(JsonText, NumbersKeepThreeDecimalsAtMost) {
    EXPECT_EQ(desktop::jsonNumber(626), "626");
    EXPECT_EQ(desktop::jsonNumber(0.5), "0.5");
    EXPECT_EQ(desktop::jsonNumber(1.1f), "1.1");
    EXPECT_EQ(desktop::jsonNumber(-12.25), "-12.25");
    EXPECT_EQ(desktop::jsonNumber(2.0 / 3), "0.667");
    EXPECT_EQ(desktop::jsonNumber(-0.0001), "0");
    EXPECT_EQ(desktop::jsonNumber(1e20), "1e+20");
    EXPECT_EQ(desktop::jsonNumber(std::nan("")), "null");
    EXPECT_EQ(desktop::jsonFixed3(1.0), "1.000");
    EXPECT_EQ(desktop::jsonFixed3(1.0 / 60), "0.017");
}

TEST(JsonText, ObjectsKeepTheirFieldsInOrder) {
    desktop::JsonObject tail;
    tail.boolean("found", false);
    std::string text = desktop::JsonObject()
                           .text("type", "host")
                           .integer("frame", 60)
                           .number("x", 0.5)
                           .raw("args", "[1,\"a\"]")
                           .append(tail)
                           .str();
    EXPECT_EQ(text, R"({"type":"host","frame":60,"x":0.5,"args":[1,"a"],"found":false})");
    // Appending an object without fields must not leave a stray comma.
    EXPECT_EQ(desktop::JsonObject().append(desktop::JsonObject()).str(), "{}");
}

}  // namespace
