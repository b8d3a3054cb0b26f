#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/texture.h"

namespace engine {

// Decoded images by resolved path (a relative package path or an absolute path). The cache holds
// one reference to each texture it keeps.
class TextureCache {
public:
    static TextureCache& shared();

    // Loads and caches an image at once; null (after one log line) when the file is missing, is not
    // a PNG or JPEG image, or is larger than the decoder takes (then reported as a missing file).
    Texture* addImage(const std::string& file);
    // When the image is cached the callback runs at once, inside this call. Otherwise it is read and
    // decoded on the cache's loading thread and the callback runs on the drawing thread, from the
    // completion queue, after the texture has entered the cache. Requests for one file decode once
    // and call back in request order. A file that cannot be loaded logs one line (a missing file is
    // also reported missing) and calls back with null.
    void addImageAsync(const std::string& file, std::function<void(Texture*)> callback);

    // The cached texture of a file, or null; never loads.
    Texture* textureForKey(const std::string& file) const;
    // Reads a cached image's file again into the same texture. False when it is not cached, or
    // (after one log line, the texture left as it was) when the file cannot be loaded.
    bool reloadImage(const std::string& file);
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    // Each request for an image (loaded or cached) is stamped with the next request mark; this is
    // the last one given.
    std::uint64_t requestMark() const;
    // Drops the textures that only the cache holds and that were last asked for at `mark` or before.
    void removeUnusedTexturesAskedBy(std::uint64_t mark);
    void removeAllTextures();

    // Blocks until every request made so far has been decoded and its completion posted, so the
    // next frame delivers it. Headless runs call it before each frame to stay deterministic.
    void waitForPendingLoads();

    // Stops the loading thread (after the image it is decoding) and forgets unfinished requests:
    // their callbacks never run. The thread starts again with the next asynchronous request.
    void shutdown();
    // shutdown() and removeAllTextures(): tests start from an empty cache.
    void reset();

private:
    TextureCache();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
