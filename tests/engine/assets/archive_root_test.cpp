// The resources root inside a ZIP archive: the packaged files read as the folder holds them, from any
// thread, and every kind of hostile entry refused as a missing file.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "asset_test_fixture.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/plist.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_cache.h"
#include "engine/assets/zip_archive.h"
#include "support/zip_writer.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using testsupport::makeZip;
using testsupport::ZipEntry;

// The trailing slash lets folderBytes build a path by plain concatenation; without it "Resources"
// and a name would run together.
const std::string kPackageFolder = MERRIVALE_SOURCE_DIR "/Resources/";

// Every packaged file's name, relative to the Resources folder.
std::vector<std::string> packagedNames() {
    // Only regular files are kept, with their path from the Resources folder, so "home/homebg.jpg"
    // keeps its subfolder. That is the form in which names are asked of an archive root.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kPackageFolder))
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), kPackageFolder).string());
    // Directory iteration comes in no fixed order, so the names are sorted to make the tests visit
    // files in the same order on each run.
    std::sort(names.begin(), names.end());
    return names;
}

// Reads straight from the source folder by full path, without going through the resource root, so
// it gives an independent answer to compare the archive's bytes with. The check is an EXPECT
// because gtest's fatal ASSERT macros can't be used in a function that returns a value.
std::vector<std::uint8_t> folderBytes(const std::string& name) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(FileUtils::readWholeFile(kPackageFolder + name, bytes)) << name;
    return bytes;
}

// Adds archive writing to the asset fixture. Each test builds its archive in the temporary folder
// and then points the shared FileUtils at it.
class ArchiveRoot : public AssetTest {
protected:
    // Writes `bytes` as an archive in the test's folder and returns its path.
    std::string writeArchive(const std::string& name, const std::string& bytes) {
        std::string path = folder_ + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the archive is complete on disk before the path is returned. Writing the same name again
        // replaces the earlier archive, which the loops below rely on.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(ArchiveRoot, ReadsEveryPackagedFileAsTheFolderHoldsIt) {
    FileUtils& files = FileUtils::shared();
    ASSERT_TRUE(files.setResourceRoot(MERRIVALE_PACKAGE_ZIP));
    EXPECT_TRUE(files.resourceRootIsArchive());
    // "!/" parts the archive's own path from the path inside it. The next check shows that names
    // are also normalised: in "home/x/../homebg.jpg" the "x/.." cancels out and leaves
    // "home/homebg.jpg".
    EXPECT_EQ(files.resourceRoot(), MERRIVALE_PACKAGE_ZIP "!/");
    EXPECT_EQ(files.fullPathForFilename("home/x/../homebg.jpg"), MERRIVALE_PACKAGE_ZIP "!/home/homebg.jpg");

    std::vector<std::string> names = packagedNames();
    // Guards against a wrong or nearly empty folder, with which the loop below would pass having
    // compared little or nothing.
    ASSERT_GT(names.size(), 200u);
    for (const std::string& name : names) {
        ASSERT_TRUE(files.isFileExist(name)) << name;
        // Fatal checks end the test at the first differing file, so one broken reader doesn't
        // print hundreds of byte vectors.
        ASSERT_EQ(files.getFileData(name), folderBytes(name)) << name;
        // A full path made from the name reads the same entry.
        ASSERT_TRUE(files.isFileExist(files.fullPathForFilename(name))) << name;
    }
    EXPECT_FALSE(files.isFileExist("home"));  // a folder is no file
    EXPECT_TRUE(files.getFileData("absent.png").empty());
    // The whole record is compared, so this also proves that none of the packaged reads, and
    // neither of the existence checks that may answer false, reported a missing file. Only the
    // failed read of "absent.png" did.
    EXPECT_EQ(missing_, (std::vector<std::pair<std::string, std::string>>{{"file", "absent.png"}}));

    // Files outside the archive, named by absolute path, are still ordinary files (the feed's
    // picture in the writable directory).
    std::string outside = writeResource("outside.txt", "plain");
    EXPECT_TRUE(files.isFileExist(outside));
    EXPECT_EQ(files.getFileData(outside), (std::vector<std::uint8_t>{'p', 'l', 'a', 'i', 'n'}));
}

// An APK: the packaged files under "assets/", beside the program's own entries.
TEST_F(ArchiveRoot, AFolderInsideTheArchiveIsTheRootAsAnApksAssetsFolder) {
    // The third field of an entry asks for it to be deflated, so the property list is read through
    // inflation and the other two entries as stored.
    std::string apk = writeArchive("game.apk", makeZip({{"classes.dex", "dex"},
                                                        {"assets/home/list.plist", "<plist/>", true},
                                                        {"assets/word.wav", "RIFF"}}));
    FileUtils& files = FileUtils::shared();
    // The root is given with and without its closing slash, and both must come out as the same
    // normalised root.
    for (const std::string& root : {apk + "!/assets/", apk + "!/assets"}) {
        SCOPED_TRACE(root);
        ASSERT_TRUE(files.setResourceRoot(root));
        EXPECT_EQ(files.resourceRoot(), apk + "!/assets/");
        EXPECT_EQ(files.getFileData("home/list.plist"),
                  (std::vector<std::uint8_t>{'<', 'p', 'l', 'i', 's', 't', '/', '>'}));
        EXPECT_TRUE(files.isFileExist("word.wav"));
        // The entry is in the archive but outside the root folder, so it must not be found by its
        // bare name, nor by climbing with ".." in the next check.
        EXPECT_FALSE(files.isFileExist("classes.dex"));
        EXPECT_FALSE(files.isFileExist("../classes.dex"));
        EXPECT_FALSE(files.isFileExist("home"));
    }
}

// One archive and the name to ask it for. The asked name can differ from the entry's own: the
// entry "/etc/passwd" is asked for as "etc/passwd", to show that it isn't quietly accepted with
// its slash removed.
struct HostileCase {
    const char* what;
    std::vector<ZipEntry> entries;
    std::string asked;
    const char* reason;             // in the missing file's log line; "" for a plain "missing file"
    bool refusedOnOpening = false;  // an unsafe name, logged once as the archive opens
};

// Builds the archives' contents afresh for the one test that walks them. An entry gives its name
// and data, then optionally whether it is deflated, a false declared size and a false CRC;
// std::nullopt leaves the size true when only the CRC is to be wrong.
std::vector<HostileCase> hostileCases() {
    // 65 MiB of zeros deflate to some 65 KB.
    std::string bomb(ZipArchive::kEntryLimit + (1u << 20), '\0');
    // The reasons carry the declared numbers: 0xFFFFFFF0 is 4294967280, and 1u << 20 is 1048576.
    // The same bomb appears twice because two different limits must stop it: its own declared size
    // when that is a lie, and the 64 MiB limit when it is true. The name with a NUL is given its
    // length, 13, since a string built from the bare literal would end at the NUL.
    return {
        {"an entry claiming 4 GB",
         {{"big.png", "tiny", false, 0xFFFFFFF0u}},
         "big.png",
         "declares 4294967280 bytes"},
        {"a deflate bomb declaring 1 MB",
         {{"bomb.plist", bomb, true, 1u << 20}},
         "bomb.plist",
         "inflates past the 1048576 bytes"},
        {"a deflate bomb declaring its size",
         {{"bomb.plist", bomb, true}},
         "bomb.plist",
         "more than the 64 MiB"},
        {"a name climbing out",
         {{"../../etc/passwd", "root:x:0:0"}},
         "../../etc/passwd",
         "not a plain relative path",
         true},
        {"an absolute name", {{"/etc/passwd", "root:x:0:0"}}, "etc/passwd", "", true},
        {"a duplicate name", {{"word.wav", "RIFF1"}, {"word.wav", "RIFF2"}}, "word.wav", "two entries"},
        {"a bad CRC", {{"word.wav", "RIFF....WAVE", false, std::nullopt, 0x12345678u}}, "word.wav", "CRC"},
        {"a deflated entry with a bad CRC",
         {{"list.plist", "<plist/>", true, std::nullopt, 1u}},
         "list.plist",
         "CRC"},
        // libzip reads a NUL in a name as a space, so the entry never passes for the shorter name.
        {"a NUL in a name", {{std::string("word.wav\0.png", 13), "RIFF"}}, "word.wav", ""},
        {"an entry cut short", {{"word.wav", "RIFF", false, 4000u}}, "word.wav", "it cannot be read"},
    };
}

TEST_F(ArchiveRoot, HostileEntriesAreRefusedAsMissingFilesWithOneLineSayingWhy) {
    FileUtils& files = FileUtils::shared();
    for (const HostileCase& c : hostileCases()) {
        SCOPED_TRACE(c.what);
        std::string zip = makeZip(c.entries);
        // The size check is for entries with little data; the bombs hold 65 MiB before deflating
        // and their archives are well over 400 bytes.
        if (c.entries.front().data.size() < 1000) {
            EXPECT_LT(zip.size(), 400u) << "a small fixture";
        }
        logLines_.clear();
        ASSERT_TRUE(files.setResourceRoot(writeArchive("hostile.zip", zip)));
        // The expected value is a bool compared with a count, so true means exactly one such line
        // and false means none.
        EXPECT_EQ(logLinesContaining("refused: its name is not a plain relative path"), c.refusedOnOpening);
        // What was logged on opening is dropped here, because the checks below count only what
        // asking for the entry logs and reports.
        logLines_.clear();
        missing_.clear();

        // With an empty reason the name must not exist at all. With a reason the entry may be
        // listed and still be refused on reading, so either answer from isFileExist is accepted.
        EXPECT_FALSE(files.isFileExist(c.asked) && std::string(c.reason).empty());
        EXPECT_TRUE(files.getFileData(c.asked).empty());
        EXPECT_EQ(missing_, (std::vector<std::pair<std::string, std::string>>{{"file", c.asked}}));
        ASSERT_EQ(logLines_.size(), 1u);
        // A search from the end that may start no later than position 0 can match only there, so
        // this tests that the line begins with the text.
        EXPECT_EQ(logLines_[0].rfind("missing file: " + c.asked, 0), 0u) << logLines_[0];
        // An empty reason is found in any line, so for those cases this check adds nothing.
        EXPECT_NE(logLines_[0].find(c.reason), std::string::npos) << logLines_[0];

        // The picture and property-list readers come to the same outcome.
        missing_.clear();
        // Both readers must report the file as missing for themselves, which makes the two reports
        // expected below.
        EXPECT_EQ(TextureCache::shared().addImage(c.asked), nullptr);
        EXPECT_TRUE(readPlistFile(c.asked).isNone());
        EXPECT_EQ(missing_.size(), 2u);
        // The cache is shared by the whole process and the cases reuse names such as "word.wav",
        // so it is reset before the next archive takes the root.
        TextureCache::shared().reset();
    }
    // No entry may have been unpacked into the test's folder on the way.
    EXPECT_FALSE(fs::exists(folder_ + "etc"));
}

TEST_F(ArchiveRoot, AnArchiveThatDoesNotOpenIsAnErrorAndLeavesARootWithNoFiles) {
    std::string whole = makeZip({{"word.wav", "RIFF"}, {"list.plist", "<plist/>"}});
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a cut central directory", testsupport::cutCentralDirectory(whole, 30)},
        {"no archive at all", "just some text"},
        {"an empty file", ""},
    };
    FileUtils& files = FileUtils::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = writeArchive("bad.zip", c.bytes);
        std::string problem;
        // The check hands its reason back in a string, while setResourceRoot below puts it in the
        // log. The log is cleared between the two so that the single line counted is the setter's.
        EXPECT_FALSE(FileUtils::checkResourceRoot(path, problem));
        EXPECT_NE(problem.find("is not a readable archive"), std::string::npos) << problem;
        logLines_.clear();
        EXPECT_FALSE(files.setResourceRoot(path + "!/"));
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_NE(logLines_[0].find(path), std::string::npos) << logLines_[0];
        // A refused root must still be usable: lookups answer "no such file" and reads come back
        // empty.
        EXPECT_FALSE(files.isFileExist("word.wav"));
        EXPECT_TRUE(files.getFileData("word.wav").empty());
    }
    std::string problem;
    // A path with nothing at it is refused, while a plain folder and a good archive both pass the
    // same check.
    EXPECT_FALSE(FileUtils::checkResourceRoot(folder_ + "nothing-here", problem));
    EXPECT_TRUE(FileUtils::checkResourceRoot(resources_, problem));
    EXPECT_TRUE(FileUtils::checkResourceRoot(MERRIVALE_PACKAGE_ZIP, problem));
}

// The decode pool decodes pictures, stand-ins for the mixer's decoding read the sounds, and the
// drawing thread reads the property lists, all at once from the one archive.
TEST_F(ArchiveRoot, ManyThreadsReadingAtOnceGetTheFoldersBytes) {
    FileUtils& files = FileUtils::shared();
    ASSERT_TRUE(files.setResourceRoot(MERRIVALE_PACKAGE_ZIP));
    std::vector<std::string> pictures, sounds, lists;
    for (const std::string& name : packagedNames()) {
        // Anything that is neither a picture nor a property list goes with the sounds, so files of
        // other kinds are read and compared too.
        std::string suffix = fs::path(name).extension().string();
        (suffix == ".png" || suffix == ".jpg" ? pictures
         : suffix == ".plist"                 ? lists
                                              : sounds)
            .push_back(name);
    }

    // A plain int will do here because the completions run on the drawing thread, which is this
    // one. The mismatch count is raised by four threads at once and has to be atomic.
    int loaded = 0;
    for (const std::string& picture : pictures)
        TextureCache::shared().addImageAsync(picture,
                                             [&loaded](Texture* texture) { loaded += texture != nullptr; });
    std::atomic<int> mismatches{0};
    std::vector<std::thread> mixers;
    for (int t = 0; t < 4; ++t) {
        mixers.emplace_back([&, t] {
            std::vector<std::string> order = sounds;
            // Seeding with the thread's number gives each thread its own order, the same on each
            // run, so the threads read different entries at the same moment.
            std::shuffle(order.begin(), order.end(), std::mt19937(t));
            for (const std::string& sound : order) {
                std::vector<std::uint8_t> bytes;
                std::string refusal;
                if (!files.isFileExist(sound) || !files.readFile(sound, bytes, refusal) ||
                    bytes != folderBytes(sound))
                    ++mismatches;
            }
        });
    }
    // This runs while the mixers and the decode pool are still reading, so it must stay ahead of
    // the joins.
    for (const std::string& list : lists) EXPECT_EQ(files.getFileData(list), folderBytes(list)) << list;
    // The threads hold references to locals of this test, so they must end before it does, and the
    // mismatch count is final only once they have.
    for (std::thread& mixer : mixers) mixer.join();
    EXPECT_EQ(mismatches, 0);
    // The picture completions run only when drained on this thread; until then `loaded` stays
    // behind however far the decoding has got.
    EXPECT_TRUE(drainUntil([&] { return loaded == static_cast<int>(pictures.size()); }));
    EXPECT_TRUE(missing_.empty());
}

}  // namespace
}  // namespace engine::testing
