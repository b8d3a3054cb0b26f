// Feeds arbitrary bytes to the sprite-frame cache as a frame list beside the packaged sheets, then
// asks for every frame it brought and removes the list again.
// Run: build/fuzz/fuzz/fuzz_sprite_frames CORPUS_DIR fuzz/seeds/sprite_frames
#include <cstdint>
#include <cstdlib>

#include "engine/assets/plist.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/base/ref.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::prepareEngine();
    std::string path = fuzz::writeScratchFile("frames.plist", data, size);
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    if (cache.addSpriteFramesWithFile(path)) {
        engine::PlistValue root = engine::readPlistFile(path);
        for (const engine::PlistValue::Entry& entry : root["frames"].entries()) {
            engine::SpriteFrame* frame = cache.spriteFrameByName(entry.first);
            if (!frame) std::abort();  // a list that loaded brought every one of its frames
        }
    }
    cache.removeSpriteFramesFromFile(path);
    cache.reset();
    engine::ReleasePool::shared().drain();
    return 0;
}
