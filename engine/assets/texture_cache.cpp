#include "engine/assets/texture_cache.h"

#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/decode_pool.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/image_decoder.h"
#include "engine/assets/missing_asset.h"
#include "engine/base/log.h"
#include "engine/base/task_queue.h"

namespace engine {
namespace {

// What was found for one file.
struct LoadResult {
    bool found = false;
    ImageResult decoded = ImageResult::unreadable;
    std::string error;
};

// One log line for a file that could not become a texture; `name` is the name asked for. A picture
// refused for its size, or whose file was refused (`error` says why), counts as missing, so the scene
// goes on without it and the event log shows it.
void reportFailure(const std::string& name, const std::string& path, const LoadResult& result) {
    if (result.found && result.decoded != ImageResult::tooLarge) {
        log("cannot decode image %s: %s", path.c_str(), result.error.c_str());
    } else {
        reportMissingAsset("file", name, result.error);
    }
}

LoadResult resultOf(const DecodeJob& job) {
    return {job.found, job.result, job.error};
}

}  // namespace

struct TextureCache::Impl {
    // Drawing thread only.
    struct Entry {
        RefPtr<Texture> texture;
        std::uint64_t asked;  // the request mark of the last request for it
    };
    std::unordered_map<std::string, Entry> textures;
    std::uint64_t lastMark = 0;

    // A decode on the pool, settled on the drawing thread in request order: its failure reported,
    // its callbacks run. The job either fills a texture made from the picture's header (which takes
    // the pixels) or, for an asynchronous request of a file not yet cached, makes the texture.
    struct Request {
        std::string path;
        std::string name;
        std::shared_ptr<DecodeJob> job;
        bool forTexture = false;
        bool replaces = false;    // a picture given as bytes: its texture replaces the cached one
        RefPtr<Texture> waiting;  // the texture callbacks wait for, kept until they have run
        std::vector<std::function<void(Texture*)>> callbacks;
    };
    std::deque<Request> requests;
    std::unordered_map<std::string, Request*> requestFor;  // the latest unsettled request by path
    bool decodeInline = false;
    DecodePool pool;

    RefPtr<Texture> insert(const std::string& path, Texture* made, bool fromFile = true) {
        RefPtr<Texture> texture = RefPtr<Texture>::adopt(made);
        if (fromFile) texture->setReloadable();
        textures[path] = {texture, ++lastMark};
        return texture;
    }

    // The cached texture of a resolved path, stamped as asked for now; null when not cached.
    Texture* ask(const std::string& path) {
        auto found = textures.find(path);
        if (found == textures.end()) return nullptr;
        found->second.asked = ++lastMark;
        return found->second.texture.get();
    }

    void removeUnused(std::uint64_t askedBy) {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.texture->referenceCount() == 1 && it->second.asked <= askedBy) {
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // `shared`: later requests for the file may wait for this decode.
    Request& request(const std::string& path, const std::string& name, std::shared_ptr<DecodeJob> job,
                     bool shared = true) {
        requests.push_back({path, name, job, false, !shared, nullptr, {}});
        if (shared) requestFor[path] = &requests.back();
        pool.submit(std::move(job), [this] { completionQueue().post([this] { settle(); }); });
        return requests.back();
    }

    // Settles the finished requests at the front, in request order.
    void settle() {
        while (!requests.empty() && requests.front().job->finished()) {
            auto latest = requestFor.find(requests.front().path);
            if (latest != requestFor.end() && latest->second == &requests.front()) requestFor.erase(latest);
            Request request = std::move(requests.front());
            requests.pop_front();
            finish(request);
        }
    }

    void finish(Request& request) {
        const DecodeJob& job = *request.job;
        if (request.replaces) return finishReplacing(request);
        RefPtr<Texture> texture = request.waiting;
        auto cached = textures.find(request.path);
        if (!texture && cached != textures.end()) texture = cached->second.texture;
        if (!request.forTexture) {
            if (!texture && job.result == ImageResult::decoded) {
                texture = insert(request.path,
                                 new Texture(request.path, request.job->image.width,
                                             request.job->image.height, std::move(request.job->image.rgba)));
            } else if (!texture) {
                reportFailure(request.name, request.path, resultOf(job));
            }
        } else {
            if (job.result != ImageResult::decoded && !job.cancelled())
                reportFailure(request.name, request.path, resultOf(job));
            if (texture) texture->decodePending();  // takes in the pixels of its finished decode
            // A texture whose pixels did not come is drawn as nothing by whoever holds it; the cache
            // forgets it, so the next request reads the file again.
            if (cached != textures.end() && cached->second.texture->decodeFailed()) textures.erase(cached);
            if (texture && (texture->decodeFailed() || texture->decodePending())) texture = nullptr;
        }
        // `texture` keeps the texture alive even if a callback purges the cache; a failed load calls
        // back with none, so a caller waiting for its files is never left waiting.
        for (auto& callback : request.callbacks) {
            if (callback) callback(texture.get());
        }
    }

    void finishReplacing(Request& request) {
        DecodeJob& job = *request.job;
        RefPtr<Texture> texture;
        if (job.result == ImageResult::decoded) {
            texture = insert(request.path, new Texture(request.path, job.image.width, job.image.height,
                                                       std::move(job.image.rgba)));
        } else if (!job.dropped && !job.cancelled()) {
            log("cannot decode the picture for %s: %s", request.path.c_str(), job.error.c_str());
        }
        for (auto& callback : request.callbacks) {
            if (callback) callback(texture.get());
        }
    }

    void forgetRequests() {
        pool.shutdown();
        requests.clear();
        requestFor.clear();
    }
};

TextureCache::TextureCache() : impl_(new Impl) {}

TextureCache& TextureCache::shared() {
    static TextureCache* instance = new TextureCache;
    return *instance;
}

Texture* TextureCache::addImage(const std::string& file) {
    std::string path = FileUtils::shared().fullPathForFilename(file);
    if (Texture* cached = impl_->ask(path)) return cached;
    std::vector<std::uint8_t> bytes;
    LoadResult header;
    header.found = FileUtils::shared().readFile(path, bytes, header.error);
    int width = 0, height = 0;
    if (header.found) header.decoded = readImageHeader(bytes, width, height, header.error);
    if (header.decoded != ImageResult::decoded) {
        reportFailure(file, path, header);
        return nullptr;
    }
    if (impl_->decodeInline) {
        DecodedImage image;
        header.decoded = decodeImage(bytes, image, header.error);
        if (header.decoded != ImageResult::decoded) {
            reportFailure(file, path, header);
            return nullptr;
        }
        return impl_->insert(path, new Texture(path, image.width, image.height, std::move(image.rgba))).get();
    }
    // Only the header is read now; the pixels are decoded on the pool. An asynchronous request for
    // the file under way gives its decode to this texture.
    auto latest = impl_->requestFor.find(path);
    std::shared_ptr<DecodeJob> job;
    if (latest != impl_->requestFor.end() && !latest->second->forTexture &&
        !latest->second->job->cancelled()) {
        job = latest->second->job;
    } else {
        job = std::make_shared<DecodeJob>(path, std::move(bytes));
        impl_->request(path, file, job);
    }
    RefPtr<Texture> texture = impl_->insert(path, new Texture(path, width, height, job));
    Impl::Request& request = *impl_->requestFor[path];
    request.forTexture = true;
    if (!request.callbacks.empty()) request.waiting = texture;
    return texture.get();
}

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture*)> callback) {
    std::string path = FileUtils::shared().fullPathForFilename(file);
    Texture* cached = impl_->ask(path);
    auto latest = impl_->requestFor.find(path);
    // A texture whose decode is not yet settled waits for the settling, even when its worker has
    // finished: whether it has is a matter of thread timing, and a headless run must call back on
    // the same frame every time.
    if (cached && latest == impl_->requestFor.end()) {
        if (callback) callback(cached);
        return;
    }
    Impl::Request& request = latest != impl_->requestFor.end()
                                 ? *latest->second
                                 : impl_->request(path, file, std::make_shared<DecodeJob>(path));
    if (cached) request.waiting = cached;
    request.callbacks.push_back(std::move(callback));
}

void TextureCache::addImageDataAsync(const std::string& file, std::vector<std::uint8_t> bytes,
                                     std::function<bool(const std::vector<std::uint8_t>& bytes)> keep,
                                     std::function<void(Texture*)> callback) {
    std::string path = FileUtils::shared().fullPathForFilename(file);
    if (bytes.empty()) {  // a job without bytes would read the file instead
        log("cannot decode the picture for %s: no bytes", path.c_str());
        completionQueue().post([callback = std::move(callback)] { callback(nullptr); });
        return;
    }
    auto job = std::make_shared<DecodeJob>(path, std::move(bytes));
    if (keep) job->setKeepStep(std::move(keep));
    impl_->request(path, file, job, false).callbacks.push_back(std::move(callback));
}

Texture* TextureCache::addImageData(const std::string& key, const std::vector<std::uint8_t>& bytes,
                                    std::string& error) {
    std::string path = FileUtils::shared().fullPathForFilename(key);
    if (Texture* cached = impl_->ask(path)) return cached;
    DecodedImage image;
    if (decodeImage(bytes, image, error) != ImageResult::decoded) return nullptr;
    return impl_->insert(path, new Texture(path, image.width, image.height, std::move(image.rgba)), false)
        .get();
}

Texture* TextureCache::textureForKey(const std::string& file) const {
    auto found = impl_->textures.find(FileUtils::shared().fullPathForFilename(file));
    return found == impl_->textures.end() ? nullptr : found->second.texture.get();
}

bool TextureCache::reloadImage(const std::string& file) {
    Texture* cached = textureForKey(file);
    if (!cached) return false;
    DecodeJob job(cached->path());
    job.runHere();
    if (job.result != ImageResult::decoded) {
        reportFailure(file, cached->path(), resultOf(job));
        return false;
    }
    cached->replacePixels(job.image.width, job.image.height, std::move(job.image.rgba));
    return true;
}

void TextureCache::removeUnusedTextures() {
    impl_->removeUnused(impl_->lastMark);
}

std::uint64_t TextureCache::requestMark() const {
    return impl_->lastMark;
}

void TextureCache::removeUnusedTexturesAskedBy(std::uint64_t mark) {
    impl_->removeUnused(mark);
}

void TextureCache::removeAllTextures() {
    impl_->textures.clear();
}

bool TextureCache::decodesPending() const {
    return !impl_->requests.empty();
}

void TextureCache::setDecodesInline(bool onCaller) {
    impl_->decodeInline = onCaller;
}

void TextureCache::holdDecodes(bool held) {
    impl_->pool.setHeld(held);
}

std::vector<Texture*> TextureCache::decodedTextures() const {
    std::vector<Texture*> decoded;
    for (auto& [path, entry] : impl_->textures)
        if (!entry.texture->decodePending() && !entry.texture->pixels().empty())
            decoded.push_back(entry.texture.get());
    return decoded;
}

void TextureCache::waitForPendingLoads() {
    impl_->pool.waitUntilIdle();
}

void TextureCache::shutdown() {
    impl_->forgetRequests();
}

void TextureCache::reset() {
    shutdown();
    removeAllTextures();
    impl_->decodeInline = false;
    impl_->pool.setHeld(false);
}

}  // namespace engine
