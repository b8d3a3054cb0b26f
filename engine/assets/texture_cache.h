#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture.h"

namespace engine {

// Images by resolved path (a relative package path or an absolute path). The cache holds one
// reference to each texture it keeps. Pictures are decoded on a small pool of worker threads; the
// drawing thread settles each decode in request order, from the completion queue.
class TextureCache {
public:
    static TextureCache& shared();

    // Caches an image from its file's header at once: the texture has its size now and its pixels
    // once the pool has decoded them (reading them waits for that). Null (after one log line) when
    // the file is missing, is not a PNG, JPEG or PVR image, or is larger than the decoder takes (then
    // reported as a missing file). Pixels that then fail to decode log one line when the decode is
    // settled (and leave the cache); the texture is drawn as nothing.
    Texture* addImage(const std::string& file);
    // When the image is cached and decoded the callback runs at once, inside this call. Otherwise it
    // is read and decoded on the pool and the callback runs on the drawing thread, from the
    // completion queue, after the texture has entered the cache with its pixels. Requests for one file decode
    // once and call back in request order. A file that cannot be loaded logs one line (a missing file is also
    // reported missing) and calls back with null.
    void addImageAsync(const std::string& file, std::function<void(Texture*)> callback);

    // Caches a picture already in memory (a particle file's embedded texture) under `key`, decoded
    // on the calling thread; when that key is cached already, its texture. Null, with the decoder's
    // reason in `error`, when the bytes are no picture it takes. With no file to read them from
    // again, the texture keeps its pixels.
    Texture* addImageData(const std::string& key, const std::vector<std::uint8_t>& bytes, std::string& error);

    // A picture already in memory (a download) decoded on the pool and entered in the cache under
    // `file`, in place of any texture cached for it; the header check and the pixels come from the
    // same decode. `keep`, when given, runs on the worker once the pixels have decoded (see
    // DecodeJob::setKeepStep). The callback runs on the drawing thread, from the completion queue,
    // with the texture, or with null after one log line when the bytes are no picture the decoder
    // takes (or `keep` refused it, which logs for itself).
    void addImageDataAsync(const std::string& file, std::vector<std::uint8_t> bytes,
                           std::function<bool(const std::vector<std::uint8_t>& bytes)> keep,
                           std::function<void(Texture*)> callback);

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

    // Whether a decode asked for has not been settled yet.
    bool decodesPending() const;
    // The cached textures whose pixels are decoded and in memory (a renderer's uploads).
    std::vector<Texture*> decodedTextures() const;
    // Makes addImage decode on the calling thread, as a baseline to measure against.
    void setDecodesInline(bool onCaller);
    // While held, no decode begins (tests: pictures that take as long as they like to decode).
    void holdDecodes(bool held);

    // Blocks until every request made so far has been decoded and its completion posted, so the
    // next frame delivers it. Headless runs call it before each frame to stay deterministic.
    void waitForPendingLoads();

    // Stops the decoding threads (after the images they are decoding) and forgets unfinished
    // requests: their callbacks never run, and textures still waiting for pixels get none. The
    // threads start again with the next request.
    void shutdown();
    // shutdown() and removeAllTextures(), decoding on the pool again, not held: tests start from an empty
    // cache.
    void reset();

private:
    TextureCache();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
