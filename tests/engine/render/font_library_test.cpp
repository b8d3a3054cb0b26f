/*
 * Checks text measuring, text rendering and label sizing against the packaged fonts, and the
 * behaviour when the default font file is absent or holds no font. The fixture points the shared
 * file and font singletons at the real resources or at a scratch folder, and gathers log lines and
 * missing-asset reports in two vectors. Most expectations compare one measured width with another,
 * or a bitmap with its own measure, so they do not depend on a particular font's exact advances.
 * The singletons outlive each test, so the font library is reset whenever the resource root
 * changes, and again on the way out.
 */
#include "engine/render/font_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        listener_ = addLogListener([this](const std::string& line) { logLines.push_back(line); });
        setMissingAssetHook([this](const char*, const std::string& name) { missing.push_back(name); });
        FileUtils::shared().setResourceRoot(MERRIVALE_SOURCE_DIR "/Resources");
        // Comes after the root is set, so the font library starts afresh under the folder this
        // test uses.
        FontLibrary::shared().reset();
    }
    void TearDown() override {
        // Undoes installLabelMetrics, which would otherwise leave its measure in place for later
        // tests in the same process.
        Label::setMeasure(nullptr);
        FontLibrary::shared().reset();
        FileUtils::shared().reset();
        // This hook and the log listener both capture the fixture, so both must be gone before it
        // is destroyed.
        setMissingAssetHook(nullptr);
        removeLogListener(listener_);
        setLogToStderr(true);
        if (!scratch.empty()) fs::remove_all(scratch);
    }
    // Resources from a fresh folder that holds `fontBytes` (if any) as the default font file.
    void useScratchResources(const std::string* fontBytes) {
        // A second call within one test replaces the first folder, which leaves at most one for
        // TearDown to remove.
        if (!scratch.empty()) fs::remove_all(scratch);
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string, and
        // it holds the folder's real name afterwards.
        std::string pattern = (fs::temp_directory_path() / "merrivale-fonts-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        if (fontBytes) {
            fs::create_directories(scratch + "/fonts");
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before anything reads it.
            std::ofstream(scratch + "/" + FontLibrary::fontFileFor("Helvetica-Bold"), std::ios::binary)
                << *fontBytes;
        }
        FileUtils::shared().setResourceRoot(scratch);
        FontLibrary::shared().reset();
    }
    float width(const std::string& text, float size = 30) {
        return FontLibrary::shared().measureWidth(text, "Helvetica-Bold", size);
    }

    std::vector<std::string> logLines;
    std::vector<std::string> missing;
    std::string scratch;

private:
    int listener_ = 0;
};

TEST_F(FontLibraryTest, TheGamesSystemFontsAndUnknownNamesMapOntoPackagedFonts) {
    for (const char* name : {"Helvetica-Bold", "ArialRoundedMTBold", "Marker Felt"}) {
        EXPECT_TRUE(FileUtils::shared().isFileExist(FontLibrary::fontFileFor(name))) << name;
        EXPECT_GT(FontLibrary::shared().measureWidth("Loading", name, 30), 0) << name;
    }
    EXPECT_TRUE(missing.empty());
}

TEST_F(FontLibraryTest, WidthsFollowTheGlyphsAndScaleWithTheSize) {
    EXPECT_EQ(width(""), 0);
    EXPECT_LT(width("iiii"), width("WWWW")) << "proportional, not a fixed advance";
    EXPECT_LT(width("Loading"), width("Loading . . ."));
    EXPECT_NEAR(width("Loading", 60), 2 * width("Loading", 30), 0.5f);
    EXPECT_NEAR(width("Load") + width("ing"), width("Loading"), 2.0f)
        << "only kerning between the parts differs";
    EXPECT_GT(width("\xc3\xa9"), 0) << "UTF-8 text";
    // The literals are split because a hex escape swallows every hex digit after it: "\xffb" would
    // be read as one escape.
    EXPECT_FLOAT_EQ(width("a\xff"
                          "b"),
                    width("a\xef\xbf\xbd"
                          "b"))
        << "a malformed byte reads as U+FFFD";
    // The two bytes begin a three-byte sequence, and together they count as one U+FFFD, not two.
    EXPECT_FLOAT_EQ(width("a\xe2\x82"), width("a\xef\xbf\xbd")) << "so does a sequence cut short";
}

TEST_F(FontLibraryTest, RenderedTextIsWhiteCoverageAsWideAsItsMeasure) {
    DecodedImage image = FontLibrary::shared().render("Loading . . .", "Helvetica-Bold", 30);
    EXPECT_EQ(image.width, static_cast<int>(std::ceil(width("Loading . . ."))));
    EXPECT_EQ(image.height, 36) << "a label's content is 1.2 times the size tall";
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width) * image.height * 4);
    // The bounds start inside out, so the first covered pixel sets all four, and `right` stays -1
    // when nothing is covered.
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255);
            // Pixels under half coverage are soft glyph edges and do not widen the bounds.
            if (p[3] < 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0) << "some glyph pixels are covered";
    EXPECT_GT(right - left, image.width * 8 / 10);
    // "L" rises from the baseline to the cap height; the line sits in the middle of the box.
    EXPECT_NEAR(top, image.height - 1 - bottom, 6);
    EXPECT_TRUE(FontLibrary::shared().render("", "Helvetica-Bold", 30).rgba.empty());
}

TEST_F(FontLibraryTest, InstalledMetricsGiveLabelsTheWidthOfTheirText) {
    FontLibrary::installLabelMetrics();
    Label* label = Label::create("Loading", "Helvetica-Bold", 30);
    EXPECT_FLOAT_EQ(label->contentSize().width, width("Loading"));
    label->setText("Loading . . .");
    EXPECT_FLOAT_EQ(label->contentSize().width, width("Loading . . ."));
    EXPECT_FLOAT_EQ(label->contentSize().height, 36);
}

TEST_F(FontLibraryTest, AMissingOrBrokenFontFileLeavesLabelsEmptyAfterOneReport) {
    useScratchResources(nullptr);
    // Seven characters, each taken as 0.55 of the size: 7 x 30 x 0.55 = 115.5.
    EXPECT_NEAR(width("Loading"), 7 * 30 * 0.55f, 0.01f) << "the rough estimate";
    EXPECT_TRUE(FontLibrary::shared().render("Loading", "Helvetica-Bold", 30).rgba.empty());
    // Measuring other text with the same absent font must not add a second report to `missing`.
    width("again");
    EXPECT_EQ(missing, std::vector<std::string>{FontLibrary::fontFileFor("Helvetica-Bold")});

    std::string garbage(2000, '\x5a');
    useScratchResources(&garbage);
    EXPECT_NEAR(width("Loading"), 7 * 30 * 0.55f, 0.01f);
    EXPECT_TRUE(FontLibrary::shared().render("Loading", "Helvetica-Bold", 30).rgba.empty());
    // The log covers the whole test, so a count of one shows that measuring and rendering share a
    // single report, and that the absent file earlier did not log this message.
    auto broken = std::count_if(logLines.begin(), logLines.end(), [](const std::string& l) {
        return l.find("is not a TrueType font") != std::string::npos;
    });
    EXPECT_EQ(broken, 1);
}

}  // namespace
}  // namespace engine
