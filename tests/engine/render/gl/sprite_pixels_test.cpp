/*
 * Checks how sprites land on screen: flips, turns, anchors, scales, stacking, tinting, batched
 * sheet frames and trimmed frames. Most tests draw a picture with four differently coloured
 * quarters and let expectQuarters probe the middle of each, so a mirrored or turned result shows
 * as the wrong colours. Sheets and frame lists are written to the scratch folder first and then
 * loaded through the ordinary caches. The final test compares whole frames byte for byte instead
 * of probing points.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/sprite_frame.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/render/png_writer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch_node.h"
#include "pixel_test_fixture.h"

namespace engine::testing {
namespace {

using SpritePixelsTest = PixelTest;

// The four quarter centres of a picture of w x h shown at `centre`, with the colour expected in
// each: top left, top right, bottom left, bottom right.
void expectQuarters(const DecodedImage& frame, Point centre, float w, float h, const Color4B (&expected)[4],
                    const std::string& what) {
    // Design y grows upwards, so the top probes add h / 4. A 64 x 64 picture at (100, 400) has its
    // top-left probe at (84, 416).
    const Point probes[4] = {{centre.x - w / 4, centre.y + h / 4},
                             {centre.x + w / 4, centre.y + h / 4},
                             {centre.x - w / 4, centre.y - h / 4},
                             {centre.x + w / 4, centre.y - h / 4}};
    const char* names[4] = {"top left", "top right", "bottom left", "bottom right"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(colorNear(pixelAt(frame, probes[i]), expected[i])) << what << ", " << names[i];
}

TEST_F(SpritePixelsTest, FlipsAndRotationTurnThePictureAboutItsCentre) {
    Picture picture(64, 64);
    picture.quarters(0, 0, 64, 64);
    RefPtr<Texture> texture = picture.texture("quarters");
    struct Case {
        const char* name;
        std::function<void(Sprite&)> change;
        // In the probe order of expectQuarters: top left, top right, bottom left, bottom right.
        Color4B shows[4];
    };
    // The colours follow the corners. A clockwise quarter turn brings the bottom-left blue to the
    // top left and the top-left red to the top right. In the last case the flip gives green, red
    // over yellow, blue, and the half turn reverses that to blue, yellow over red, green.
    const Case cases[] = {
        {"as it is", [](Sprite&) {}, {kRed, kGreen, kBlue, kYellow}},
        {"flipped on x", [](Sprite& s) { s.setFlipX(true); }, {kGreen, kRed, kYellow, kBlue}},
        {"flipped on y", [](Sprite& s) { s.setFlipY(true); }, {kBlue, kYellow, kRed, kGreen}},
        {"turned 90 degrees clockwise", [](Sprite& s) { s.setRotation(90); }, {kBlue, kRed, kYellow, kGreen}},
        {"turned -90 degrees", [](Sprite& s) { s.setRotation(-90); }, {kGreen, kYellow, kRed, kBlue}},
        {"mirrored by a negative x scale",
         [](Sprite& s) { s.setScaleX(-1); },
         {kGreen, kRed, kYellow, kBlue}},
        {"flipped on x and turned 180",
         [](Sprite& s) {
             s.setFlipX(true);
             s.setRotation(180);
         },
         {kBlue, kYellow, kRed, kGreen}},
    };
    std::vector<Point> centres;
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        // The seven sprites stand at x = 100, 250 and so on up to 1000. They are 64 wide, which
        // leaves 86 points between neighbours, so no case can colour another's probes.
        Point centre(100 + 150 * static_cast<float>(centres.size()), 400);
        sprite->setPosition(centre);
        c.change(*sprite);
        layer_->addChild(sprite);
        centres.push_back(centre);
    }
    DecodedImage frame = render();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        expectQuarters(frame, centres[i], 64, 64, cases[i].shows, cases[i].name);
        // 40 above the centre is past the half height of 32. The turns are multiples of 90
        // degrees, so the square keeps its outline.
        EXPECT_TRUE(colorNear(pixelAt(frame, {centres[i].x, centres[i].y + 40}), kBlack))
            << cases[i].name << ": no spill";
    }
}

TEST_F(SpritePixelsTest, AnchorAndScalePlaceThePicture) {
    Picture picture(64, 64);
    picture.quarters(0, 0, 64, 64);
    RefPtr<Texture> texture = picture.texture("quarters");
    // Anchored at its bottom-left corner and doubled: it covers (400, 100) to (528, 228).
    Sprite* corner = Sprite::createWithTexture(texture.get());
    // With the anchor at the corner, the picture grows right and up from its position: 64 x 2 =
    // 128 points each way puts its centre at (464, 164), and the probes at x = 398 and 530 lie 2
    // points outside.
    corner->setAnchorPoint({0, 0});
    corner->setPosition(400, 100);
    corner->setScale(2);
    // Stretched 1.25 on x about its centre at (800, 300): 80 x 64.
    Sprite* stretched = Sprite::createWithTexture(texture.get());
    stretched->setPosition(800, 300);
    // Spans x from 760 to 840, so 761 and 838 are inside and 842 is outside.
    stretched->setScaleX(1.25f);
    // A child sits in its parent's picture space, from the parent's bottom-left corner.
    Sprite* parent = Sprite::createWithTexture(texture.get());
    parent->setPosition(1000, 600);
    Sprite* child = Sprite::createWithTexture(texture.get());
    child->setScale(0.5f);
    // The parent's bottom-left corner is at (1000 - 32, 600 - 32) = (968, 568), and adding (64,
    // 64) gives (1032, 632), where the child is probed.
    child->setPosition(64, 64);  // the child's centre on the parent's top-right corner
    // The child must be in front, because its bottom-left quarter lies over the parent's green one
    // and is expected to show blue.
    parent->addChild(child, 1);
    for (Sprite* s : {corner, stretched, parent}) layer_->addChild(s);

    DecodedImage frame = render();
    expectQuarters(frame, {464, 164}, 128, 128, {kRed, kGreen, kBlue, kYellow}, "anchored at its corner");
    EXPECT_TRUE(colorNear(pixelAt(frame, {398, 164}), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(frame, {530, 164}), kBlack));
    expectQuarters(frame, {800, 300}, 80, 64, {kRed, kGreen, kBlue, kYellow}, "stretched");
    EXPECT_TRUE(colorNear(pixelAt(frame, {761, 310}), kRed));
    EXPECT_TRUE(colorNear(pixelAt(frame, {838, 310}), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(frame, {842, 310}), kBlack));
    expectQuarters(frame, {1032, 632}, 32, 32, {kRed, kGreen, kBlue, kYellow},
                   "child at the parent's corner");
}

TEST_F(SpritePixelsTest, ZOrderDecidesWhatIsInFront) {
    // The picture is gone when the lambda returns; the RefPtr held by the test keeps the texture
    // until the frame is drawn.
    RefPtr<Texture> red = [] {
        Picture p(60, 60);
        p.fill(0, 0, 60, 60, kRed);
        return p.texture("red");
    }();
    RefPtr<Texture> green = [] {
        Picture p(60, 60);
        p.fill(0, 0, 60, 60, kGreen);
        return p.texture("green");
    }();
    RefPtr<Texture> blue = [] {
        Picture p(60, 60);
        p.fill(0, 0, 60, 60, kBlue);
        return p.texture("blue");
    }();
    // The sprites are 60 wide and each pair is 30 apart, so half of each overlaps the other.
    auto place = [&](Node* parent, Texture* t, Point p, int z) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(p);
        parent->addChild(s, z);
        return s;
    };
    // A higher z is in front whatever the order of adding.
    place(layer_, red.get(), {200, 200}, 2);
    // Red covers x 170 to 230 and green 200 to 260. The probe at 215 is in the overlap, where z
    // decides, and the one at 250 is on green alone.
    place(layer_, green.get(), {230, 200}, 1);
    // Equal z: the later child is in front.
    place(layer_, red.get(), {400, 200}, 0);
    place(layer_, green.get(), {430, 200}, 0);
    // A child with a negative z is behind its parent, a positive one in front.
    Sprite* parent = place(layer_, blue.get(), {600, 200}, 0);
    // The parent covers x 570 to 630, so this child is centred at (630, 200) and covers 600 to
    // 660. The probe at 620 is in the overlap and must stay blue, while 650 shows that the child
    // is drawn at all.
    place(parent, red.get(), {60, 30}, -1);  // its left half under the parent's right half
    // Centred at (570, 200), it reaches x = 600, so the probe at 580 falls where it covers the
    // parent.
    place(parent, green.get(), {0, 30}, 1);  // its right half over the parent's left half
    // A re-ordered child moves to its new z.
    Sprite* lifted = place(layer_, red.get(), {800, 200}, 0);
    place(layer_, green.get(), {830, 200}, 1);
    // Before this the green neighbour at z 1 would win the overlap from 800 to 830; at z 5 the red
    // sprite takes it, which the probe at 815 sees.
    layer_->reorderChild(lifted, 5);

    DecodedImage frame = render();
    EXPECT_TRUE(colorNear(pixelAt(frame, {215, 200}), kRed)) << "z 2 over z 1";
    EXPECT_TRUE(colorNear(pixelAt(frame, {250, 200}), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(frame, {415, 200}), kGreen)) << "added later, same z";
    EXPECT_TRUE(colorNear(pixelAt(frame, {620, 200}), kBlue)) << "negative z behind the parent";
    EXPECT_TRUE(colorNear(pixelAt(frame, {650, 200}), kRed));
    EXPECT_TRUE(colorNear(pixelAt(frame, {580, 200}), kGreen)) << "positive z in front of the parent";
    EXPECT_TRUE(colorNear(pixelAt(frame, {815, 200}), kRed)) << "re-ordered in front";
}

TEST_F(SpritePixelsTest, OpacityAndColourTintThePicture) {
    RefPtr<Texture> white = [] {
        Picture p(60, 60);
        p.fill(0, 0, 60, 60, kWhite);
        return p.texture("white");
    }();
    RefPtr<Texture> red = [] {
        Picture p(60, 60);
        p.fill(0, 0, 60, 60, kRed);
        return p.texture("red");
    }();
    RefPtr<Texture> halfRed = [] {
        Picture p(60, 60);
        // Here the half transparency is in the texture's own pixels, not in the sprite's opacity,
        // so the two sources of alpha are tested apart.
        p.fill(0, 0, 60, 60, {255, 0, 0, 128});
        return p.texture("half red");
    }();
    Sprite* under = Sprite::createWithTexture(red.get());
    under->setPosition(200, 500);
    Sprite* halfOpaque = Sprite::createWithTexture(white.get());
    halfOpaque->setPosition(200, 500);
    halfOpaque->setOpacity(128);
    Sprite* tinted = Sprite::createWithTexture(white.get());
    tinted->setPosition(400, 500);
    tinted->setColor({0, 128, 255});
    Sprite* translucentPixels = Sprite::createWithTexture(halfRed.get());
    translucentPixels->setPosition(600, 500);
    Sprite* hidden = Sprite::createWithTexture(white.get());
    hidden->setPosition(800, 500);
    hidden->setVisible(false);
    Sprite* transparent = Sprite::createWithTexture(white.get());
    transparent->setPosition(1000, 500);
    transparent->setOpacity(0);
    // `under` and `halfOpaque` share a place and a z, so the order of this list puts the white one
    // in front.
    for (Sprite* s : {under, halfOpaque, tinted, translucentPixels, hidden, transparent}) layer_->addChild(s);

    DecodedImage frame = render();
    // Red is 128 from the white plus 127 from the red below, 255. Green and blue have only the
    // white's 128.
    EXPECT_TRUE(colorNear(pixelAt(frame, {200, 500}), {255, 128, 128, 255})) << "half-opaque white over red";
    // Each white channel is scaled by the tint, 255 x 128 / 255 = 128 for green, so the colour
    // comes out as set.
    EXPECT_TRUE(colorNear(pixelAt(frame, {400, 500}), {0, 128, 255, 255}))
        << "white tinted by the sprite's colour";
    EXPECT_TRUE(colorNear(pixelAt(frame, {600, 500}), {128, 0, 0, 255})) << "the texture's own alpha";
    EXPECT_TRUE(colorNear(pixelAt(frame, {800, 500}), kBlack)) << "hidden";
    EXPECT_TRUE(colorNear(pixelAt(frame, {1000, 500}), kBlack)) << "opacity 0";
}

// A sheet with three frames: a 64 x 64 picture at (0, 0); a 48 x 32 picture stored turned 90 degrees
// clockwise in the 32 x 48 rectangle at (64, 0); a 16 x 16 magenta block at (96, 0), trimmed out of a
// 64 x 64 picture whose centre it is 16 right and 16 below.
std::string writeSheet(const std::string& folder) {
    Picture sheet(128, 64);
    sheet.quarters(0, 0, 64, 64);
    // Stored pixel (sx, sy) takes column sy and row 31 - sx of the upright 48 x 32 picture. The
    // stored top-right pixel (31, 0) takes (0, 0), the picture's top left, which is where a
    // clockwise turn carries that corner.
    for (int sy = 0; sy < 48; ++sy)
        for (int sx = 0; sx < 32; ++sx) sheet.set(64 + sx, sy, quarterColor(sy, 31 - sx, 48, 32));
    sheet.fill(96, 0, 16, 16, kMagenta);
    std::string path = folder + "sheet.png";
    EXPECT_TRUE(writePng(path, sheet.image()));
    return path;
}

TEST_F(SpritePixelsTest, ABatchNodeDrawsSheetFramesInOneDrawCall) {
    SpriteBatchNode* batch = SpriteBatchNode::create(writeSheet(folder_));
    ASSERT_NE(batch->texture(), nullptr);
    auto frame = [&](Rect rect, bool rotated, Point offset, Size original) {
        return make<SpriteFrame>(batch->texture(), rect, rotated, offset, original);
    };
    SpriteFrame* plain = frame({0, 0, 64, 64}, false, {}, {64, 64});
    // The rectangle gives the upright size, 48 x 32, although the sheet stores the picture as 32 x
    // 48.
    SpriteFrame* turned = frame({64, 0, 48, 32}, true, {}, {48, 32});
    // The offset's y grows upwards, so -16 puts the block 16 below the centre.
    SpriteFrame* trimmed = frame({96, 0, 16, 16}, false, {16, -16}, {64, 64});
    auto add = [&](SpriteFrame* f, Point p, std::function<void(Sprite&)> change = {}) {
        Sprite* s = Sprite::createWithFrame(f);
        s->setPosition(p);
        // The default is an empty std::function, which throws when called, so it is tested first.
        if (change) change(*s);
        batch->addChild(s);
        return s;
    };
    // Quarter-size copies, 16 points wide, stand 4 apart from x = 20 to 20 + 4 x 299 = 1216. They
    // add to the count for the draw call check and stay clear of the frames probed around y = 400.
    for (int i = 0; i < 300; ++i)
        add(plain, {20.0f + 4 * static_cast<float>(i % 300), 700}, [](Sprite& s) { s.setScale(0.25f); });
    add(plain, {200, 400});
    add(turned, {400, 400});
    add(turned, {550, 400}, [](Sprite& s) { s.setFlipX(true); });
    add(turned, {700, 400}, [](Sprite& s) { s.setFlipY(true); });
    Sprite* trimmedSprite = add(trimmed, {900, 400});
    add(trimmed, {1100, 400}, [](Sprite& s) { s.setFlipX(true); });
    layer_->addChild(batch);

    DecodedImage shown = render();
    // The 300 small copies, one plain frame, three turned ones and two trimmed ones make 306.
    EXPECT_EQ(offscreen_->renderer().drawCalls(), 1) << "306 sprites of one batch node";
    expectQuarters(shown, {200, 400}, 64, 64, {kRed, kGreen, kBlue, kYellow}, "plain frame");
    expectQuarters(shown, {400, 400}, 48, 32, {kRed, kGreen, kBlue, kYellow}, "rotated frame");
    // 22 left of the centre is inside a width of 48 but outside one of 32, so a picture drawn in
    // its stored shape would fail here. The next probe does the same for the height: 18 is outside
    // 32 but inside 48.
    EXPECT_TRUE(colorNear(pixelAt(shown, {400 - 22, 408}), kRed)) << "rotated frame: 48 wide";
    EXPECT_TRUE(colorNear(pixelAt(shown, {400, 400 + 18}), kBlack)) << "rotated frame: 32 tall";
    expectQuarters(shown, {550, 400}, 48, 32, {kGreen, kRed, kYellow, kBlue}, "rotated frame flipped on x");
    expectQuarters(shown, {700, 400}, 48, 32, {kBlue, kYellow, kRed, kGreen}, "rotated frame flipped on y");
    EXPECT_EQ(trimmedSprite->contentSize(), Size(64, 64)) << "a trimmed frame keeps its untrimmed size";
    // The block's centre is (900 + 16, 400 - 16). It is only 16 wide, so the centre of the
    // untrimmed picture at (900, 400) stays black.
    EXPECT_TRUE(colorNear(pixelAt(shown, {916, 384}), kMagenta)) << "trimmed frame at its offset";
    EXPECT_TRUE(colorNear(pixelAt(shown, {900, 400}), kBlack));
    // Flipped on x, the offset of 16 points left: 1100 - 16 = 1084, and the unflipped place at
    // 1116 is empty.
    EXPECT_TRUE(colorNear(pixelAt(shown, {1084, 384}), kMagenta)) << "a flip mirrors the offset";
    EXPECT_TRUE(colorNear(pixelAt(shown, {1116, 384}), kBlack));
}

// A 45 x 31 picture whose visible part, with soft edges, is off its centre: columns 9 to 29 and
// rows 5 to 21. Trimmed as the sheet packer trims (a one-pixel transparent ring, then the parity of
// the untrimmed size), it keeps columns 8 to 30 and rows 4 to 22: 23 x 19 from (8, 4).
constexpr int kPictureW = 45, kPictureH = 31;
// Columns 8 to 30 are 23 and rows 4 to 22 are 19, both odd like 45 and 31. Equal parity makes the
// distance between the two centres a whole number of pixels, so trimming does not shift the
// picture by half a pixel.
constexpr int kKeptX = 8, kKeptY = 4, kKeptW = 23, kKeptH = 19;

// Red changes with the column and green with the row, so a shift of a single pixel alters the
// colours. The largest values, 8 x 29 = 232 and 11 x 21 = 231, fit in a byte. Pixels outside the
// visible part stay transparent.
Picture softBlob() {
    Picture picture(kPictureW, kPictureH);
    for (int y = 5; y <= 21; ++y)
        for (int x = 9; x <= 29; ++x) {
            bool edge = x == 9 || x == 29 || y == 5 || y == 21;
            picture.set(x, y,
                        {static_cast<std::uint8_t>(8 * x), static_cast<std::uint8_t>(11 * y), 200,
                         static_cast<std::uint8_t>(edge ? 90 : 255)});
        }
    return picture;
}

// A sheet of one frame "blob.png" with the picture, or its kept part, at (2, 2) of a texture, and
// its frame list with the given keys for where the kept part came from.
std::string writeBlobSheet(const std::string& folder, const std::string& stem, bool trimmed,
                           const std::string& placeKeys) {
    Picture whole = softBlob();
    // Both sizes leave room for the margin of 2: the whole picture ends at 2 + 45 = 47 of 64, the
    // kept part at 2 + 23 = 25 of 32.
    Picture sheet(trimmed ? 32 : 64, trimmed ? 32 : 64);
    int w = trimmed ? kKeptW : kPictureW, h = trimmed ? kKeptH : kPictureH;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Byte index in the untrimmed picture. The first kept pixel, (8, 4), is at (4 x 45 +
            // 8) x 4 = 752.
            std::size_t from = ((y + (trimmed ? kKeptY : 0)) * kPictureW + x + (trimmed ? kKeptX : 0)) * 4;
            sheet.set(2 + x, 2 + y,
                      {whole.rgba[from], whole.rgba[from + 1], whole.rgba[from + 2], whole.rgba[from + 3]});
        }
    EXPECT_TRUE(writePng(folder + stem + ".png", sheet.image()));
    // The frame rectangle holds the size actually stored in the sheet; `placeKeys` alone says
    // where that part sat in the untrimmed picture.
    std::ofstream(folder + stem + ".plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
        << "<key>blob.png</key><dict><key>frame</key><string>{{2,2},{" << w << "," << h << "}}</string>"
        << "<key>rotated</key><false/>" << placeKeys << "</dict></dict><key>metadata</key><dict>"
        << "<key>format</key><integer>2</integer><key>textureFileName</key><string>" << stem
        << ".png</string></dict></dict></plist>";
    return folder + stem + ".plist";
}

// The same sprites of "blob.png" in every pose, drawn from the frame list.
std::vector<Rect> showBlobs(Layer* layer, const std::string& frameList) {
    // Every list names its frame "blob.png", so frames from an earlier list must be gone before
    // this one is read.
    SpriteFrameCache::shared().reset();
    EXPECT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile(frameList));
    // Clears the sprites of the previous call, so a frame shows one list's sprites only.
    layer->removeAllChildren();
    // Beyond flips, the poses use fractions of a pixel, uneven scales, a 30 degree turn and a
    // corner anchor, where a small error in placing the trimmed part would change blended edge
    // pixels.
    const std::function<void(Sprite&)> poses[] = {
        [](Sprite&) {},
        [](Sprite& s) { s.setPosition(s.position().x + 0.3f, s.position().y + 0.6f); },
        [](Sprite& s) { s.setScale(0.7f); },
        [](Sprite& s) { s.setScale(2.5f); },
        [](Sprite& s) { s.setFlipX(true); },
        [](Sprite& s) { s.setFlipY(true); },
        [](Sprite& s) {
            s.setFlipX(true);
            s.setFlipY(true);
            s.setRotation(30);
        },
        [](Sprite& s) {
            s.setAnchorPoint({0, 0});
            s.setScaleX(1.25f);
        },
    };
    std::vector<Rect> boxes;
    for (const auto& pose : poses) {
        Sprite* sprite = Sprite::createWithFrameName("blob.png");
        // The eight poses stand at x = 100 to 1150. The position is set before the pose runs,
        // because the second pose reads it and adds to it.
        sprite->setPosition(100 + 150 * static_cast<float>(boxes.size()), 300);
        pose(*sprite);
        layer->addChild(sprite);
        // Taken after the pose, so the boxes include its scale, turn and anchor.
        boxes.push_back(sprite->boundingBox());
    }
    return boxes;
}

TEST_F(SpritePixelsTest, ATrimmedFrameDrawsTheSamePixelsAsTheUntrimmedPicture) {
    std::string untrimmed = writeBlobSheet(folder_, "whole", false,
                                           "<key>offset</key><string>{0,0}</string>"
                                           "<key>sourceSize</key><string>{45,31}</string>");
    std::vector<Rect> wholeBoxes = showBlobs(layer_, untrimmed);
    DecodedImage expected = render();
    // Guards the comparison below, since two black frames would also be equal. The point is the
    // visible part's centre, 3 left of and 2 above the sprite's at (100, 300).
    ASSERT_FALSE(colorNear(pixelAt(expected, {97, 302}), kBlack)) << "the untrimmed picture shows";

    // The kept part's centre (19.5, 13.5) is 3 left of and 2 above the picture's (22.5, 15.5).
    const struct {
        const char* keys;
        std::string placeKeys;
    } lists[] = {
        {"offset and source rectangle",
         "<key>offset</key><string>{-3,2}</string><key>sourceSize</key><string>{45,31}</string>"
         "<key>sourceColorRect</key><string>{{8,4},{23,19}}</string>"},
        {"source rectangle only",
         "<key>sourceSize</key><string>{45,31}</string><key>sourceColorRect</key><string>{{8,4},{23,19}}</"
         "string>"},
    };
    int n = 0;
    for (const auto& list : lists) {
        // Each list gets its own file names, "trimmed0" and "trimmed1", so neither a file nor a
        // cached texture of the first serves the second. The second list gives no offset, so it
        // has to follow from the rectangle: 19.5 - 22.5 = -3 on x and, with y upwards, 15.5 - 13.5
        // = 2.
        std::string trimmed = writeBlobSheet(folder_, "trimmed" + std::to_string(n++), true, list.placeKeys);
        std::vector<Rect> boxes = showBlobs(layer_, trimmed);
        EXPECT_EQ(boxes, wholeBoxes) << list.keys << ": the untrimmed content size";
        DecodedImage shown = render();
        // The loop below indexes both frames with one counter, so their sizes must match first.
        ASSERT_EQ(shown.rgba.size(), expected.rgba.size());
        std::size_t differing = 0;
        // Steps four bytes at a time to count pixels, not channels. The match is exact, with none
        // of colorNear's tolerance.
        for (std::size_t i = 0; i < shown.rgba.size(); i += 4)
            differing += !std::equal(&shown.rgba[i], &shown.rgba[i + 4], &expected.rgba[i]);
        EXPECT_EQ(differing, 0u) << list.keys << ": pixels that differ from the untrimmed picture's";
    }
}

}  // namespace
}  // namespace engine::testing
