#include "engine/assets/texture_cache.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/image_decoder.h"
#include "engine/assets/missing_asset.h"
#include "engine/base/log.h"
#include "engine/base/task_queue.h"

namespace engine {
namespace {

// What the loading thread found for one file.
struct LoadResult {
    bool found = false;
    ImageResult decoded = ImageResult::unreadable;
    DecodedImage image;
    std::string error;
};

LoadResult loadImage(const std::string& path) {
    LoadResult result;
    std::vector<std::uint8_t> bytes;
    result.found = FileUtils::readWholeFile(path, bytes);
    if (result.found) result.decoded = decodeImage(bytes, result.image, result.error);
    return result;
}

// One log line for a file that could not become a texture; `name` is the name asked for. A picture
// refused for its size counts as missing, so the scene goes on without it and the event log shows it.
void reportFailure(const std::string& name, const std::string& path, const LoadResult& result) {
    if (result.decoded == ImageResult::tooLarge) {
        reportMissingAsset("file", name, result.error);
    } else if (result.found) {
        log("cannot decode image %s: %s", path.c_str(), result.error.c_str());
    } else if (FileUtils::shared().isFileExist(path)) {
        log("cannot read image %s", path.c_str());
    } else {
        reportMissingAsset("file", name);
    }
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
    struct Request {
        std::string name;
        std::vector<std::function<void(Texture*)>> callbacks;
    };
    std::unordered_map<std::string, Request> pending;
    // Changes when unfinished requests are forgotten, so that their late completions are ignored.
    unsigned generation = 0;

    // Shared with the loading thread.
    struct Job {
        std::string path;
        unsigned generation;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    int inFlight = 0;  // queued or being decoded, completion not yet posted
    bool stopping = false;
    std::thread worker;

    RefPtr<Texture> insert(const std::string& path, DecodedImage image) {
        RefPtr<Texture> texture =
            RefPtr<Texture>::adopt(new Texture(path, image.width, image.height, std::move(image.rgba)));
        texture->setReloadable();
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

    void enqueue(const std::string& path) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back({path, generation});
            ++inFlight;
        }
        wake.notify_one();
        if (!worker.joinable()) worker = std::thread([this] { work(); });
    }

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            auto result = std::make_shared<LoadResult>(loadImage(job.path));
            completionQueue().post(
                [this, job, result] { finish(job.generation, job.path, std::move(*result)); });
            {
                std::lock_guard<std::mutex> lock(mutex);
                --inFlight;
            }
            idle.notify_all();
        }
    }

    void finish(unsigned jobGeneration, const std::string& path, LoadResult result) {
        if (jobGeneration != generation) return;
        auto found = pending.find(path);
        if (found == pending.end()) return;
        Request request = std::move(found->second);
        pending.erase(found);

        RefPtr<Texture> texture;
        auto cached = textures.find(path);
        if (cached != textures.end()) {
            texture = cached->second.texture;
        } else if (result.decoded == ImageResult::decoded) {
            texture = insert(path, std::move(result.image));
        } else {
            reportFailure(request.name, path, result);
        }
        // `texture` keeps the texture alive even if a callback purges the cache; a failed load calls
        // back with none, so a caller waiting for its files is never left waiting.
        for (auto& callback : request.callbacks) {
            if (callback) callback(texture.get());
        }
    }

    void stopWorker() {
        if (!worker.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        worker.join();
        std::lock_guard<std::mutex> lock(mutex);
        stopping = false;
        jobs.clear();
        inFlight = 0;
        idle.notify_all();
    }

    void waitUntilIdle() {
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [this] { return inFlight == 0; });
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
    LoadResult result = loadImage(path);
    if (result.decoded != ImageResult::decoded) {
        reportFailure(file, path, result);
        return nullptr;
    }
    return impl_->insert(path, std::move(result.image)).get();
}

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture*)> callback) {
    std::string path = FileUtils::shared().fullPathForFilename(file);
    if (Texture* cached = impl_->ask(path)) {
        if (callback) callback(cached);
        return;
    }
    Impl::Request& request = impl_->pending[path];
    if (request.callbacks.empty()) {
        request.name = file;
        impl_->enqueue(path);
    }
    request.callbacks.push_back(std::move(callback));
}

Texture* TextureCache::textureForKey(const std::string& file) const {
    auto found = impl_->textures.find(FileUtils::shared().fullPathForFilename(file));
    return found == impl_->textures.end() ? nullptr : found->second.texture.get();
}

bool TextureCache::reloadImage(const std::string& file) {
    Texture* cached = textureForKey(file);
    if (!cached) return false;
    LoadResult result = loadImage(cached->path());
    if (result.decoded != ImageResult::decoded) {
        reportFailure(file, cached->path(), result);
        return false;
    }
    cached->replacePixels(result.image.width, result.image.height, std::move(result.image.rgba));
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

void TextureCache::waitForPendingLoads() {
    impl_->waitUntilIdle();
}

void TextureCache::shutdown() {
    impl_->stopWorker();
    impl_->pending.clear();
    ++impl_->generation;
}

void TextureCache::reset() {
    shutdown();
    removeAllTextures();
}

}  // namespace engine
