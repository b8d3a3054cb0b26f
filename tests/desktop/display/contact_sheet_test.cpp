// The contact sheet as the program writes it: every scene the build has, drawn offscreen, one cell each.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "engine/assets/file_utils.h"
#include "engine/assets/image_decoder.h"
#include "engine/base/log.h"
#include "engine/render/font_library.h"
#include "platform/desktop/contact_sheet.h"
#include "platform/desktop/desktop_main.h"
#include "platform/desktop/display/display_backends.h"
#include "platform/desktop/display/offscreen_capture.h"
#include "platform/desktop/script_runner.h"
#include "shell/SKLoading.h"
#include "support/http_test_server.h"
#include "voice/voice_test_support.h"

namespace {

// The scene size passed to the program and again to SheetLayout here. Both must use the same
// numbers, or the cells are cut out at the wrong places.
constexpr int kWidth = 640, kHeight = 384;

// What one run of the program left behind, copied into memory so that it outlives the scratch
// folder. The exit code stays -1 when there was no renderer to run it with.
struct SheetRun {
    bool rendered = false;
    int exitCode = -1;
    std::string out, err;
    engine::DecodedImage sheet;
    // Per cell, its label: "SCSeesaw, loader value 4".
    std::vector<std::string> labels;
};

const SheetRun& sheetRun() {
    // The run happens on the first call and its result is kept for the rest of the process, since
    // drawing the scenes again for another caller would be wasted work.
    static SheetRun* run = [] {
        auto* r = new SheetRun;
        voicetest::TempDir scratch;
        testsupport::RefusingPort refusingFeed;
        engine::setLogToStderr(false);
        // A tiny offscreen target is created only to learn whether this machine can render;
        // without one the program is not started.
        r->rendered = desktop::OffscreenCapture::create({16, 16}) != nullptr;
        // Size, feed and path are kept in named strings because argv holds bare pointers into them
        // for the whole call.
        const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
        const std::string feed = refusingFeed.url("/api/app/resourcelist_ng.json?");
        const std::string png = scratch.path() + "sheet.png";
        const char* argv[] = {"merrivale",
                              "--contact-sheet",
                              png.c_str(),
                              "--resources",
                              MERRIVALE_SOURCE_DIR "/Resources",
                              "--writable",
                              scratch.path().c_str(),
                              "--seed",
                              "4",
                              "--size",
                              size.c_str(),
                              "--feed-url",
                              feed.c_str()};
        std::ostringstream out, err;
        if (r->rendered)
            r->exitCode = desktop::runDesktop(static_cast<int>(std::size(argv)), argv,
                                              desktop::displayBackends(), out, err);
        engine::setLogToStderr(true);
        r->out = out.str();
        r->err = err.str();
        std::string bytes = voicetest::readFile(png);
        std::string error;
        engine::decodeImage({bytes.begin(), bytes.end()}, r->sheet, error);
        // A line such as "cell 3: SCSeesaw, loader value 4" yields the label after the colon. The
        // number is ignored: labels are stored in printed order, and their position is later used
        // as the cell index.
        const std::regex cell("^cell ([0-9]+): (.*)$");
        std::istringstream lines(r->out);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_match(line, m, cell)) r->labels.push_back(m[2]);
        }
        return r;
    }();
    return *run;
}

// One cell's picture, cut out of the sheet.
engine::DecodedImage cellPicture(const SheetRun& run, int index) {
    // The layout is worked out from the number of labels, so the label count must equal the number
    // of cells the program drew.
    const desktop::SheetLayout layout(static_cast<int>(run.labels.size()), kWidth, kHeight);
    engine::DecodedImage cell;
    cell.width = desktop::SheetLayout::kCellWidth;
    cell.height = layout.pictureHeight;
    for (int y = 0; y < cell.height; ++y) {
        // Pixels lie row after row at four bytes each, so the pixel at x, y starts at byte (y *
        // width + x) * 4.
        auto row = run.sheet.rgba.begin() +
                   ((layout.pictureTop(index) + y) * run.sheet.width + layout.pictureLeft(index)) * 4;
        cell.rgba.insert(cell.rgba.end(), row, row + cell.width * 4);
    }
    return cell;
}

// The share of pixels whose colour differs by more than a little between two pictures of one size.
double changedShare(const engine::DecodedImage& a, const engine::DecodedImage& b) {
    std::size_t changed = 0;
    // Walks pixel by pixel over the first picture and reads the second at the same offsets, so
    // both must have the same size. Alpha is left out. A pixel counts when its most different
    // channel is off by more than 8: a difference of 8 does not count, 9 does. With 16 such pixels
    // out of 64 the result is 0.25.
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int difference = 0;
        for (int c = 0; c < 3; ++c)
            difference = std::max(difference, std::abs(a.rgba[i + c] - b.rgba[i + c]));
        changed += difference > 8;
    }
    return static_cast<double>(changed) / static_cast<double>(a.rgba.size() / 4);
}

TEST(ContactSheet, HasACellForEverySceneTheBuildHasEachUnlikeAnEmptyCellAndEveryOther) {
    const SheetRun& run = sheetRun();
    if (!run.rendered) {
        // A machine without a renderer skips the test instead of failing it.
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    }
    ASSERT_EQ(run.exitCode, desktop::kExitOk) << run.err;

    // Every loader value with a scene, then the scenes reached directly that no loader value builds.
    std::vector<std::string> reached;
    std::set<std::string> classes;
    for (const std::string& label : run.labels) {
        // "SCSeesaw, loader value 4" splits into the class SCSeesaw and the route "loader value
        // 4"; the 2 steps over the comma and the space.
        const std::size_t comma = label.find(", ");
        ASSERT_NE(comma, std::string::npos) << label;
        classes.insert(label.substr(0, comma));
        reached.push_back(label.substr(comma + 2));
    }
    std::vector<std::string> expected;
    // The loader itself says which values it can build, so a newly supported value is expected
    // here without editing the test. A new direct scene has to be added to the list below by hand.
    // Order matters too, as the two lists are compared element by element.
    for (int value = SCENE_PRACTICE; value <= SCENE_REWARD; ++value)
        if (SKLoading::canBuild(static_cast<SCENE_VALUE>(value)))
            expected.push_back("loader value " + std::to_string(value));
    for (const char* direct :
         {"direct: home", "direct: goal page", "direct: follow-read", "direct: win layer"})
        expected.push_back(direct);
    EXPECT_EQ(reached, expected);
    for (const char* cls :
         {"VTMainScene", "MainSence", "GoalSence", "UnitSence", "SKFollowRead", "SKWinLayer"})
        EXPECT_TRUE(classes.count(cls)) << cls << " has a cell";
    // The set drops repeats, so equal sizes mean that each class has one cell.
    EXPECT_EQ(classes.size(), run.labels.size()) << "no scene twice";

    const desktop::SheetLayout layout(static_cast<int>(run.labels.size()), kWidth, kHeight);
    // These checks stop the test before cells are cut out, as the offsets are only valid on a
    // sheet of the computed size.
    ASSERT_EQ(run.sheet.width, layout.width());
    ASSERT_EQ(run.sheet.height, layout.height());
    engine::DecodedImage empty = desktop::composeContactSheet({{}}, kWidth, kHeight);
    // Wraps a sheet of one pictureless cell as if it were a run with one label, so that
    // cellPicture can cut it out in the same way.
    const engine::DecodedImage blank = cellPicture({true, 0, "", "", empty, {""}}, 0);
    std::vector<engine::DecodedImage> cells;
    for (std::size_t i = 0; i < run.labels.size(); ++i)
        cells.push_back(cellPicture(run, static_cast<int>(i)));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(run.labels[i]);
        EXPECT_GT(changedShare(cells[i], blank), 0.5) << "a scene, not an empty cell";
        // Comparing only with earlier cells covers each pair once. The bar is lower than against
        // the empty cell, 5% and not 50%, which leaves room for scenes that look partly alike.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GT(changedShare(cells[i], cells[j]), 0.05) << "unlike " << run.labels[j];
    }
}

// The label strip under each picture carries its text in white.
TEST(ContactSheet, EachLabelIsWrittenUnderItsPicture) {
    // The sheet is composed directly, without a session to set up the resources, so the test sets
    // the shared file and font state itself and resets it afterwards for the tests that follow.
    engine::FileUtils::shared().setResourceRoot(MERRIVALE_SOURCE_DIR "/Resources");
    engine::FontLibrary::shared().reset();
    engine::DecodedImage red;
    red.width = 64;
    red.height = 32;
    red.rgba.assign(64 * 32 * 4, 0);
    // Starting from all zeroes, red and alpha are set to 255, which makes each pixel opaque red.
    for (std::size_t i = 0; i < red.rgba.size(); i += 4) red.rgba[i] = red.rgba[i + 3] = 255;
    engine::DecodedImage sheet =
        desktop::composeContactSheet({{red, "SCSeesaw, loader value 4"}, {red, ""}}, 64, 32);
    engine::FontLibrary::shared().reset();
    engine::FileUtils::shared().reset();
    const desktop::SheetLayout layout(2, 64, 32);
    // Counts white pixels in the strip that begins right below a cell's picture. All three
    // channels must exceed 200, so the red of the picture, with its green and blue at 0, could not
    // be taken for text.
    auto whiteIn = [&](int index) {
        int white = 0;
        for (int y = 0; y < desktop::SheetLayout::kLabelHeight; ++y)
            for (int x = 0; x < desktop::SheetLayout::kCellWidth; ++x) {
                const std::uint8_t* p =
                    &sheet.rgba[((layout.pictureTop(index) + layout.pictureHeight + y) * sheet.width +
                                 layout.pictureLeft(index) + x) *
                                4];
                white += p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        return white;
    };
    EXPECT_GT(whiteIn(0), 50);
    EXPECT_EQ(whiteIn(1), 0);
    // The picture is scaled to the cell's width, its colour kept.
    const std::uint8_t* centre =
        &sheet.rgba[((layout.pictureTop(1) + layout.pictureHeight / 2) * sheet.width + layout.pictureLeft(1) +
                     desktop::SheetLayout::kCellWidth / 2) *
                    4];
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    // The 64 by 32 source is twice as wide as high, and the cell keeps that ratio.
    EXPECT_EQ(layout.pictureHeight, desktop::SheetLayout::kCellWidth / 2);
}

}  // namespace
