// The program played from hostile archives: each fault is refused as a missing file, the start-up
// goes on to the home scene, and nothing is written outside the writable folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "desktop_run.h"
#include "engine/assets/zip_archive.h"
#include "platform/desktop/desktop_main.h"
#include "support/zip_writer.h"

namespace {

namespace fs = std::filesystem;
using desktoptest::DesktopRun;
using desktoptest::ofType;
using testsupport::ZipEntry;

// A picture the home scene asks for as it is built.
const std::string kAsked = "home/home_bg.png";

// One archive and the outcome its run must have. `logged` is compared only when exitCode is 0,
// since a refused root leaves no event log to search.
struct HostileArchive {
    const char* what;
    std::string bytes;
    int exitCode;
    const char* logged;  // a log line holding this, "" for none
};

std::vector<HostileArchive> hostileArchives() {
    using testsupport::makeZip;
    // The bomb is 1 MiB longer than the entry limit, yet its entry declares just 1u << 20 =
    // 1048576 bytes, the number its expected log line quotes.
    const std::string bomb(engine::ZipArchive::kEntryLimit + (1u << 20), '\0');
    const std::string whole = makeZip({{kAsked, "\x89PNG"}, {"home/unitMenu.plist", "<plist/>"}});
    // The values after an entry's bytes set what the archive claims about it: "tiny" is four bytes
    // long but declares 0xFFFFFFF0, which is the 4294967280 in the log line. The archive with the
    // climbing paths has no home picture at all, so that picture is reported missing there too.
    return {
        {"an entry claiming 4 GB", makeZip({{kAsked, "tiny", false, 0xFFFFFFF0u}}), 0,
         "missing file: home/home_bg.png (it declares 4294967280 bytes"},
        {"a deflate bomb", makeZip({{kAsked, bomb, true, 1u << 20}}), 0,
         "missing file: home/home_bg.png (it inflates past the 1048576 bytes it declares)"},
        {"../../etc/passwd", makeZip({{"../../etc/passwd", "root:x:0:0"}, {"../../../tmp/x", "x"}}), 0,
         "entry \"../../etc/passwd\" refused: its name is not a plain relative path"},
        {"a duplicate name", makeZip({{kAsked, "\x89PNG1"}, {kAsked, "\x89PNG2"}}), 0,
         "missing file: home/home_bg.png (the archive holds two entries of that name)"},
        {"a bad CRC", makeZip({{kAsked, "\x89PNG", false, std::nullopt, 7u}}), 0,
         "missing file: home/home_bg.png (it cannot be read: CRC error)"},
        // Without its directory an archive has no entries to trust: the root itself is refused.
        {"a cut central directory", testsupport::cutCentralDirectory(whole, 20), 2, ""},
    };
}

class HostileArchiveRun : public DesktopRun {};

TEST_F(HostileArchiveRun, EachFaultIsRefusedAsAMissingFileAndTheRunGoesOn) {
    for (const HostileArchive& c : hostileArchives()) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each archive, so the listing made after the run holds nothing from
        // the case before.
        voicetest::TempDir run;
        const std::string archive = run.file("hostile.zip");
        voicetest::writeFile(archive, c.bytes);
        voicetest::writeFile(run.file("start.txt"), "wait 1.1\nexpect-scene VTMainScene\nwait 1\n");
        // The writable folder is a subfolder of the listed one, so a file that lands one level
        // above it shows up in the listing.
        const std::vector<std::string> args = {
            "merrivale",  "--headless",          "--resources", archive,
            "--script",   run.file("start.txt"), "--events",    run.file("events.jsonl"),
            "--writable", run.file("writable"),  "--feed-url",  refusingFeed.url("/feed?")};
        // argv points into the strings of `args`, which must stay alive and unchanged until
        // runDesktop returns.
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        std::ostringstream out, err;
        ASSERT_EQ(desktop::runDesktop(static_cast<int>(argv.size()), argv.data(), {}, out, err), c.exitCode)
            << err.str();

        // Relative paths of the files and folders present once the program has returned, its
        // inputs included.
        std::set<std::string> left;
        for (const auto& entry : fs::recursive_directory_iterator(run.path()))
            left.insert(fs::relative(entry.path(), run.path()).string());
        // The unreadable root stops the program before it makes the event log or the writable
        // folder, so just the two input files remain.
        if (c.exitCode != 0) {
            EXPECT_NE(err.str().find("hostile.zip is not a readable archive"), std::string::npos)
                << err.str();
            EXPECT_EQ(left, (std::set<std::string>{"hostile.zip", "start.txt"}));
            continue;
        }
        std::vector<Json::Value> events =
            desktoptest::parseLines(voicetest::readFile(run.file("events.jsonl")));
        int lines = 0;
        // The comparison adds 1 for a log line that holds the text, so the total also catches a
        // refusal that is logged twice.
        for (const Json::Value& e : ofType(events, "log"))
            lines += e["text"].asString().find(c.logged) != std::string::npos;
        EXPECT_EQ(lines, 1) << c.logged;
        int asked = 0;
        for (const Json::Value& e : ofType(events, "missing")) asked += e["name"] == kAsked;
        EXPECT_EQ(asked, 1) << "reported once, like any missing picture";
        // The writable folder holds what the game writes; nothing else appeared beside it.
        for (const std::string& path : left)
            EXPECT_TRUE(path == "hostile.zip" || path == "start.txt" || path == "events.jsonl" ||
                        path.rfind("writable", 0) == 0)
                << path;
    }
}

}  // namespace
