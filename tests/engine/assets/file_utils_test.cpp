/*
 * Checks how FileUtils turns names into paths, reads files and chooses its writable folder, using
 * real files in the fixture's temporary tree. FileUtils is one shared object, so a test may change
 * its root or writable path freely only because SetUp sets both again before the next one. Failed
 * reads are judged through the fixture's logLines_ and missing_ records as well as the returned
 * data.
 */
#include "engine/assets/file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "asset_test_fixture.h"
#include "support/scoped_env.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using FileUtilsTest = testing::AssetTest;

TEST_F(FileUtilsTest, ResolvesRelativeNamesAgainstTheRootAndKeepsAbsolutePaths) {
    FileUtils& files = FileUtils::shared();
    EXPECT_EQ(files.resourceRoot(), resources_);
    EXPECT_EQ(files.fullPathForFilename("home/unitMenu.png"), resources_ + "home/unitMenu.png");
    // The dots are resolved in the text of the path: "home/.." cancels out and "." drops away,
    // although this test creates neither folder.
    EXPECT_EQ(files.fullPathForFilename("home/../public/./a.png"), resources_ + "public/a.png");
    EXPECT_EQ(files.fullPathForFilename("/elsewhere/RecommendImg.jpg"), "/elsewhere/RecommendImg.jpg");

    // A root given without its separator, or relative to the current directory, still resolves.
    files.setResourceRoot(folder_ + "res");
    EXPECT_EQ(files.resourceRoot(), resources_);
    files.setResourceRoot("Resources");
    EXPECT_EQ(files.resourceRoot(), (fs::current_path() / "Resources").string() + "/");
}

TEST_F(FileUtilsTest, FileExistsOnlyForRegularFiles) {
    writeResource("public/click.wav", "RIFF");
    // A folder with a sound file's name shows that the kind of entry counts, not just its
    // presence.
    fs::create_directories(resources_ + "public/folder.wav");
    FileUtils& files = FileUtils::shared();
    EXPECT_TRUE(files.isFileExist("public/click.wav"));
    EXPECT_TRUE(files.isFileExist(resources_ + "public/click.wav"));
    EXPECT_FALSE(files.isFileExist("public/absent.wav"));
    EXPECT_FALSE(files.isFileExist("public/folder.wav"));
}

TEST_F(FileUtilsTest, ReadsWholeBinaryFiles) {
    // The length is passed because the first byte is zero; a plain C string would end there and
    // give an empty one.
    const std::string bytes("\x00\x01\xff\x00 binary\n", 11);
    writeResource("words/apple.wav", bytes);
    writeResource("words/empty.wav", "");
    std::vector<std::uint8_t> data = FileUtils::shared().getFileData("words/apple.wav");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_TRUE(FileUtils::shared().getFileData("words/empty.wav").empty());
    // An empty file and an absent one both read as no data, so only the silent log and hook tell
    // them apart.
    EXPECT_TRUE(logLines_.empty());
    EXPECT_TRUE(missing_.empty());
}

TEST_F(FileUtilsTest, MissingFileGivesNoDataAndOneReport) {
    EXPECT_TRUE(FileUtils::shared().getFileData("words/absent.wav").empty());
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("words/absent.wav"), std::string::npos);
    ASSERT_EQ(missing_.size(), 1u);
    EXPECT_EQ(missing_[0], std::make_pair(std::string("file"), std::string("words/absent.wav")));
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithASeparator) {
    FileUtils& files = FileUtils::shared();
    files.setWritablePath(folder_ + "deep/er/store");
    EXPECT_EQ(files.writablePath(), folder_ + "deep/er/store/");
    EXPECT_TRUE(fs::is_directory(files.writablePath()));
}

using testsupport::ScopedEnv;

TEST_F(FileUtilsTest, DefaultWritablePathIsThePerUserDataFolder) {
    FileUtils& files = FileUtils::shared();
    {
        ScopedEnv dataHome("XDG_DATA_HOME", (folder_ + "data").c_str());
        // The reset has to follow the environment change, because the default folder is derived
        // from the variables.
        files.reset();
        EXPECT_EQ(files.writablePath(), folder_ + "data/merrivale/");
        EXPECT_TRUE(fs::is_directory(files.writablePath()));
    }
    {
        ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", (folder_ + "home").c_str());
        files.reset();
        EXPECT_EQ(files.writablePath(), folder_ + "home/.local/share/merrivale/");
    }
    // The reset also dropped the root set by the fixture, back to Resources under the current
    // directory.
    EXPECT_EQ(files.resourceRoot(), (fs::current_path() / "Resources").string() + "/");
}

}  // namespace
}  // namespace engine
