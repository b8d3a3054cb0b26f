/*
 * Checks how images become cached textures, both by direct request and by asynchronous request
 * with a callback. Decoding happens on a worker, and its results reach the cache's users when the
 * drawing thread drains the completion queue. Tests steer that timing: they hold decodes back,
 * wait for pending loads, or drain until a condition is met, so the outcome does not hang on
 * thread speed. The rest deals with lifetime: which textures a purge keeps, what happens to failed
 * ones, and when a scene's pictures go.
 */
#include "engine/assets/texture_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "asset_test_fixture.h"
#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame.h"
#include "engine/base/task_queue.h"
#include "engine/core/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace engine {
namespace {

using TextureCacheTest = testing::AssetTest;

TEST_F(TextureCacheTest, LoadsPngAndJpegWithTheirPixelSize) {
    writePng("home/panel.png", 30, 20);
    // The helper returns a full path, so the second addImage below covers a name that is not
    // relative to the resources.
    std::string jpeg = copyJpegFixture("public/photo.jpg");
    TextureCache& cache = TextureCache::shared();

    Texture* png = cache.addImage("home/panel.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->contentSize(), Size(30, 20));
    // Four bytes to a pixel, so 30 x 20 gives 2400.
    ASSERT_EQ(png->pixels().size(), 30u * 20u * 4u);
    // Pixel (5, 7), rows top to bottom.
    const std::uint8_t* pixel = &png->pixels()[(7 * 30 + 5) * 4];
    // The PNG's red and green hold the pixel's own x and y, so the value tells where it was read
    // from. Swapped axes or rows stored bottom to top would give other numbers than 5 and 7.
    EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{5, 7, 200, 255}));

    Texture* photo = cache.addImage(jpeg);  // an absolute path
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->pixelWidth(), 17);
    EXPECT_EQ(photo->pixelHeight(), 9);
    EXPECT_EQ(photo->pixels().size(), 17u * 9u * 4u);
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(TextureCacheTest, CachesByResolvedPath) {
    std::string path = writePng("home/panel.png", 4, 4);
    TextureCache& cache = TextureCache::shared();
    // A lookup does not load: the file exists, but nothing has asked for it yet.
    EXPECT_EQ(cache.textureForKey("home/panel.png"), nullptr);
    Texture* texture = cache.addImage("home/panel.png");
    EXPECT_EQ(cache.addImage(path), texture);
    // A relative name, the full path and a path with a detour all resolve to the same key, so one
    // file has one texture however it is spelled.
    EXPECT_EQ(cache.addImage("public/../home/panel.png"), texture);
    EXPECT_EQ(cache.textureForKey(path), texture);
    EXPECT_EQ(texture->path(), path);
}

TEST_F(TextureCacheTest, MissingOrUndecodableFileGivesNullAndOneLine) {
    writeResource("broken.png", "not an image at all");
    writeResource("empty.jpg", "");
    TextureCache& cache = TextureCache::shared();
    for (const char* name : {"absent.png", "broken.png", "empty.jpg"}) {
        SCOPED_TRACE(name);
        logLines_.clear();
        EXPECT_EQ(cache.addImage(name), nullptr);
        // A failed image leaves nothing under its key. The lookup itself is silent too, since the
        // count below still finds the single line of the load.
        EXPECT_EQ(cache.textureForKey(name), nullptr);
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_NE(logLines_[0].find(name), std::string::npos) << logLines_[0];
    }
    // Only the file that is not there counts as missing.
    ASSERT_EQ(missing_.size(), 1u);
    EXPECT_EQ(missing_[0], std::make_pair(std::string("file"), std::string("absent.png")));
}

TEST_F(TextureCacheTest, PictureOverTheSizeLimitIsAMissingFileWithOneLine) {
    // The JPEG's header claims 23000 x 23000 pixels, which at four bytes each would take about 2.1
    // GB. The refusal therefore has to come from the header, before memory for the pixels is asked
    // for.
    std::vector<std::uint8_t> bomb =
        testing::jpegClaiming(testing::imageFixture("solid-grey.jpg"), 23000, 23000);
    writeResource("bomb.jpg", std::string(bomb.begin(), bomb.end()));
    // A second name for the same bytes, so the asynchronous request is a load of its own and makes
    // its own report.
    writeResource("feed/bomb.jpg", std::string(bomb.begin(), bomb.end()));
    TextureCache& cache = TextureCache::shared();

    EXPECT_EQ(cache.addImage("bomb.jpg"), nullptr);
    std::vector<Texture*> delivered;
    cache.addImageAsync("feed/bomb.jpg", [&](Texture* texture) { delivered.push_back(texture); });
    ASSERT_TRUE(drainUntil([&] { return !delivered.empty(); }));
    // A further drain, so that a callback wrongly delivered twice would show up in the vector.
    completionQueue().drain();

    EXPECT_EQ(delivered, std::vector<Texture*>{nullptr}) << "the scene goes on without it";
    EXPECT_EQ(cache.textureForKey("bomb.jpg"), nullptr);
    using Missing = std::pair<std::string, std::string>;
    EXPECT_EQ(missing_, (std::vector<Missing>{{"file", "bomb.jpg"}, {"file", "feed/bomb.jpg"}}));
    ASSERT_EQ(logLines_.size(), 2u);
    for (const std::string& line : logLines_) {
        // rfind with position 0 matches at the start alone, so this tests for a prefix.
        EXPECT_EQ(line.rfind("missing file: ", 0), 0u) << line;
        EXPECT_NE(line.find("23000 x 23000"), std::string::npos) << line;
    }
}

TEST_F(TextureCacheTest, ATextureHasItsHeaderSizeAtOnceAndItsPixelsOnceDecoded) {
    writePng("home/panel.png", 30, 20);
    copyJpegFixture("public/photo.jpg");
    TextureCache& cache = TextureCache::shared();
    // The count of resident bytes belongs to all textures together, so the test measures the
    // growth from here.
    const std::size_t cpuBefore = Texture::resident().cpuBytes;
    // Held before the first request. Otherwise a quick worker could finish a decode before the
    // checks of the pending state.
    cache.holdDecodes(true);

    Texture* png = cache.addImage("home/panel.png");
    Texture* photo = cache.addImage("public/photo.jpg");
    ASSERT_NE(png, nullptr);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(png->contentSize(), Size(30, 20));
    EXPECT_EQ(photo->contentSize(), Size(17, 9));
    EXPECT_TRUE(png->decodePending());
    EXPECT_TRUE(cache.decodesPending());
    EXPECT_TRUE(cache.decodedTextures().empty()) << "nothing to upload yet";
    // (600 + 153) * 4 = 3012 bytes, booked as soon as the header is read. The same figure is
    // expected after the decode, so a memory budget sees a texture's cost from the start.
    EXPECT_EQ(Texture::resident().cpuBytes - cpuBefore, (30u * 20 + 17 * 9) * 4)
        << "a texture being decoded counts the bytes it will hold";

    // Reading pixels() waits for the decode, so the hold has to be lifted first.
    cache.holdDecodes(false);
    ASSERT_EQ(png->pixels().size(), 30u * 20u * 4u) << "reading the pixels waits for them";
    const std::uint8_t* pixel = &png->pixels()[(7 * 30 + 5) * 4];
    EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{5, 7, 200, 255}));
    // Two steps in this order: the wait lets the worker finish, and the drain then settles the
    // results on this thread. Without the drain the textures would not yet count as decoded.
    cache.waitForPendingLoads();
    completionQueue().drain();
    EXPECT_FALSE(cache.decodesPending());
    EXPECT_FALSE(photo->decodePending());
    EXPECT_EQ(cache.decodedTextures().size(), 2u);
    EXPECT_EQ(Texture::resident().cpuBytes - cpuBefore, (30u * 20 + 17 * 9) * 4);
    EXPECT_TRUE(logLines_.empty());
}

// A PNG whose header is sound and whose compressed pixels are garbage.
std::string pngWithGarbagePixels(std::string png) {
    std::size_t at = png.find("IDAT");
    EXPECT_NE(at, std::string::npos);
    // Starts after the four letters of the chunk's type and stops 12 bytes before the end, the
    // length of the closing IEND chunk. The header before it and the end of the file stay
    // readable, and just the image data is ruined. The parameter is a copy, so the caller's bytes
    // do not change.
    for (std::size_t i = at + 4; i + 12 < png.size(); ++i) png[i] = '\x55';
    return png;
}

// A JPEG cut off a few bytes into its scan, after a sound header.
std::string jpegCutInItsScan(const std::vector<std::uint8_t>& jpeg) {
    // 0xda is the JPEG marker that starts a scan; the frame header with the size stands before it.
    // The data has to reach at least 20 bytes past the marker's position for the cut to stay
    // within it.
    std::size_t scan = testing::jpegMarker(jpeg, 0xda);
    return std::string(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(scan + 20));
}

TEST_F(TextureCacheTest, PixelsThatDoNotDecodeLogOneLineEachInRequestOrderAndLeaveTheCache) {
    std::ifstream png(writePng("made.png", 40, 30), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    std::string pngBytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    std::vector<std::uint8_t> jpeg = testing::imageFixture("photo-17x9.jpg");
    writeResource("damaged.png", pngWithGarbagePixels(pngBytes));
    writeResource("damaged.jpg", jpegCutInItsScan(jpeg));
    writePng("good.png", 2, 2);
    TextureCache& cache = TextureCache::shared();

    // The references keep the damaged textures alive after the cache drops them, so their state
    // can be examined, and a new texture for the same file cannot land on an old address.
    std::vector<RefPtr<Texture>> held;
    for (const char* name : {"damaged.jpg", "good.png", "damaged.png"}) {
        held.emplace_back(cache.addImage(name));
        ASSERT_NE(held.back(), nullptr) << name << ": the header is sound";
    }
    EXPECT_EQ(held[2]->contentSize(), Size(40, 30));
    EXPECT_TRUE(logLines_.empty()) << "nothing is known to be wrong before the decode";
    cache.waitForPendingLoads();
    completionQueue().drain();

    ASSERT_EQ(logLines_.size(), 2u);
    // The log follows the order of the requests, damaged.jpg before damaged.png, whichever decode
    // ends first.
    EXPECT_EQ(logLines_[0].rfind("cannot decode image " + resources_ + "damaged.jpg: ", 0), 0u)
        << logLines_[0];
    EXPECT_EQ(logLines_[1].rfind("cannot decode image " + resources_ + "damaged.png: ", 0), 0u)
        << logLines_[1];
    EXPECT_TRUE(missing_.empty()) << "a damaged file is there; it is not missing";
    // Positions 0 and 2 are the two damaged files; position 1 is good.png.
    for (std::size_t i : {0u, 2u}) {
        EXPECT_TRUE(held[i]->decodeFailed());
        EXPECT_TRUE(held[i]->pixels().empty()) << "drawn as nothing";
        EXPECT_FALSE(held[i]->restorePixels());
    }
    EXPECT_FALSE(held[1]->decodeFailed());
    // An absolute figure, not growth: good.png's 16 bytes are the whole count, so the failed
    // textures must have given back what was booked for them.
    EXPECT_EQ(Texture::resident().cpuBytes, 2u * 2 * 4) << "a failed texture holds no bytes";
    EXPECT_EQ(cache.textureForKey("damaged.png"), nullptr);
    EXPECT_EQ(cache.textureForKey("good.png"), held[1].get());

    // Asked for again, the file is read again and reported again.
    Texture* again = cache.addImage("damaged.png");
    ASSERT_NE(again, nullptr);
    // The failed texture left the cache, so a new request starts from the file with a new object.
    // That makes a second line for the file, counted at the end.
    EXPECT_NE(again, held[2].get());
    cache.waitForPendingLoads();
    completionQueue().drain();
    EXPECT_EQ(logLinesContaining("damaged.png"), 2);
}

TEST_F(TextureCacheTest, AsyncRequestForACachedTextureCallsBackOnceItsPixelsAreDecoded) {
    writePng("s81bg.png", 8, 8);
    writePng("other.png", 4, 4);
    TextureCache& cache = TextureCache::shared();
    cache.holdDecodes(true);
    Texture* cached = cache.addImage("s81bg.png");
    std::vector<std::string> calls;
    // Makes a callback that checks the pixels are ready and notes its label. The label is captured
    // by value because the callback may run long after this call has returned; `calls` is shared
    // by reference and outlives them.
    auto record = [&](const std::string& label) {
        return [&calls, label](Texture* texture) {
            ASSERT_NE(texture, nullptr);
            EXPECT_FALSE(texture->decodePending()) << label;
            EXPECT_FALSE(texture->pixels().empty()) << label;
            calls.push_back(label);
        };
    };
    cache.addImageAsync("s81bg.png", record("cached, decoding"));
    cache.addImageAsync("other.png", record("not cached"));
    cache.addImageAsync("s81bg.png", record("cached, decoding, again"));
    completionQueue().drain();
    EXPECT_TRUE(calls.empty()) << "a texture still decoding calls back later";

    cache.holdDecodes(false);
    ASSERT_TRUE(drainUntil([&] { return calls.size() == 3; }));
    // The third request overtakes the second: s81bg.png was already queued by addImage, and both
    // callbacks waiting for it are answered when that decode settles, before other.png's.
    EXPECT_EQ(calls, (std::vector<std::string>{"cached, decoding", "cached, decoding, again", "not cached"}))
        << "request order of the decodes: the texture's own came first";
    EXPECT_EQ(cache.textureForKey("s81bg.png"), cached);

    calls.clear();
    cache.addImageAsync("s81bg.png", record("cached, decoded"));
    // No drain comes between the request and this check, so a settled texture has to call back
    // before addImageAsync returns. Callers must be ready for either timing.
    EXPECT_EQ(calls, std::vector<std::string>{"cached, decoded"}) << "called back inside the call";
}

// Whether the pool's worker has finished when the request comes is thread timing; the callback
// comes at the same point either way: when the completions are next drained.
TEST_F(TextureCacheTest,
       AsyncRequestForATextureNotYetSettledCallsBackAtTheNextDrainWhetherOrNotItsDecodeIsDone) {
    writePng("s81bg.png", 8, 8);
    TextureCache& cache = TextureCache::shared();
    for (bool decodeDone : {false, true}) {
        SCOPED_TRACE(decodeDone ? "decode finished, not settled" : "decode still held");
        // Empties the cache for the second pass. Left in place, the settled texture of the first
        // pass would call back inside the call.
        cache.reset();
        cache.holdDecodes(!decodeDone);
        ASSERT_NE(cache.addImage("s81bg.png"), nullptr);
        // The decode is done here, but its completion still lies in the queue. Until a drain the
        // texture counts as not settled, so both passes must behave alike.
        if (decodeDone) cache.waitForPendingLoads();  // finished and posted, not yet drained
        int calls = 0;
        cache.addImageAsync("s81bg.png", [&calls](Texture* texture) {
            EXPECT_NE(texture, nullptr);
            ++calls;
        });
        EXPECT_EQ(calls, 0) << "not inside the call";
        cache.holdDecodes(false);
        cache.waitForPendingLoads();
        completionQueue().drain();
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(TextureCacheTest, AnImageAskedForWhileItsAsyncLoadIsUnderWayTakesThatDecode) {
    writePng("a.png", 6, 3);
    TextureCache& cache = TextureCache::shared();
    cache.holdDecodes(true);
    Texture* delivered = nullptr;
    cache.addImageAsync("a.png", [&](Texture* texture) {
        EXPECT_FALSE(texture->pixels().empty());
        delivered = texture;
    });
    // The direct request cannot wait for a callback, so it gets a texture with its header size at
    // once. The load already under way has to deliver into that same object, not make a second
    // one.
    Texture* built = cache.addImage("a.png");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->contentSize(), Size(6, 3));
    cache.holdDecodes(false);
    ASSERT_TRUE(drainUntil([&] { return delivered != nullptr; }));
    EXPECT_EQ(delivered, built) << "one texture for the file";
    EXPECT_EQ(built->pixels().size(), 6u * 3 * 4);
}

TEST_F(TextureCacheTest, AsyncLoadsCallBackOnTheDrawingThreadInRequestOrder) {
    writePng("a.png", 3, 5);
    writePng("b.png", 6, 2);
    TextureCache& cache = TextureCache::shared();
    const std::thread::id drawingThread = std::this_thread::get_id();

    // What a callback saw at the moment it ran, noted for checking after all the loads are in.
    struct Call {
        std::string request;
        Texture* texture;
        bool cachedWhenCalled;
        bool onDrawingThread;
    };
    std::vector<Call> calls;
    auto request = [&](const std::string& file, const std::string& label) {
        // The names are captured by value, since the callback runs after `request` has returned.
        // Looking up the key from inside it shows that the texture is in the cache before anybody
        // is told.
        cache.addImageAsync(file, [&, file, label](Texture* texture) {
            calls.push_back({label, texture, cache.textureForKey(file) == texture,
                             std::this_thread::get_id() == drawingThread});
        });
    };
    request("a.png", "a1");
    request("b.png", "b1");
    request("a.png", "a2");
    request("a.png", "a3");
    EXPECT_TRUE(calls.empty());  // nothing is cached yet, so nothing can be called back inside the calls

    ASSERT_TRUE(drainUntil([&] { return calls.size() == 4; }));
    // Collects the requests for a.png alone: the order pinned here is that among requests for one
    // file, and where b.png's falls between them is left open.
    std::vector<std::string> aOrder;
    for (const Call& call : calls) {
        ASSERT_NE(call.texture, nullptr);
        EXPECT_TRUE(call.cachedWhenCalled) << call.request;
        EXPECT_TRUE(call.onDrawingThread) << call.request;
        if (call.request[0] == 'a') {
            aOrder.push_back(call.request);
            EXPECT_EQ(call.texture->contentSize(), Size(3, 5));
            EXPECT_EQ(call.texture, cache.textureForKey("a.png"));
        } else {
            EXPECT_EQ(call.texture->contentSize(), Size(6, 2));
        }
    }
    EXPECT_EQ(aOrder, (std::vector<std::string>{"a1", "a2", "a3"}));

    // A request after the load comes back at once.
    bool immediate = false;
    cache.addImageAsync("b.png", [&](Texture*) { immediate = true; });
    EXPECT_TRUE(immediate);
}

TEST_F(TextureCacheTest, FailedAsyncLoadCallsBackWithNoTextureAndIsReportedOnce) {
    writeResource("broken.png", "garbage");
    writePng("good.png", 2, 2);
    TextureCache& cache = TextureCache::shared();
    std::vector<std::string> failed;
    for (const char* name : {"broken.png", "absent.png"}) {
        // Repeated requests join the load under way, so each gets its own callback while the file
        // is read and reported once.
        for (int i = 0; i < 3; ++i) {
            cache.addImageAsync(name, [&failed, name](Texture* texture) {
                EXPECT_EQ(texture, nullptr);
                failed.push_back(name);
            });
        }
    }
    bool goodArrived = false;
    cache.addImageAsync("good.png", [&](Texture*) { goodArrived = true; });

    ASSERT_TRUE(drainUntil([&] { return goodArrived && failed.size() == 6; }));
    // Extra drains after all expected answers, to give a surplus callback the chance to appear.
    for (int i = 0; i < 20; ++i) completionQueue().drain();
    EXPECT_EQ(failed, (std::vector<std::string>{"broken.png", "broken.png", "broken.png", "absent.png",
                                                "absent.png", "absent.png"}))
        << "every request is answered once, in request order";
    // Three requests for each file: one load, so one report.
    EXPECT_EQ(logLinesContaining("broken.png"), 1);
    EXPECT_EQ(logLinesContaining("absent.png"), 1);
    ASSERT_EQ(missing_.size(), 1u);
    EXPECT_EQ(missing_[0].second, "absent.png");
    EXPECT_EQ(cache.textureForKey("broken.png"), nullptr);
}

TEST_F(TextureCacheTest, LoadingThreadStartsAgainAfterShutdown) {
    writePng("a.png", 2, 2);
    TextureCache& cache = TextureCache::shared();
    int calls = 0;
    cache.addImageAsync("a.png", [&](Texture*) { ++calls; });
    // The callbacks add different amounts to tell them apart: 10 at the end means the second ran
    // once and the first did not run, whereas 11 would mean the forgotten request was answered.
    cache.shutdown();  // the request is forgotten
    cache.addImageAsync("a.png", [&](Texture*) { calls += 10; });
    ASSERT_TRUE(drainUntil([&] { return calls >= 10; }));
    for (int i = 0; i < 20; ++i) completionQueue().drain();
    EXPECT_EQ(calls, 10);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsEveryTextureSomethingElseHolds) {
    for (const char* name : {"held.png", "framed.png", "unused.png", "loading.png"}) writePng(name, 4, 4);
    TextureCache& cache = TextureCache::shared();
    RefPtr<Texture> held = cache.addImage("held.png");
    // adopt takes over the reference that new starts with, so `frame` is the sole owner. The
    // texture is then held through the frame and not by the test.
    RefPtr<SpriteFrame> frame = RefPtr<SpriteFrame>::adopt(
        new SpriteFrame(cache.addImage("framed.png"), Rect(0, 0, 2, 2), false, {}, {2, 2}));
    // The returned pointer is dropped, and a plain pointer would not hold the texture anyway, so
    // the cache is its sole owner and the purge takes it.
    cache.addImage("unused.png");
    Texture* delivered = nullptr;
    cache.addImageAsync("loading.png", [&](Texture* texture) { delivered = texture; });

    cache.removeUnusedTextures();
    EXPECT_NE(cache.textureForKey("held.png"), nullptr);
    EXPECT_NE(cache.textureForKey("framed.png"), nullptr);
    EXPECT_EQ(cache.textureForKey("unused.png"), nullptr);

    // A purge while the load is under way does not lose the request.
    ASSERT_TRUE(drainUntil([&] { return delivered != nullptr; }));
    EXPECT_EQ(cache.textureForKey("loading.png"), delivered);

    // With these two gone nothing outside the cache holds a texture. `delivered` is a plain
    // pointer, which does not count, so loading.png goes with the others.
    held.reset();
    frame.reset();
    cache.removeUnusedTextures();
    for (const char* name : {"held.png", "framed.png", "loading.png"}) {
        EXPECT_EQ(cache.textureForKey(name), nullptr) << name;
    }
}

// The second callback reads the texture after the first one purged the cache (AddressSanitizer
// catches a texture freed too early).
TEST_F(TextureCacheTest, CallbackMayPurgeTheCacheWithoutLosingLaterCallbacks) {
    writePng("a.png", 2, 2);
    TextureCache& cache = TextureCache::shared();
    std::vector<Texture*> delivered;
    cache.addImageAsync("a.png", [&](Texture* texture) {
        delivered.push_back(texture);
        // At this point the test holds no reference, so the purge may drop the texture from the
        // cache. The loader has to keep its own reference until the last waiting callback has run.
        cache.removeUnusedTextures();
    });
    cache.addImageAsync("a.png", [&](Texture* texture) {
        delivered.push_back(texture);
        EXPECT_EQ(texture->pixelWidth(), 2);
    });
    ASSERT_TRUE(drainUntil([&] { return delivered.size() == 2; }));
    EXPECT_EQ(delivered[0], delivered[1]);
}

namespace {
// The hook is a plain function without captured state, so it records into a variable at namespace
// scope, which the test empties before use.
std::vector<unsigned> deletedHandles;
void recordDeletion(unsigned handle) {
    deletedHandles.push_back(handle);
}
}  // namespace

TEST(TextureTest, TellsTheRendererWhenAnUploadedTextureGoes) {
    deletedHandles.clear();
    Texture::setDeleteHook(recordDeletion);
    // A new texture starts with one reference, so the release below is the last and destroys it.
    // The hook must then pass on handle 7, to let the renderer free its copy.
    Texture* uploaded = new Texture("a.png", 1, 1, {0, 0, 0, 0});
    uploaded->setGpuHandle(7);
    uploaded->release();
    // Without a GPU handle there is nothing for the renderer to free, so this one must not reach
    // the hook.
    Texture* neverUploaded = new Texture("b.png", 1, 1, {0, 0, 0, 0});
    neverUploaded->release();
    // The hook is shared by all textures. Taken off here, it does not record textures destroyed by
    // later tests.
    Texture::setDeleteHook(nullptr);
    EXPECT_EQ(deletedHandles, std::vector<unsigned>{7});
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(TextureCacheTest, WaitingForPendingLoadsMakesTheNextDrainDeliverThem) {
    for (int i = 0; i < 4; ++i) writePng("img" + std::to_string(i) + ".png", 8, 8);
    writeResource("broken.png", "not an image");
    int delivered = 0;
    for (int i = 0; i < 4; ++i)
        TextureCache::shared().addImageAsync("img" + std::to_string(i) + ".png",
                                             [&](Texture*) { ++delivered; });
    TextureCache::shared().addImageAsync("broken.png", [&](Texture*) { ++delivered; });
    // Blocks until the loads are finished but runs no callback itself, so the counter still stands
    // at 0 afterwards. One drain then delivers 4 + 1 = 5.
    TextureCache::shared().waitForPendingLoads();
    EXPECT_EQ(delivered, 0) << "completions wait for the drawing thread";
    completionQueue().drain();
    EXPECT_EQ(delivered, 5) << "the broken file's request is answered too";
    TextureCache::shared().waitForPendingLoads();  // nothing pending: returns at once
}

TEST_F(TextureCacheTest, APurgeByMarkKeepsWhatWasAskedForSinceAndWhatIsInUse) {
    writePng("old.png", 4, 4);
    writePng("again.png", 4, 4);
    writePng("held.png", 4, 4);
    writePng("new.png", 4, 4);
    TextureCache& cache = TextureCache::shared();
    cache.addImage("old.png");
    cache.addImage("again.png");
    RefPtr<Texture> held(cache.addImage("held.png"));
    // Marks a point in the sequence of requests. Textures last asked for up to here may go in the
    // purge below, if nothing else holds them.
    const std::uint64_t mark = cache.requestMark();
    // Already cached, so nothing is loaded, but the request counts as newer than the mark and
    // saves the texture.
    cache.addImage("again.png");  // a cached picture asked for again
    // Loaded without a callback, to have it in the cache. The wait and the drain settle it before
    // the purge, so it is judged by the time of its request and not as a load under way.
    cache.addImageAsync("new.png", nullptr);
    cache.waitForPendingLoads();
    completionQueue().drain();

    // old.png goes, being both unheld and last asked for before the mark. held.png is just as old
    // but is spared by the reference.
    cache.removeUnusedTexturesAskedBy(mark);
    EXPECT_EQ(cache.textureForKey("old.png"), nullptr);
    EXPECT_NE(cache.textureForKey("again.png"), nullptr);
    EXPECT_NE(cache.textureForKey("held.png"), nullptr);
    EXPECT_NE(cache.textureForKey("new.png"), nullptr);
}

// A sprite whose last action's step opens the next scene is handed to the release pool as that
// action ends, in the frame's update: it outlives the switch until the pool is drained at the end
// of the frame, and its picture goes then, before the next frame (the park map's ride sheet, whose
// ride layer runs the step that opens a ride's loader). The step holds the layer, as a game's does.
TEST_F(TextureCacheTest, AScenesPicturesGoInTheFrameItLeavesEvenWhenItsLastActionOpenedTheNextScene) {
    writePng("sheet.png", 8, 8);
    writePng("next.png", 8, 8);
    TextureCache& cache = TextureCache::shared();
    Director& director = Director::shared();
    director.reset();
    for (bool stepHoldsTheLayer : {false, true}) {
        SCOPED_TRACE(stepHoldsTheLayer ? "the step holds the layer" : "a plain step");
        Scene* map = make<Scene>();
        Layer* layer = make<Layer>();
        map->addChild(layer);
        Sprite* rides = Sprite::createWithFile("sheet.png");
        layer->addChild(rides);
        director.runWithScene(map);
        // Lets the map become the running scene before the sprite gets its action.
        director.drawFrame();
        auto open = [] {
            Scene* next = make<Scene>();
            next->addChild(Sprite::createWithFile("next.png"));
            Director::shared().replaceScene(next);
        };
        // In the second pass the step is given the layer, an ancestor of the sprite that runs it.
        // The layer, and the sprite below it, then live until the step is let go, so the release
        // has to work through one more link in the same frame.
        rides->runAction(Sequence::create(DelayTime::create(0.05f), stepHoldsTheLayer
                                                                        ? make<CallFunc>(open, layer)
                                                                        : CallFunc::create(open)));
        // Stops right after the frame that changed the scene. One frame more would hide a picture
        // released too late. The limit of 10 keeps a switch that does not happen from looping
        // forever.
        for (int frame = 0; frame < 10 && director.runningScene() == map; ++frame) director.drawFrame();
        // `map` may be destroyed by now; its address is compared but not followed.
        ASSERT_NE(director.runningScene(), map);
        EXPECT_EQ(cache.textureForKey("sheet.png"), nullptr);
        EXPECT_NE(cache.textureForKey("next.png"), nullptr);
        // Ends the scene of this pass, so the next one starts with an empty director.
        director.reset();
    }
}

}  // namespace
}  // namespace engine
