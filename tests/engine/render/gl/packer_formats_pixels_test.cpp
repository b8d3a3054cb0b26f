/*
 * Checks by pixels that sprite sheets and particle pictures look the same whichever way their data
 * is stored. For sheets, format 2 is checked against known colours first and then serves as the
 * reference for formats 0, 1 and 3. For particles, a system that loads its picture from a file is
 * compared with one that carries the same picture inside its description. Both comparisons are
 * byte for byte, so the two drawings have to start from the same state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/director.h"
#include "engine/render/png_writer.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "pixel_test_fixture.h"
#include "support/packed_bytes.h"

namespace engine::testing {
namespace {

// Ends in a slash because list names are appended directly. The macro has to be a string literal
// for the two parts to join.
const std::string kSheets = MERRIVALE_SOURCE_DIR "/tests/fixtures/sheets/";

// The frames of the committed sheet fixtures, each placed at its own spot: an untrimmed frame, a
// trimmed one and one stored turned (formats 2 and 3 only), and format 3's aliases of the first two.
struct Placed {
    const char* name;
    const char* sameAs;  // the format 2 frame it shows
    Point at;
};
// The spots lie 100 apart, so the small pictures do not overlap.
constexpr Placed kPlaced[] = {
    {"quad.png", "quad.png", {200, 400}},      {"trim.png", "trim.png", {300, 400}},
    {"turn.png", "turn.png", {400, 400}},      {"quad-again.png", "quad.png", {500, 400}},
    {"trim-left.png", "trim.png", {600, 400}}, {"trim-right.png", "trim.png", {700, 400}},
};

class PackerFormatsPixelsTest : public PixelTest {
protected:
    // Draws the placed frames that `list` has, under their own names, or (format 2) under the names of
    // the frames they show; the other spots are left empty.
    DecodedImage drawFrames(const std::string& list, const std::vector<std::string>& names, bool asFormat2) {
        SpriteFrameCache& frames = SpriteFrameCache::shared();
        EXPECT_TRUE(frames.addSpriteFramesWithFile(kSheets + list));
        // Clears the sprites of the previous drawing, as one test draws several sheets on the same
        // layer.
        layer_->removeAllChildren();
        for (const Placed& placed : kPlaced) {
            bool has = false;
            for (const std::string& name : names) has = has || name == placed.name;
            if (!has) continue;
            // With asFormat2, quad-again.png is drawn as quad.png but still at (500, 400), so an
            // alias can be compared with the frame it stands for.
            Sprite* sprite = Sprite::createWithFrameName(asFormat2 ? placed.sameAs : placed.name);
            EXPECT_NE(sprite, nullptr) << list << ": " << placed.name;
            if (!sprite) continue;
            sprite->setPosition(placed.at);
            layer_->addChild(sprite);
        }
        DecodedImage frame = render();
        // The sheets share frame names such as quad.png. Removing them after rendering keeps the
        // next sheet from being drawn with this one's frames.
        frames.removeSpriteFramesFromFile(kSheets + list);
        return frame;
    }
};

TEST_F(PackerFormatsPixelsTest, EveryFormatDrawsItsFramesAsFormatTwoDoes) {
    struct Sheet {
        const char* list;
        std::vector<std::string> names;
    };
    const Sheet sheets[] = {
        {"format0.plist", {"quad.png", "trim.png"}},
        {"format1.plist", {"quad.png", "trim.png"}},
        {"format3.plist",
         {"quad.png", "trim.png", "turn.png", "quad-again.png", "trim-left.png", "trim-right.png"}},
    };
    // Format 2 itself: the quarters in place, upright, the trimmed picture at its offset inside its
    // untrimmed box, the turned one turned back.
    DecodedImage reference = drawFrames("format2.plist", sheets[2].names, true);
    // Centres and sizes of the visible pictures. The trimmed one sits 3 right and 2 down of its
    // spot, the turned one 1 left and 1 up.
    const struct {
        Point centre;
        float w, h;
    } pictures[] = {{{200, 400}, 32, 32}, {{300 + 3, 400 - 2}, 20, 12}, {{400 - 1, 400 + 1}, 24, 16}};
    for (const auto& p : pictures) {
        // Samples the middle of each quarter: for the 32 by 32 picture at (200, 400), red is read
        // at (192, 408). The last check reads x = 183, one pixel past the left edge, which must
        // still be background.
        EXPECT_TRUE(colorNear(pixelAt(reference, {p.centre.x - p.w / 4, p.centre.y + p.h / 4}), kRed));
        EXPECT_TRUE(colorNear(pixelAt(reference, {p.centre.x + p.w / 4, p.centre.y + p.h / 4}), kGreen));
        EXPECT_TRUE(colorNear(pixelAt(reference, {p.centre.x - p.w / 4, p.centre.y - p.h / 4}), kBlue));
        EXPECT_TRUE(colorNear(pixelAt(reference, {p.centre.x + p.w / 4, p.centre.y - p.h / 4}), kYellow));
        EXPECT_TRUE(colorNear(pixelAt(reference, {p.centre.x - p.w / 2 - 1, p.centre.y}), kBlack))
            << "no spill";
    }
    EXPECT_EQ(logLinesContaining("polygon"), 0);

    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.list);
        // The reference is drawn again with this sheet's own names, so that frames it lacks leave
        // the same spots empty in both pictures.
        DecodedImage expected = drawFrames("format2.plist", sheet.names, true);
        DecodedImage drawn = drawFrames(sheet.list, sheet.names, false);
        ASSERT_EQ(drawn.rgba.size(), expected.rgba.size());
        // Compared inside EXPECT_TRUE, so a failure does not print every byte of two whole frames.
        EXPECT_TRUE(drawn.rgba == expected.rgba);
    }
    // Format 3's mesh is ignored, said once.
    EXPECT_EQ(logLinesContaining("format3.plist: polygon meshes are ignored"), 1);
}

// Particles whose texture is a picture of quarters, from a file beside the description or embedded.
class EmbeddedParticlePixelsTest : public PixelTest {
protected:
    std::string writeDescription(const std::string& name, const std::string& textureKeys) {
        // A map writes its keys in sorted order, so two descriptions differ only in the texture
        // keys passed in.
        std::map<std::string, std::string> keys = {
            {"maxParticles", "30"},
            {"duration", "-1"},
            {"particleLifespan", "2"},
            {"speed", "60"},
            {"speedVariance", "30"},
            {"angleVariance", "180"},
            {"startParticleSize", "48"},
            {"finishParticleSize", "48"},
            {"sourcePositionVariancex", "80"},
            {"sourcePositionVariancey", "40"},
            {"rotationStartVariance", "90"},
            {"emitterType", "0"},
        };
        // Full colour at the start and finish leaves the texture's own colours unchanged, which
        // the exact colour count in the test depends on.
        for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
            keys[std::string("startColor") + channel] = "1";
            keys[std::string("finishColor") + channel] = "1";
        }
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (auto& [key, value] : keys) xml += "<key>" + key + "</key><real>" + value + "</real>\n";
        xml += textureKeys + "</dict>\n</plist>\n";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(folder_ + name) << xml;
        return folder_ + name;
    }

    // The frame after a second of the system, its particles drawn from one seed.
    DecodedImage drawSystem(const std::string& file) {
        Director& director = Director::shared();
        // Each drawing starts from a reset director and the same seed; leftover state or other
        // random numbers would move the particles and break the comparison.
        director.reset();
        director.attachView({1280, 768});
        RefPtr<Scene> scene = make<Scene>();
        ParticleSystem::seedRandom(11);
        ParticleSystem* system = ParticleSystem::create(file);
        system->setPosition(640, 384);
        scene->addChild(system);
        director.setRenderer(&offscreen_->renderer());
        director.runWithScene(scene.get());
        for (int i = 0; i < 60; ++i) director.drawFrame();
        // More than ten of at most 30 particles must be alive, so two empty frames cannot pass as
        // equal.
        EXPECT_GT(system->particles().size(), 10u);
        return offscreen_->renderer().readPixels();
    }
};

TEST_F(EmbeddedParticlePixelsTest, AnEmbeddedPictureDrawsAsItsFileTwin) {
    Picture quarters(16, 16);
    quarters.quarters(0, 0, 16, 16);
    ASSERT_TRUE(writePng(folder_ + "quarters.png", quarters.image()));
    std::ifstream in(folder_ + "quarters.png", std::ios::binary);
    // Stream buffer iterators copy the raw bytes, without skipping those that look like white
    // space.
    std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    DecodedImage fromFile = drawSystem(
        writeDescription("file_par.plist", "<key>textureFileName</key><string>quarters.png</string>\n"));
    // The named file is never written here, so the picture can only come from the embedded data:
    // the PNG bytes, packed as gzip and then written as base64.
    DecodedImage embedded =
        drawSystem(writeDescription("embedded_par.plist",
                                    "<key>textureFileName</key><string>quarters-unshipped.png</string>\n"
                                    "<key>textureImageData</key><string>" +
                                        base64Lines(deflated(png, Wrapper::gzip)) + "</string>\n"));
    int coloured[4] = {};
    // Steps through the pixels four bytes at a time. Only exact matches count towards a quarter's
    // colour, and alpha is ignored.
    for (std::size_t i = 0; i + 3 < fromFile.rgba.size(); i += 4) {
        const std::uint8_t* p = &fromFile.rgba[i];
        Color4B c{p[0], p[1], p[2], p[3]};
        int k = 0;
        for (Color4B q : {kRed, kGreen, kBlue, kYellow}) {
            if (c.r == q.r && c.g == q.g && c.b == q.b) ++coloured[k];
            ++k;
        }
    }
    for (int count : coloured) EXPECT_GT(count, 100) << "each quarter's colour shows";
    ASSERT_EQ(embedded.rgba.size(), fromFile.rgba.size());
    EXPECT_TRUE(embedded.rgba == fromFile.rgba);
    EXPECT_EQ(logLinesContaining("embedded"), 0);
}

}  // namespace
}  // namespace engine::testing
