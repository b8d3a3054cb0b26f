/*
 * Drives the sprite frame cache with frame lists and PNGs written into the test's resources, then
 * checks what comes back by name. Small string builders put a list together from frame entries, a
 * format number and metadata; a test writes it, loads it by its path and asks for frames. The log
 * lines and missing-asset entries kept by the base fixture show what was reported along the way.
 * Frames sit on textures of the shared texture cache, so several tests look at both caches.
 * Looking up an unknown name is itself reported, so the order of lookups and log checks matters.
 */
#include "engine/assets/sprite_frame_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "asset_test_fixture.h"
#include "engine/assets/texture_cache.h"

namespace engine {
namespace {

// One frame entry of a frame list.
std::string frameEntry(const std::string& name, const std::string& body) {
    // Both parts go into the XML as they are, without escaping, so a caller passes well-formed
    // markup and a name free of characters such as & or <. The key is the name the frame is later
    // looked up by.
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// A frame list of a format whose metadata holds `metadata` (by default the texture's name).
std::string frameList(const std::string& frames, const std::string& textureFile, int format = 2,
                      const std::string& metadata = "") {
    // A non-empty `metadata` takes the place of the texture entry, and `textureFile` is then not
    // used; the format number is written in either case. The format 3 test relies on this to
    // supply two texture keys of its own.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer>" +
           (metadata.empty() ? "<key>textureFileName</key><string>" + textureFile + "</string>" : metadata) +
           "</dict></dict></plist>";
}

// The 16 x 16 rectangle and the 20 x 18 picture differ on purpose: an original size taken from the
// rectangle instead of sourceSize would show.
const std::string kPlainFrame = frameEntry("lion1.png",
                                           "<key>frame</key><string>{{0,0},{16,16}}</string>"
                                           "<key>offset</key><string>{0,0}</string>"
                                           "<key>rotated</key><false/>"
                                           "<key>sourceSize</key><string>{20,18}</string>");
// Stored turned by 90°: 8 wide and 24 high as drawn, so it takes 24 x 8 texture pixels.
const std::string kRotatedFrame = frameEntry("lion2.png",
                                             "<key>frame</key><string>{{16,0},{8,24}}</string>"
                                             "<key>offset</key><string>{1,-2}</string>"
                                             "<key>rotated</key><true/>"
                                             "<key>sourceSize</key><string>{10,26}</string>");
// Trimmed, with only the rectangle it came from in the untrimmed picture.
const std::string kColorRectFrame = frameEntry("lion3.png",
                                               "<key>frame</key><string>{{40,0},{16,16}}</string>"
                                               "<key>sourceColorRect</key><string>{{2,3},{16,16}}</string>"
                                               "<key>sourceSize</key><string>{20,20}</string>");

// Gives each test a texture and a list of three frames on it, both in home/. Tests that need other
// lists write them themselves and mostly reuse this texture as home/lion.png.
class SpriteFrameCacheTest : public testing::AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        // The bounds tests depend on this size. The three standard frames lie side by side within
        // it, at x 0 to 16, 16 to 40 (24 wide, being stored turned) and 40 to 56.
        writePng("home/lion.png", 64, 32);
        // The list names its texture as plain lion.png although both files are in home/, so
        // loading it needs the name to be resolved from the list's own directory.
        writeResource("home/lion.plist",
                      frameList(kPlainFrame + kRotatedFrame + kColorRectFrame, "lion.png"));
    }
    SpriteFrameCache& frames = SpriteFrameCache::shared();
};

TEST_F(SpriteFrameCacheTest, LoadsEveryFrameOnTheTextureBesideTheList) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile("home/lion.plist"));
    // textureForKey looks up without loading, so a texture here means that loading the list put it
    // in the cache.
    Texture* texture = TextureCache::shared().textureForKey("home/lion.png");
    ASSERT_NE(texture, nullptr);

    SpriteFrame* plain = frames.spriteFrameByName("lion1.png");
    ASSERT_NE(plain, nullptr);
    // Compared as pointers: the frame uses the cached texture itself, not a second one with the
    // same pixels.
    EXPECT_EQ(plain->texture(), texture);
    EXPECT_EQ(plain->name(), "lion1.png");
    EXPECT_EQ(plain->rect(), Rect(0, 0, 16, 16));
    EXPECT_FALSE(plain->rotated());
    EXPECT_EQ(plain->offset(), Point(0, 0));
    EXPECT_EQ(plain->originalSize(), Size(20, 18));

    SpriteFrame* rotated = frames.spriteFrameByName("lion2.png");
    ASSERT_NE(rotated, nullptr);
    // The rectangle keeps the size as drawn, 8 x 24, although the stored pixels run 24 across and
    // 8 down from (16, 0). A reader of texture pixels has to swap the sides when rotated() is
    // true.
    EXPECT_EQ(rotated->rect(), Rect(16, 0, 8, 24));
    EXPECT_TRUE(rotated->rotated());
    EXPECT_EQ(rotated->offset(), Point(1, -2));
    EXPECT_EQ(rotated->originalSize(), Size(10, 26));

    // Centre of {{2,3},{16,16}} is (10, 11) in a 20 x 20 picture whose y runs down: offset (0, -1).
    SpriteFrame* trimmed = frames.spriteFrameByName("lion3.png");
    ASSERT_NE(trimmed, nullptr);
    // The centre's x less half the width is 10 - 20 / 2 = 0, and half the height less the centre's
    // y is 20 / 2 - 11 = -1. Offsets run upwards, so a rectangle one pixel below the middle has a
    // negative y.
    EXPECT_EQ(trimmed->offset(), Point(0, -1));
    EXPECT_EQ(trimmed->originalSize(), Size(20, 20));
    EXPECT_TRUE(logLines_.empty());
    EXPECT_TRUE(missing_.empty());
}

// With neither sourceSize nor offset nor rotated in the entry, the size falls back to the
// rectangle's {5,6}, the offset to zero and the rotation to false. The corner (1, 2) is not zero,
// so mixing up corner and size would be noticed.
TEST_F(SpriteFrameCacheTest, WithoutSourceSizeTheOriginalSizeIsTheRectangle) {
    writeResource(
        "bare.plist",
        frameList(frameEntry("bare.png", "<key>frame</key><string>{{1,2},{5,6}}</string>"), "home/lion.png"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("bare.plist"));
    SpriteFrame* frame = frames.spriteFrameByName("bare.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->originalSize(), Size(5, 6));
    EXPECT_EQ(frame->offset(), Point(0, 0));
    EXPECT_FALSE(frame->rotated());
}

// A failed lookup leaves two records: a log line containing the name, and an entry of kind "frame"
// in the missing list, apart from the "file" entries for absent files.
TEST_F(SpriteFrameCacheTest, MissingFrameNameIsNullAndReported) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile("home/lion.plist"));
    EXPECT_EQ(frames.spriteFrameByName("lion9.png"), nullptr);
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("lion9.png"), std::string::npos);
    ASSERT_EQ(missing_.size(), 1u);
    EXPECT_EQ(missing_[0], std::make_pair(std::string("frame"), std::string("lion9.png")));
}

TEST_F(SpriteFrameCacheTest, ALoadedListIsNotLoadedTwiceButLoadsAgainAfterRemoval) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile("home/lion.plist"));
    // The reference outlives the removal below. It keeps the old frame's memory in use, so a frame
    // made by the second load cannot get the same address, and comparing the pointers at the end
    // is meaningful.
    RefPtr<SpriteFrame> first = frames.spriteFrameByName("lion1.png");
    ASSERT_TRUE(frames.addSpriteFramesWithFile("home/lion.plist"));
    // The repeated load returns true but leaves the frame object in place, so pointers handed out
    // earlier still match.
    EXPECT_EQ(frames.spriteFrameByName("lion1.png"), first.get());

    frames.removeSpriteFramesFromFile("home/lion.plist");
    for (const char* name : {"lion1.png", "lion2.png", "lion3.png"}) {
        EXPECT_EQ(frames.spriteFrameByName(name), nullptr) << name;
    }

    // The home scene is rebuilt on every return: the same list must load again.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("home/lion.plist"));
    SpriteFrame* again = frames.spriteFrameByName("lion1.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first.get());
    EXPECT_EQ(again->rect(), Rect(0, 0, 16, 16));
}

// The cache has one set of names for all lists. A later list takes over a name it shares, and
// removing a list drops the names written in it, whichever list supplied the current frame.
TEST_F(SpriteFrameCacheTest, SharedNameGoesToTheLastListAndRemovalIsByName) {
    writePng("other.png", 32, 32);
    writeResource("other.plist",
                  frameList(frameEntry("lion1.png", "<key>frame</key><string>{{0,0},{4,4}}</string>") +
                                frameEntry("other.png", "<key>frame</key><string>{{4,4},{4,4}}</string>"),
                            "other.png"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("home/lion.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("other.plist"));
    Texture* otherTexture = TextureCache::shared().textureForKey("other.png");
    ASSERT_NE(frames.spriteFrameByName("lion1.png"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("lion1.png")->texture(), otherTexture);

    // lion1.png now belongs to other.plist, yet it goes because home/lion.plist names it too.
    // other.png stands in the second list alone, so it stays.
    frames.removeSpriteFramesFromFile("home/lion.plist");
    EXPECT_EQ(frames.spriteFrameByName("lion1.png"), nullptr);
    EXPECT_NE(frames.spriteFrameByName("other.png"), nullptr);
}

// Follows the ownership: each frame holds its texture, and a purge drops just the textures nothing
// outside the cache holds. The first purge therefore spares the texture, and the second, after the
// frames are gone, takes it.
TEST_F(SpriteFrameCacheTest, FramesKeepTheirTextureThroughAPurgeUntilRemoved) {
    ASSERT_TRUE(frames.addSpriteFramesWithFile("home/lion.plist"));
    TextureCache::shared().removeUnusedTextures();
    EXPECT_NE(TextureCache::shared().textureForKey("home/lion.png"), nullptr);
    frames.removeSpriteFramesFromFile("home/lion.plist");
    TextureCache::shared().removeUnusedTextures();
    EXPECT_EQ(TextureCache::shared().textureForKey("home/lion.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, BadListsLogOneLineAndAddNothing) {
    // A valid frame put next to the faulty one in most of the cases. Not finding it afterwards
    // shows that a list is taken whole or not at all.
    const std::string good = frameEntry("good.png", "<key>frame</key><string>{{0,0},{4,4}}</string>");
    // One fault to a list: missing frames, XML that breaks off, an absent texture, and values that
    // cannot be read or do not fit. In outside.plist the frame ends at x 60 + 8 = 68, past the
    // texture's 64.
    const std::pair<const char*, std::string> cases[] = {
        {"no-frames.plist", "<plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>"},
        {"broken-xml.plist", "<plist><dict><key>frames</key>"},
        {"no-texture.plist", frameList(good, "absent.png")},
        {"bad-rect.plist", frameList(good + frameEntry("bad.png", "<key>frame</key><string>{0,0,4}</string>"),
                                     "home/lion.png")},
        {"no-rect.plist",
         frameList(good + frameEntry("bad.png", "<key>rotated</key><true/>"), "home/lion.png")},
        {"outside.plist",
         frameList(good + frameEntry("bad.png", "<key>frame</key><string>{{60,0},{8,8}}</string>"),
                   "home/lion.png")},
        // 40 x 8 as drawn would fit, but stored turned it takes 8 x 40 pixels of a 32-pixel-high texture.
        {"rotated-outside.plist",
         frameList(good + frameEntry("bad.png",
                                     "<key>frame</key><string>{{0,0},{40,8}}</string>"
                                     "<key>rotated</key><true/>"),
                   "home/lion.png")},
        {"bad-offset.plist", frameList(good + frameEntry("bad.png",
                                                         "<key>frame</key><string>{{0,0},{4,4}}</string>"
                                                         "<key>offset</key><string>{1}</string>"),
                                       "home/lion.png")},
        {"bad-size.plist", frameList(good + frameEntry("bad.png",
                                                       "<key>frame</key><string>{{0,0},{4,4}}</string>"
                                                       "<key>sourceSize</key><string>big</string>"),
                                     "home/lion.png")},
        {"frame-not-dict.plist",
         frameList(good + "<key>bad.png</key><string>{{0,0},{4,4}}</string>", "home/lion.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        logLines_.clear();
        writeResource(c.first, c.second);
        EXPECT_FALSE(frames.addSpriteFramesWithFile(c.first));
        // Counted before the lookup below, because asking for good.png writes a line of its own.
        EXPECT_EQ(logLines_.size(), 1u);
        missing_.clear();
        EXPECT_EQ(frames.spriteFrameByName("good.png"), nullptr);
    }
    // The last lookup in the loop left a log line and a missing entry, which would spoil the exact
    // checks for the absent list.
    logLines_.clear();
    missing_.clear();
    EXPECT_FALSE(frames.addSpriteFramesWithFile("absent.plist"));
    EXPECT_EQ(logLines_.size(), 1u);
    EXPECT_EQ(missing_, (std::vector<std::pair<std::string, std::string>>{{"file", "absent.plist"}}));
}

// The counterpart of rotated-outside.plist: a height of 50 would not fit a texture 32 high unless
// the sides are swapped first. The two cases together pin the swap in both directions.
TEST_F(SpriteFrameCacheTest, RotatedFrameMustFitTheTextureTurned) {
    // 8 x 50 as drawn, stored turned: it takes 50 x 8 pixels, which fits the 64 x 32 texture.
    writeResource("turned.plist", frameList(frameEntry("turned.png",
                                                       "<key>frame</key><string>{{0,0},{8,50}}</string>"
                                                       "<key>rotated</key><true/>"),
                                            "home/lion.png"));
    EXPECT_TRUE(frames.addSpriteFramesWithFile("turned.plist"));
    EXPECT_TRUE(logLines_.empty());
}

// Format 3's frame with aliases and a polygon mesh, 10 x 6 at (1, 2) of the texture.
std::string format3Frame(const std::string& name, const std::string& aliases, bool polygon) {
    // `aliases` is ready-made markup, <string> elements or nothing, which goes inside the array.
    // The rectangle, offset, size and rotation keys have other names than in format 2, so a reader
    // of the older keys would find none of them.
    return frameEntry(name, "<key>aliases</key><array>" + aliases +
                                "</array>"
                                "<key>spriteOffset</key><string>{1,-1}</string>"
                                "<key>spriteSize</key><string>{10,6}</string>"
                                "<key>spriteSourceSize</key><string>{12,8}</string>"
                                "<key>textureRect</key><string>{{1,2},{10,6}}</string>"
                                "<key>textureRotated</key><false/>" +
                                (polygon ? "<key>triangles</key><string>0 1 2</string>"
                                           "<key>vertices</key><string>0 0 10 0 10 6</string>"
                                           "<key>verticesUV</key><string>1 2 11 2 11 8</string>"
                                         : ""));
}

TEST_F(SpriteFrameCacheTest, FormatThreeAliasesNameTheSameFrameAndLeaveWithTheList) {
    // The metadata carries two texture names, and textureFileName has no extension. The frames are
    // expected on home/lion.png, the file that realTextureFileName spells out.
    writeResource(
        "packed.plist",
        frameList(
            format3Frame("seat.png", "<string>seat-left.png</string><string>seat-right.png</string>", true) +
                format3Frame("sign.png", "", true),
            "", 3,
            "<key>realTextureFileName</key><string>home/lion.png</string>"
            "<key>textureFileName</key><string>home/lion</string>"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("packed.plist"));
    SpriteFrame* seat = frames.spriteFrameByName("seat.png");
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->texture(), TextureCache::shared().textureForKey("home/lion.png"));
    EXPECT_EQ(seat->rect(), Rect(1, 2, 10, 6));
    EXPECT_EQ(seat->offset(), Point(1, -1));
    EXPECT_EQ(seat->originalSize(), Size(12, 8));
    // An alias leads to the very same frame object, not to a copy with equal values.
    EXPECT_EQ(frames.spriteFrameByName("seat-left.png"), seat);
    EXPECT_EQ(frames.spriteFrameByName("seat-right.png"), seat);
    // Two frames with meshes, one line for the list.
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("packed.plist: polygon meshes are ignored"), std::string::npos);

    // The aliases are not keys of the frames dictionary, so removal has to read them from the
    // entries as well; otherwise they would go on naming frames of a list that has left.
    frames.removeSpriteFramesFromFile("packed.plist");
    for (const char* name : {"seat.png", "seat-left.png", "seat-right.png", "sign.png"})
        EXPECT_EQ(frames.spriteFrameByName(name), nullptr) << name;
}

TEST_F(SpriteFrameCacheTest, FormatZeroAndOneReadTheirOwnKeys) {
    // Format 0 spreads the rectangle, offset and original size over separate numeric keys. The
    // height here is negative on purpose: it is expected back as 10, without its sign.
    writeResource("old.plist", frameList(frameEntry("old.png",
                                                    "<key>x</key><integer>16</integer>"
                                                    "<key>y</key><integer>4</integer>"
                                                    "<key>width</key><integer>8</integer>"
                                                    "<key>height</key><integer>6</integer>"
                                                    "<key>offsetX</key><real>1.5</real>"
                                                    "<key>offsetY</key><real>-2</real>"
                                                    "<key>originalWidth</key><integer>12</integer>"
                                                    "<key>originalHeight</key><integer>-10</integer>"),
                                         "home/lion.png", 0));
    // Format 1 knows no rotation: a "rotated" key is not its own.
    writeResource("one.plist", frameList(frameEntry("one.png",
                                                    "<key>frame</key><string>{{2,3},{8,24}}</string>"
                                                    "<key>offset</key><string>{0,1}</string>"
                                                    "<key>rotated</key><true/>"
                                                    "<key>sourceSize</key><string>{8,26}</string>"),
                                         "home/lion.png", 1));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("old.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("one.plist"));
    SpriteFrame* old = frames.spriteFrameByName("old.png");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->rect(), Rect(16, 4, 8, 6));
    // The offset is read as real numbers, so the half pixel survives.
    EXPECT_EQ(old->offset(), Point(1.5f, -2));
    EXPECT_EQ(old->originalSize(), Size(12, 10));
    EXPECT_FALSE(old->rotated());
    SpriteFrame* one = frames.spriteFrameByName("one.png");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->rect(), Rect(2, 3, 8, 24));
    // The entry does say rotated, so false here shows that the key was passed over and not merely
    // absent.
    EXPECT_FALSE(one->rotated());
    EXPECT_EQ(one->offset(), Point(0, 1));
    EXPECT_EQ(one->originalSize(), Size(8, 26));
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(SpriteFrameCacheTest, ListsOfOtherFormatsOrMalformedFormatKeysAreRefused) {
    // Lacks the height, which format 0 needs. It is used alone for the case without one, and
    // completed with a height of 40 to run past the texture's 32 rows.
    const std::string format0 =
        "<key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
        "<key>width</key><integer>4</integer>";
    // Beyond an unknown format number, these cases hold a list to the keys of its own format:
    // format 3 does not fall back to format 2's frame key. A malformed optional key, such as
    // aliases given as text or a spriteSize with one number, refuses the list as well.
    const std::pair<const char*, std::string> cases[] = {
        {"format4.plist", frameList(frameEntry("a.png", "<key>frame</key><string>{{0,0},{4,4}}</string>"),
                                    "home/lion.png", 4)},
        {"format0-no-height.plist", frameList(frameEntry("a.png", format0), "home/lion.png", 0)},
        {"format0-outside.plist",
         frameList(frameEntry("a.png", format0 + "<key>height</key><integer>40</integer>"), "home/lion.png",
                   0)},
        {"format3-format2-keys.plist",
         frameList(frameEntry("a.png", "<key>frame</key><string>{{0,0},{4,4}}</string>"), "home/lion.png",
                   3)},
        {"format3-aliases-text.plist",
         frameList(frameEntry("a.png",
                              "<key>textureRect</key><string>{{0,0},{4,4}}</string>"
                              "<key>aliases</key><string>b.png</string>"),
                   "home/lion.png", 3)},
        {"format3-alias-dict.plist",
         frameList(frameEntry("a.png",
                              "<key>textureRect</key><string>{{0,0},{4,4}}</string>"
                              "<key>aliases</key><array><dict/></array>"),
                   "home/lion.png", 3)},
        {"format3-bad-sprite-size.plist",
         frameList(frameEntry("a.png",
                              "<key>textureRect</key><string>{{0,0},{4,4}}</string>"
                              "<key>spriteSize</key><string>{4}</string>"),
                   "home/lion.png", 3)},
    };
    for (const auto& [name, list] : cases) {
        SCOPED_TRACE(name);
        logLines_.clear();
        writeResource(name, list);
        EXPECT_FALSE(frames.addSpriteFramesWithFile(name));
        ASSERT_EQ(logLines_.size(), 1u);
        // The line has to name the list, so that a refusal can be traced to its file. The lookup
        // after it logs too, which the clearing at the top of the next round takes care of.
        EXPECT_NE(logLines_[0].find(name), std::string::npos);
        EXPECT_EQ(frames.spriteFrameByName("a.png"), nullptr);
    }
}

}  // namespace
}  // namespace engine
