/*
 * Drives the shared settings store through its file on disk: values are set, flushed to
 * UserDefault.xml in the writable directory and read back after a reload that drops whatever was
 * not flushed. The store is one shared object that outlives a test, so the fixture reloads it
 * before each one. Failed writes and unreadable files are judged by the log lines captured, what
 * is left on disk, and whether a getter gives back its default.
 */
#include "engine/assets/user_defaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "asset_test_fixture.h"
#include "engine/assets/file_utils.h"
#include "engine/base/atomic_file.h"
#include "engine/base/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class UserDefaultsTest : public testing::AssetTest {
protected:
    void SetUp() override {
        // The folders must be set up first: the reload reads the file of the current writable
        // directory, and in the other order it could keep values of the test before.
        AssetTest::SetUp();
        defaults.reload();
    }
    std::string fileContent() const {
        std::ifstream in(writable_ + "UserDefault.xml", std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    UserDefaults& defaults = UserDefaults::shared();
};

TEST_F(UserDefaultsTest, AbsentKeysGiveTheDefault) {
    EXPECT_TRUE(defaults.getBool("adsisshow", true));
    EXPECT_FALSE(defaults.getBool("adsisshow", false));
    EXPECT_EQ(defaults.getInt("player_sex", 2), 2);
    EXPECT_EQ(defaults.getString("name", "none"), "none");
    EXPECT_EQ(defaults.filePath(), writable_ + "UserDefault.xml");
    // Reading keys and asking for the path must not create the file, and a missing file is no
    // error, so nothing is logged.
    EXPECT_FALSE(fs::exists(defaults.filePath()));
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(UserDefaultsTest, FlushedValuesSurviveAReloadAndUnflushedOnesDoNot) {
    defaults.setBool("adsisshow", false);
    defaults.setInt("player_sex", -3);
    defaults.setString("odd", "<tag> & \"quotes\" ");
    EXPECT_FALSE(defaults.getBool("adsisshow", true));
    ASSERT_TRUE(defaults.flush());
    defaults.setBool("unsaved", true);

    defaults.reload();
    EXPECT_FALSE(defaults.getBool("adsisshow", true));
    EXPECT_EQ(defaults.getInt("player_sex", 0), -3);
    EXPECT_EQ(defaults.getString("odd", ""), "<tag> & \"quotes\" ");
    EXPECT_FALSE(defaults.getBool("unsaved", false));
    // The write goes through this temporary name, so a flush that succeeded must leave none
    // behind.
    EXPECT_FALSE(fs::exists(writable_ + "UserDefault.xml.part"));
}

TEST_F(UserDefaultsTest, EveryTextReadsBackByteForByte) {
    // Texts that XML handling tends to change: a parser turns carriage returns into line feeds,
    // text of blanks alone may be dropped, markup characters need escaping, and most control
    // characters are not allowed in XML 1.0 at all.
    const std::vector<std::string> texts = {
        "cr\rlf\r\nend",
        "\r",
        "\r\n\r\n",
        "\n\n",
        "tab\there\t",
        "  spaced  ",
        " ",
        "a&b<c>]]>",
        "\x01\x1f control",
        "caf\xc3\xa9 \xe4\xb9\x90",
    };
    for (std::size_t i = 0; i < texts.size(); ++i) defaults.setString("text" + std::to_string(i), texts[i]);
    defaults.setString("key\rwith\r\nbreaks", "x");
    ASSERT_TRUE(defaults.flush());

    defaults.reload();
    // The default "absent" tells a lost key from a text that came back changed.
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(defaults.getString("text" + std::to_string(i), "absent"), texts[i]) << "text" << i;
    EXPECT_EQ(defaults.getString("key\rwith\r\nbreaks", "absent"), "x");
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(UserDefaultsTest, StoredTextsReadAsBooleansByTheTextRule) {
    defaults.setString("a", "false");
    defaults.setString("b", "");
    defaults.setString("c", "yes");
    EXPECT_FALSE(defaults.getBool("a", true));
    EXPECT_FALSE(defaults.getBool("b", true));
    EXPECT_TRUE(defaults.getBool("c", false));
}

TEST_F(UserDefaultsTest, FollowsTheWritableDirectory) {
    defaults.setInt("level", 4);
    ASSERT_TRUE(defaults.flush());
    // No reload is called here: the change of path alone makes the next read look in the other
    // folder, where level is unset and gives 0. Going back finds 4, so the 9 went to the other
    // file only.
    FileUtils::shared().setWritablePath(folder_ + "other");
    EXPECT_EQ(defaults.getInt("level", 0), 0);
    defaults.setInt("level", 9);
    ASSERT_TRUE(defaults.flush());
    EXPECT_EQ(defaults.filePath(), folder_ + "other/UserDefault.xml");
    FileUtils::shared().setWritablePath(writable_);
    EXPECT_EQ(defaults.getInt("level", 0), 4);
}

TEST_F(UserDefaultsTest, FailedWriteLeavesThePreviousFileWhole) {
    defaults.setBool("adsisshow", false);
    ASSERT_TRUE(defaults.flush());
    const std::string before = fileContent();

    // The temporary file cannot be made: a folder stands in its place.
    fs::create_directory(writable_ + "UserDefault.xml.part");
    defaults.setBool("adsisshow", true);
    logLines_.clear();
    EXPECT_FALSE(defaults.flush());
    EXPECT_EQ(logLines_.size(), 1u);
    EXPECT_EQ(fileContent(), before);
    // The reload drops the unsaved true, and false comes back against a default of true, so it was
    // read from the old file.
    defaults.reload();
    EXPECT_FALSE(defaults.getBool("adsisshow", true));

    fs::remove(writable_ + "UserDefault.xml.part");
    defaults.setBool("adsisshow", true);
    ASSERT_TRUE(defaults.flush());
    defaults.reload();
    EXPECT_TRUE(defaults.getBool("adsisshow", false));
}

// A flush in the background is on the disk before the next reload; one that cannot be written logs
// one line and leaves the previous file whole.
TEST_F(UserDefaultsTest, ABackgroundFlushLandsBeforeAReloadAndAFailureLeavesTheFileWhole) {
    defaults.setBool("adsisshow", false);
    defaults.flushInBackground();
    // No wait stands between the flush and the reload, so this passes reliably only if the reload
    // itself waits for the pending write.
    defaults.reload();
    EXPECT_FALSE(defaults.getBool("adsisshow", true));

    fs::create_directory(writable_ + "UserDefault.xml.part");
    defaults.setBool("adsisshow", true);
    logLines_.clear();
    defaults.flushInBackground();
    // The wait comes first: the failure line exists only once the writer has tried, and it must
    // then be delivered before it can be counted.
    waitForFileWrites();
    deliverHeldLogLines();  // lines of the writer's thread reach the listeners from here
    EXPECT_EQ(logLinesContaining("cannot save " + writable_ + "UserDefault.xml"), 1);
    defaults.reload();
    EXPECT_FALSE(defaults.getBool("adsisshow", true));
    fs::remove(writable_ + "UserDefault.xml.part");
}

TEST_F(UserDefaultsTest, CorruptFileLogsOneLineAndReadsAsEmpty) {
    // A cut-off document, bytes that are no XML, and an empty file. Unlike a missing file, an
    // empty one counts as corrupt and logs its line.
    for (const char* corrupt : {"<plist><dict><key>adsisshow</key>", "\x01\x02 garbage", ""}) {
        SCOPED_TRACE(corrupt);
        std::ofstream(writable_ + "UserDefault.xml", std::ios::binary) << corrupt;
        logLines_.clear();
        defaults.reload();
        EXPECT_TRUE(defaults.getBool("adsisshow", true));
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_NE(logLines_[0].find("UserDefault.xml"), std::string::npos);
    }
    // The next flush writes a sound file again.
    defaults.setInt("level", 2);
    ASSERT_TRUE(defaults.flush());
    defaults.reload();
    EXPECT_EQ(defaults.getInt("level", 0), 2);
}

// A settings file past the cap is no file this game wrote: it is moved aside without being read
// whole, the defaults are used, and the next flush starts a sound file again. The sparse file
// claims 64 GiB, which a reader that did not stop at the cap would never get through.
TEST_F(UserDefaultsTest, AFileLargerThanTheCapIsMovedAsideUnreadAndTheDefaultsUsed) {
    const std::string path = writable_ + "UserDefault.xml";
    struct Case {
        const char* name;
        std::uintmax_t bytes;
    };
    const Case cases[] = {
        {"2 MiB of settings", 2u << 20},
        {"one byte past the cap", UserDefaults::kMaxFileBytes + 1},
        {"a sparse 64 GiB file", std::uintmax_t{64} << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the file the previous case moved aside, so the size checked below is that of
        // this case.
        fs::remove(path + ".too-large");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << "<plist><dict><key>adsisshow</key><string>0</string>";
        }
        fs::resize_file(path, c.bytes);
        logLines_.clear();
        defaults.reload();
        EXPECT_TRUE(defaults.getBool("adsisshow", true));
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_NE(logLines_[0].find("moved aside to " + path + ".too-large"), std::string::npos)
            << logLines_[0];
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(fs::file_size(path + ".too-large"), c.bytes);

        defaults.setBool("adsisshow", false);
        ASSERT_TRUE(defaults.flush());
        defaults.reload();
        EXPECT_FALSE(defaults.getBool("adsisshow", true));
    }

    // A file of exactly the cap is still read.
    std::string atTheCap = "<plist><dict><key>level</key><string>3</string></dict></plist>";
    // Blanks after the closing tag are legal XML, so the padding brings the file to the cap
    // without spoiling it. Together with the case of one byte more, this fixes the limit as
    // inclusive.
    atTheCap.resize(UserDefaults::kMaxFileBytes, ' ');
    std::ofstream(path, std::ios::binary | std::ios::trunc) << atTheCap;
    logLines_.clear();
    defaults.reload();
    EXPECT_EQ(defaults.getInt("level", 0), 3);
    EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace engine
