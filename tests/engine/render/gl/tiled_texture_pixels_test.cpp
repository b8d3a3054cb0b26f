#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/assets/sprite_frame.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/task_queue.h"
#include "engine/render/png_writer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch_node.h"
#include "pixel_test_fixture.h"

namespace engine::testing {
namespace {

// A GPU taken to hold 64 pixels a side cuts a 300 x 200 picture into tiles drawing 62 pixels a
// side: 5 columns, 4 rows.
constexpr int kSmallGpu = 64;
constexpr int kPictureW = 300, kPictureH = 200;
constexpr int kTiles = 5 * 4;

// Opaque noise, so a pixel sampled from the wrong place or filtered against a wrong neighbour
// shows, as does any crack between tiles.
Picture noise(int w, int h) {
    Picture picture(w, h);
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(state >> 24);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.set(x, y, {next(), next(), next(), 255});
    return picture;
}

// GL textures alive in the current context (names are small numbers, given out from 1).
int liveGlTextures() {
    int alive = 0;
    for (GLuint name = 1; name < 4096; ++name) alive += glIsTexture(name) == GL_TRUE;
    return alive;
}

// Whether the pixel or one next to it is the black background.
bool onOutline(const DecodedImage& frame, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, frame.width - 1),
                      ny = std::clamp(y + dy, 0, frame.height - 1);
            const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(ny) * frame.width + nx) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) return true;
        }
    return false;
}

// Pixels of two frames that differ by more than `tolerance` in a channel, with the worst one. A
// shape's outline is left out: where a tile's seam meets it, the pieces' corners on it are
// interpolated, and a pixel whose centre lies on the edge may fall either side.
::testing::AssertionResult framesAlike(const DecodedImage& actual, const DecodedImage& expected,
                                       int tolerance) {
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "frames of different sizes";
    int differing = 0, worst = 0, worstAt = 0, outline = 0;
    for (std::size_t i = 0; i < actual.rgba.size(); i += 4) {
        const int x = static_cast<int>(i / 4) % actual.width, y = static_cast<int>(i / 4) / actual.width;
        if (onOutline(expected, x, y)) {
            ++outline;
            continue;
        }
        int difference = 0;
        for (std::size_t c = 0; c < 4; ++c)
            difference = std::max(difference, std::abs(int(actual.rgba[i + c]) - int(expected.rgba[i + c])));
        if (difference > tolerance) ++differing;
        if (difference > worst) worst = difference, worstAt = static_cast<int>(i / 4);
    }
    if (outline == static_cast<int>(actual.rgba.size() / 4))
        return ::testing::AssertionFailure() << "nothing drawn";
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the worst by " << worst << " at ("
                                         << worstAt % actual.width << ", " << worstAt / actual.width << ")";
}

class TiledTexturePixelsTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        if (IsSkipped()) return;
        picture_ = noise(kPictureW, kPictureH);
        file_ = folder_ + "noise.png";
        ASSERT_TRUE(writePng(file_, picture_.image()));
    }
    // Decodes the picture's file before it is first drawn, so the upload budget can take it.
    Sprite* decodedSprite() {
        Sprite* sprite = Sprite::createWithFile(file_);
        TextureCache::shared().waitForPendingLoads();
        completionQueue().drain();
        return sprite;
    }

    Picture picture_{1, 1};
    std::string file_;
};

TEST_F(TiledTexturePixelsTest, ATiledPictureDrawsAsOneTextureWouldHowEverItIsShown) {
    auto add = [&](Sprite* sprite, Point at, float scale, float degrees) {
        sprite->setPosition(at);
        sprite->setScale(scale);
        sprite->setRotation(degrees);
        layer_->addChild(sprite);
        return sprite;
    };
    add(Sprite::createWithFile(file_), {160, 110}, 1, 0);       // pixel for pixel
    add(Sprite::createWithFile(file_), {480, 140}, 1.37f, 30);  // magnified between texels, turned
    add(Sprite::createWithFile(file_), {800, 110}, 0.55f, 0)->setFlipX(true);
    Sprite* flippedY = add(Sprite::createWithFile(file_), {1100, 110}, 0.8f, -12);
    flippedY->setFlipY(true);
    flippedY->setOpacity(140);
    flippedY->setColor({255, 120, 40});
    // Frames of the picture in one batch node, overlapping across the seams: the later covers the
    // earlier wherever they meet, tile pieces or not. The turned frame shows a rectangle of the
    // picture packed a quarter turn round.
    SpriteBatchNode* batch = SpriteBatchNode::create(file_);
    auto frameSprite = [&](Rect rect, bool rotated, Point at) {
        Sprite* sprite =
            Sprite::createWithFrame(make<SpriteFrame>(batch->texture(), rect, rotated, Point{}, rect.size));
        sprite->setPosition(at);
        batch->addChild(sprite);
    };
    frameSprite({40, 30, 150, 120}, false, {300, 500});
    frameSprite({100, 50, 120, 140}, true, {360, 540});
    frameSprite({0, 0, 300, 200}, false, {420, 460});
    layer_->addChild(batch);
    add(Sprite::createWithFile(file_), {900, 550}, 1.9f, 7);

    const DecodedImage whole = render();
    const int wholeTextures = liveGlTextures();

    start(1280, 768);
    ASSERT_FALSE(IsSkipped());
    offscreen_->renderer().limitTextureSide(kSmallGpu);
    const DecodedImage tiled = render();
    EXPECT_EQ(liveGlTextures() - wholeTextures, kTiles - 1) << "the picture is one texture, then 20 tiles";
    EXPECT_TRUE(framesAlike(tiled, whole, 2));
    EXPECT_EQ(offscreen_->renderer().drawCalls(), 1) << "the draw list's one batch, however many tiles";
}

TEST_F(TiledTexturePixelsTest, ABudgetedUploadMakesOneTileAtATimeAndTheTilesGoWithTheTexture) {
    offscreen_->renderer().limitTextureSide(kSmallGpu);
    Sprite* sprite = decodedSprite();
    sprite->setPosition(640, 384);  // its corners on whole pixels, so each pixel shows one texel
    layer_->addChild(sprite);
    offscreen_->context().makeCurrent();
    const int before = liveGlTextures();

    // The smallest budget: one strip a call, so one new tile at most.
    int calls = 0;
    for (int made = 0; calls < 7; ++calls) {
        EXPECT_FALSE(offscreen_->renderer().uploadTextures(1e-9));
        const int now = liveGlTextures() - before;
        EXPECT_LE(now - made, 1) << "call " << calls;
        made = now;
    }
    EXPECT_EQ(sprite->texture()->gpuHandle(), 0u) << "not drawn before its last tile is in";

    // Drawn before the upload ends, the rest goes at once.
    const DecodedImage frame = render();
    EXPECT_EQ(liveGlTextures() - before, kTiles);
    int wrong = 0;
    for (int y = 0; y < kPictureH; ++y)
        for (int x = 0; x < kPictureW; ++x) {
            const std::uint8_t* expected = &picture_.rgba[(static_cast<std::size_t>(y) * kPictureW + x) * 4];
            wrong += !colorNear(pixelAt(frame, {490.5f + x, 483.5f - y}),
                                {expected[0], expected[1], expected[2], expected[3]});
        }
    EXPECT_EQ(wrong, 0) << "pixels of the picture shown wrong";
    EXPECT_TRUE(offscreen_->renderer().uploadTextures(1e-9));

    sprite->removeFromParent();
    ReleasePool::shared().drain();
    TextureCache::shared().removeUnusedTextures();
    render();
    EXPECT_EQ(liveGlTextures(), before) << "every tile is deleted with the texture";
}

}  // namespace
}  // namespace engine::testing
