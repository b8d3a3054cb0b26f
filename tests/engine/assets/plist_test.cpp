/*
 * Covers the property list reader at three levels: whole files and documents into a PlistValue
 * tree, text into numbers and booleans, and the brace notation for points, sizes and rectangles.
 * Most documents are short bodies wrapped by the plist helper, and those read from disk are first
 * written under the fixture's resources root. Failures never show as exceptions here: the reader
 * returns an empty value and the fixture's log tells why, while the notation parsers return an
 * empty optional.
 */
#include "engine/assets/plist.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "asset_test_fixture.h"

namespace engine {
namespace {

using testing::AssetTest;

// Adds the XML declaration, document type and root element, so a case can leave them out on
// purpose by passing its text directly. An empty body gives a root element with nothing in it.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

using PlistTest = AssetTest;

TEST_F(PlistTest, ReadsEveryKindNestedAndInFileOrder) {
    writeResource("layouts/scene.plist", plist(R"(<dict>
        <key>zeta</key><string>  padded words &amp; more </string>
        <key>count</key><integer> 42 </integer>
        <key>ratio</key><real>-1.5</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>empty</key><string></string>
        <key>group</key>
        <array>
            <dict><key>x</key><integer>10</integer><key>name</key><string>a.png</string></dict>
            <array><string>inner</string></array>
            <integer>7</integer>
        </array>
        <key>nested</key><dict><key>deeper</key><dict><key>leaf</key><string>yes</string></dict></dict>
    </dict>)"));

    PlistValue root = readPlistFile("layouts/scene.plist");
    ASSERT_TRUE(root.isDict());
    EXPECT_TRUE(logLines_.empty());

    std::vector<std::string> keys;
    // entries() is walked instead of looking keys up, because only the walk shows that file order
    // is kept; sorted keys would begin with "count".
    for (const auto& entry : root.entries()) keys.push_back(entry.first);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"zeta", "count", "ratio", "on", "off", "empty", "group", "nested"}));

    // Strings keep their outer blanks and have entities decoded, whereas the number below loses
    // its blanks: " 42 " reads as "42".
    EXPECT_EQ(root["zeta"].text(), "  padded words & more ");
    EXPECT_EQ(root["count"].text(), "42");
    EXPECT_EQ(root["ratio"].text(), "-1.5");
    EXPECT_FLOAT_EQ(root["ratio"].floatValue(), -1.5f);
    EXPECT_EQ(root["on"].text(), "1");
    EXPECT_EQ(root["off"].text(), "0");
    // A present but empty string is still text, which sets it apart from a missing key that reads
    // as none.
    EXPECT_TRUE(root["empty"].isText());
    EXPECT_EQ(root["empty"].text(), "");

    const PlistValue& group = root["group"];
    ASSERT_TRUE(group.isArray());
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group.at(0)["x"].intValue(), 10);
    EXPECT_EQ(group.at(0)["name"].text(), "a.png");
    ASSERT_TRUE(group.at(1).isArray());
    EXPECT_EQ(group.at(1).at(0).text(), "inner");
    EXPECT_EQ(group.at(2).intValue(), 7);
    EXPECT_EQ(root["nested"]["deeper"]["leaf"].text(), "yes");
}

TEST_F(PlistTest, MissingKeysAndIndexesReadAsEmpty) {
    PlistValue root =
        parsePlist(plist("<dict><key>list</key><array><integer>1</integer></array></dict>"), "t");
    ASSERT_TRUE(root.isDict());
    // A failed lookup gives a value that can itself be looked into, so chains need no checks
    // between steps. The addresses are used after the lookups end, so the empty value must be an
    // object that stays alive, not a temporary.
    for (const PlistValue* value : {&root["absent"], &root["list"].at(5), &root["absent"]["deeper"].at(0)}) {
        EXPECT_TRUE(value->isNone());
        EXPECT_EQ(value->text(), "");
        EXPECT_EQ(value->intValue(), 0);
        EXPECT_FALSE(value->boolValue());
        EXPECT_EQ(value->size(), 0u);
    }
    EXPECT_FALSE(root.contains("absent"));
    EXPECT_TRUE(root.contains("list"));
}

TEST_F(PlistTest, RepeatedKeyKeepsItsPlaceAndTakesTheLaterValue) {
    PlistValue root = parsePlist(
        plist(
            "<dict><key>a</key><string>1</string><key>b</key><string>2</string><key>a</key><string>3</string>"
            "</dict>"),
        "t");
    // The second "a" replaces the value in the first entry: two entries remain, and "a" still
    // comes before "b".
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root.entries()[0].first, "a");
    EXPECT_EQ(root["a"].text(), "3");
}

TEST(PlistTextConversion, IntFloatAndBool) {
    struct Case {
        const char* text;
        int intValue;
        float floatValue;
        bool boolValue;
    };
    // Each conversion reads the same text by its own rule. Only "", "0" and "false" are false, so
    // "0.0" and "abc" are true though their number is 0. Integers stop at the first character that
    // does not fit, 3.7 giving 3 and 12abc giving 12, and values out of range are held at INT_MAX
    // or INT_MIN.
    const Case cases[] = {
        {"", 0, 0.0f, false},
        {"0", 0, 0.0f, false},
        {"false", 0, 0.0f, false},
        {"1", 1, 1.0f, true},
        {"true", 0, 0.0f, true},
        {"12", 12, 12.0f, true},
        {"-7", -7, -7.0f, true},
        {"+3", 3, 3.0f, true},
        {"3.7", 3, 3.7f, true},
        {"-3.7", -3, -3.7f, true},
        {"0.0", 0, 0.0f, true},
        {" 42", 42, 42.0f, true},
        {"12abc", 12, 12.0f, true},
        {"abc", 0, 0.0f, true},
        {"99999999999", INT_MAX, 99999999999.0f, true},
        {"-99999999999", INT_MIN, -99999999999.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        PlistValue value = PlistValue::makeText(c.text);
        EXPECT_EQ(value.intValue(), c.intValue);
        EXPECT_FLOAT_EQ(value.floatValue(), c.floatValue);
        EXPECT_EQ(value.boolValue(), c.boolValue);
    }
}

TEST_F(PlistTest, BadFilesLogOneLineNamingTheFileAndGiveNothing) {
    std::string deep;
    // Every array is closed again, so the document is well formed and only its depth of 200 can
    // make it fail.
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    const std::pair<const char*, std::string> cases[] = {
        {"unclosed.plist", plist("<dict><key>a</key><string>b</dict>")},
        {"not-xml.plist", "this is not a property list"},
        {"empty.plist", ""},
        {"bare-dict.plist", "<dict><key>a</key><string>b</string></dict>"},
        {"array-root.plist", plist("<array><string>b</string></array>")},
        {"empty-plist.plist", plist("")},
        {"key-without-value.plist", plist("<dict><key>a</key></dict>")},
        {"value-without-key.plist", plist("<dict><string>a</string></dict>")},
        {"unknown-element.plist", plist("<dict><key>a</key><colour>red</colour></dict>")},
        {"too-deep.plist", plist("<dict><key>a</key>" + deep + "</dict>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The record grows over the whole test, so without this the count of one line would hold
        // for the first case only.
        logLines_.clear();
        writeResource(c.first, c.second);
        EXPECT_TRUE(readPlistFile(c.first).isNone());
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_NE(logLines_[0].find(c.first), std::string::npos) << logLines_[0];
    }
    // These files all exist, so a bad one is only logged; the missing-asset hook is for files that
    // are not there.
    EXPECT_TRUE(missing_.empty());
}

TEST_F(PlistTest, MissingFileIsReportedAsAMissingFile) {
    EXPECT_TRUE(readPlistFile("nowhere/absent.plist").isNone());
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("nowhere/absent.plist"), std::string::npos);
    ASSERT_EQ(missing_.size(), 1u);
    // The kind is "file" and the name is the relative one asked for, the same form of report that
    // getFileData gives.
    EXPECT_EQ(missing_[0], std::make_pair(std::string("file"), std::string("nowhere/absent.plist")));
}

TEST(PlistNotation, PointsSizesAndRects) {
    EXPECT_EQ(parsePlistPoint("{3,-4.5}"), Point(3, -4.5f));
    EXPECT_EQ(parsePlistPoint(" { 3 , 4 } "), Point(3, 4));
    EXPECT_EQ(parsePlistSize("{120,80}"), Size(120, 80));
    EXPECT_EQ(parsePlistRect("{{1,2},{30,40}}"), Rect(1, 2, 30, 40));
    EXPECT_EQ(parsePlistRect("{ {1, 2}, {30, 40} }"), Rect(1, 2, 30, 40));

    // A list is taken whole or not at all: wrong counts, missing braces and trailing text all
    // fail. "{nan,1}" is here because the standard float conversions accept "nan" as a number.
    for (const char* bad : {"", "{}", "{1}", "{1,2", "1,2", "{1,2,3}", "{a,b}", "{1,2}x", "{nan,1}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parsePlistPoint(bad).has_value());
        EXPECT_FALSE(parsePlistSize(bad).has_value());
    }
    // The inner pairs are well formed in most of these, so what is tested is the outer level: its
    // closing brace, its comma and exactly two pairs.
    for (const char* bad : {"{1,2}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2}{3,4}}", "{{1,2},{3,4},{5,6}}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parsePlistRect(bad).has_value());
    }
}

}  // namespace
}  // namespace engine
