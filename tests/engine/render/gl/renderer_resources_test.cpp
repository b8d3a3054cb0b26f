/*
 * Follows textures through their life on the GPU: uploaded when drawn or ahead of drawing, deleted
 * once unused, and uploaded again after the renderer is replaced. Most tests put a one-colour
 * sprite at (100, 100), render, and then compare the texture's handle, its kept pixels and the log
 * with the colour on screen. Calling start() again stands for losing the GL context, since it
 * destroys the old renderer before making another. The last test checks that a capture written to
 * disk equals the rendered frame.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/task_queue.h"
#include "engine/core/director.h"
#include "engine/render/png_writer.h"
#include "engine/scene/sprite.h"
#include "pixel_test_fixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
class RendererResourcesTest : public PixelTest {
protected:
    // A sprite at (100, 100) showing a w x h PNG file of one colour, written to the scratch folder.
    Sprite* addFileSprite(const std::string& name, int w, int h, Color4B colour) {
        Picture picture(w, h);
        picture.fill(0, 0, w, h, colour);
        // folder_ ends in a slash, and this full path is also the key under which the texture
        // cache knows the picture.
        std::string file = folder_ + name;
        EXPECT_TRUE(writePng(file, picture.image()));
        Sprite* sprite = Sprite::createWithFile(file);
        sprite->setPosition(100, 100);
        layer_->addChild(sprite);
        return sprite;
    }
};

TEST_F(RendererResourcesTest, ATextureIsUploadedOnFirstDrawAndDeletedWhenTheCacheDropsIt) {
    Sprite* sprite = addFileSprite("green.png", 32, 32, kGreen);
    std::string file = folder_ + "green.png";
    Texture* texture = sprite->texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->gpuHandle(), 0u) << "nothing is uploaded before it is drawn";

    DecodedImage frame = render();
    unsigned handle = texture->gpuHandle();
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(glIsTexture(handle));
    EXPECT_TRUE(colorNear(pixelAt(frame, {100, 100}), kGreen));
    std::size_t uploaded = offscreen_->renderer().uploadedTextures();
    render();
    EXPECT_EQ(texture->gpuHandle(), handle) << "uploaded once";

    // The order matters: the sprite leaves the layer, the drain lets go of references still
    // waiting in the pool, and only then can the cache see the texture as unused.
    sprite->removeFromParent();
    ReleasePool::shared().drain();
    TextureCache::shared().removeUnusedTextures();
    ASSERT_EQ(TextureCache::shared().textureForKey(file), nullptr);
    // The deletion is looked for after another frame. From here only the saved handle is used,
    // because the sprite and texture may no longer exist.
    render();
    EXPECT_FALSE(glIsTexture(handle)) << "the GPU copy goes with the texture";
    EXPECT_EQ(offscreen_->renderer().uploadedTextures(), uploaded - 1);
}

TEST_F(RendererResourcesTest, DecodedTexturesUploadBeforeDrawingAndDamagedPixelsDrawNothing) {
    Sprite* green = addFileSprite("green.png", 32, 32, kGreen);
    // A picture damaged after its header: its compressed pixels are overwritten.
    Picture blue(32, 32);
    blue.fill(0, 0, 32, 32, kBlue);
    std::string path = folder_ + "damaged.png";
    ASSERT_TRUE(writePng(path, blue.image()));
    std::string bytes;
    {
        // The block closes the input before the same file is written again.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Zeroes all that follows the first IDAT name except the last 12 bytes, which are the closing
    // IEND chunk (4 length, 4 type, 4 checksum). The header chunk before it stays intact, so the
    // size can still be read.
    for (std::size_t i = bytes.find("IDAT") + 4; i + 12 < bytes.size(); ++i) bytes[i] = 0;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    Sprite* damaged = Sprite::createWithFile(path);
    ASSERT_NE(damaged->texture(), nullptr) << "its header is sound";
    damaged->setPosition(300, 100);
    layer_->addChild(damaged);

    // Pending decodes finish first, then the completions they queued are run here. The failure
    // must be logged by then, before a frame is drawn.
    TextureCache::shared().waitForPendingLoads();
    completionQueue().drain();
    EXPECT_EQ(logLinesContaining("cannot decode image " + path), 1);
    // uploadTextures is called directly on the renderer here, so the context is made current by
    // hand first.
    offscreen_->context().makeCurrent();
    EXPECT_TRUE(offscreen_->renderer().uploadTextures(1.0));
    EXPECT_NE(green->texture()->gpuHandle(), 0u) << "uploaded before any drawing";
    EXPECT_TRUE(green->texture()->pixels().empty());
    EXPECT_EQ(damaged->texture()->gpuHandle(), 0u);

    DecodedImage frame = render();
    EXPECT_TRUE(colorNear(pixelAt(frame, {100, 100}), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(frame, {300, 100}), kBlack)) << "the damaged picture is drawn as nothing";
    // The decode message holds this name too, so a count of one means that drawing logged nothing
    // more about the picture.
    EXPECT_EQ(logLinesContaining("damaged.png"), 1);
}

TEST_F(RendererResourcesTest, TexturesOutlivingARendererAreUploadedAgainByTheNextOne) {
    Picture picture(32, 32);
    picture.fill(0, 0, 32, 32, kBlue);
    // The test's own reference keeps the texture alive while start() destroys one renderer and
    // makes the next.
    RefPtr<Texture> texture = picture.texture("blue");
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    sprite->setPosition(100, 100);
    layer_->addChild(sprite);
    render();
    ASSERT_NE(texture->gpuHandle(), 0u);

    EXPECT_EQ(GlRenderer::create(1280, 768), nullptr) << "one renderer owns the textures at a time";
    EXPECT_EQ(logLinesContaining("only one GL renderer"), 1);

    start(1280, 768);
    ASSERT_FALSE(IsSkipped());
    // The new renderer starts with no textures; the next draw uploads this one from the pixels it
    // still holds.
    EXPECT_EQ(offscreen_->renderer().uploadedTextures(), 0u);
    DecodedImage frame = render();
    EXPECT_NE(texture->gpuHandle(), 0u);
    EXPECT_TRUE(colorNear(pixelAt(frame, {100, 100}), kBlue));
}

TEST_F(RendererResourcesTest, APictureFromAFileKeepsOnlyItsGpuCopyAndIsReadAgainByTheNextRenderer) {
    Sprite* fromFile = addFileSprite("magenta.png", 40, 20, kMagenta);
    std::string file = folder_ + "magenta.png";
    // Its pixels are all transparent, so it can be drawn and uploaded without showing in the
    // frame.
    RefPtr<Texture> inMemory = Picture(8, 8).texture("made here");
    layer_->addChild(Sprite::createWithTexture(inMemory.get()));
    Texture* texture = fromFile->texture();
    ASSERT_NE(texture, nullptr);
    const TextureMemory before = Texture::resident();

    render();
    EXPECT_TRUE(texture->pixels().empty()) << "the GPU holds the picture";
    EXPECT_EQ(inMemory->pixels().size(), 8u * 8 * 4) << "a picture no file holds keeps its pixels";
    TextureMemory uploaded = Texture::resident();
    // Only the file's picture gives up its pixels, 40 x 20 x 4 = 3200 bytes; the 256 bytes of the
    // in-memory one stay. The GPU side gains at least 3200 + 256, with room for other textures.
    EXPECT_EQ(before.cpuBytes - uploaded.cpuBytes, 40u * 20 * 4);
    EXPECT_GE(uploaded.gpuBytes - before.gpuBytes, 40u * 20 * 4 + 8u * 8 * 4);

    // A new context (a device's surface made again) gets the picture from its file.
    start(1280, 768);
    ASSERT_FALSE(IsSkipped());
    DecodedImage frame = render();
    EXPECT_TRUE(colorNear(pixelAt(frame, {100, 100}), kMagenta));
    EXPECT_TRUE(texture->pixels().empty());

    // A file gone by then: one log line, and the sprite is not drawn.
    start(1280, 768);
    ASSERT_FALSE(IsSkipped());
    // By now no copy is left: the pixels were dropped after upload, the GPU copy went with the old
    // renderer, and the file is deleted before the first draw.
    fs::remove(file);
    frame = render();
    // A second frame shows that the failed read is not reported once per frame.
    render();
    EXPECT_TRUE(colorNear(pixelAt(frame, {100, 100}), kBlack));
    EXPECT_EQ(logLinesContaining("cannot read image " + file + " again"), 1);
}

TEST_F(RendererResourcesTest, ACaptureWritesThePngOfTheRunningSceneAtTheScreenSize) {
    // A quarter of the design size on each axis, so the 64-point sprite covers 16 pixels.
    start(320, 192);
    ASSERT_FALSE(IsSkipped());
    Picture picture(64, 64);
    picture.quarters(0, 0, 64, 64);
    RefPtr<Texture> texture = picture.texture("quarters");
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    sprite->setPosition(640, 384);
    sprite->setOpacity(100);
    layer_->addChild(sprite);
    // capture() is given no scene, so the test's scene is made the running one; render() below
    // draws the same scene for comparison.
    Director::shared().runWithScene(scene_.get());

    std::string path = folder_ + "frame.png";
    ASSERT_TRUE(offscreen_->capture(path));
    DecodedImage written, expected = render();
    std::string error;
    ASSERT_EQ(decodeImage(FileUtils::shared().getFileData(path), written, error), ImageResult::decoded)
        << error;
    EXPECT_EQ(written.width, 320);
    EXPECT_EQ(written.height, 192);
    EXPECT_TRUE(written.rgba == expected.rgba);
    // The point is 20 left of and 20 above the centre, in the red quarter. Opacity 100 over black
    // gives 255 x 100 / 255 = 100, while the frame's alpha stays 255.
    EXPECT_TRUE(colorNear(pixelAt(written, {620, 404}), {100, 0, 0, 255}))
        << "opaque, even under a faded sprite";
    EXPECT_FALSE(fs::exists(path + ".part"));

    std::string nowhere = folder_ + "no-such-folder/frame.png";
    EXPECT_FALSE(offscreen_->capture(nowhere));
    EXPECT_EQ(logLinesContaining("cannot write " + nowhere), 1);
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_FALSE(fs::exists(nowhere + ".part"));
}

}  // namespace
}  // namespace engine::testing
