/*
 * Holds a picture's size and pixels, and keeps process-wide totals of the memory that textures
 * take. Pixels arrive with the constructor or from a decode job; polling and waiting both end in
 * adoptDecode, which takes them in or marks the texture failed. A reloadable texture can later
 * drop its pixels and decode its file again. Each texture remembers what it last added to the CPU
 * and held totals, so a change replaces its share instead of adding to it.
 */
#include "engine/assets/texture.h"

#include <atomic>
#include <utility>

#include "engine/assets/decode_pool.h"
#include "engine/assets/image_decoder.h"
#include "engine/base/log.h"

namespace engine {
namespace {
std::atomic<Texture::DeleteHook> deleteHook{nullptr};
std::atomic<std::size_t> liveTextures{0};
std::atomic<std::size_t> liveCpuBytes{0};
std::atomic<std::size_t> liveGpuBytes{0};
std::atomic<std::size_t> heldTextures{0};
std::atomic<std::size_t> heldBytes{0};
}  // namespace

Texture::Texture(std::string path, int width, int height, std::vector<std::uint8_t> rgba, Owner owner)
    : path_(std::move(path)),
      width_(width),
      height_(height),
      rgba_(std::move(rgba)),
      game_(owner == Owner::game) {
    ++liveTextures;
    if (game_) ++heldTextures;
    countCpuBytes(rgba_.size());
    countHeldBytes();
}

// The bytes are counted before they exist: a 64 by 32 picture adds 8192 at once, so the totals do
// not depend on when the worker finishes.
Texture::Texture(std::string path, int width, int height, std::shared_ptr<DecodeJob> decode)
    : path_(std::move(path)), width_(width), height_(height), decode_(std::move(decode)) {
    ++liveTextures;
    ++heldTextures;
    countCpuBytes(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    countHeldBytes();
}

Texture::~Texture() {
    // The job is shared and may outlive this texture, which no longer wants its pixels.
    if (decode_) decode_->cancel();
    --liveTextures;
    if (game_) {
        --heldTextures;
        heldBytes -= heldCounted_;
    }
    countCpuBytes(0);
    if (gpuHandle_ == 0) return;
    liveGpuBytes -= pixelBytes();
    DeleteHook hook = deleteHook.load();
    if (hook) hook(gpuHandle_);
}

// The new share is added before the old one is taken off, so another thread may briefly see both
// but never neither.
void Texture::countCpuBytes(std::size_t bytes) const {
    liveCpuBytes += bytes;
    liveCpuBytes -= cpuCounted_;
    cpuCounted_ = bytes;
}

void Texture::countHeldBytes() const {
    if (!game_) return;
    // Counted from the size, not from the pixel buffer, so releasing the CPU copy leaves this
    // figure unchanged.
    const std::size_t bytes = failed_ ? 0 : pixelBytes();
    heldBytes += bytes;
    heldBytes -= heldCounted_;
    heldCounted_ = bytes;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    awaitPixels();
    return rgba_;
}

// A finished job is adopted on the spot, so false means settled, whether the pixels came or the
// decode failed.
bool Texture::decodePending() const {
    if (decode_ && decode_->finished()) adoptDecode();
    return decode_ != nullptr;
}

void Texture::awaitPixels() const {
    if (!decode_) return;
    decode_->waitUntilFinished();
    adoptDecode();
}

void Texture::adoptDecode() const {
    std::shared_ptr<DecodeJob> job = std::move(decode_);
    decode_.reset();
    DecodedImage& image = job->image;
    // The size was handed out and counted before the decode, so only a picture of that same size
    // is accepted. The CPU count then already fits.
    if (job->result == ImageResult::decoded && image.width == width_ && image.height == height_) {
        rgba_ = std::move(image.rgba);
        return;
    }
    // The cache reports a damaged picture; a picture that changed its size between the header and
    // the decode is said here.
    if (job->result == ImageResult::decoded) log("cannot decode image %s: its size changed", path_.c_str());
    failed_ = true;
    reloadable_ = false;
    countCpuBytes(0);
    countHeldBytes();
}

std::size_t Texture::pixelBytes() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
}

void Texture::setGpuHandle(unsigned handle) {
    // Only a change between zero and non-zero moves the total; swapping one live handle for
    // another leaves it alone.
    if (gpuHandle_ == 0 && handle != 0) liveGpuBytes += pixelBytes();
    if (gpuHandle_ != 0 && handle == 0) liveGpuBytes -= pixelBytes();
    gpuHandle_ = handle;
}

void Texture::releasePixels() {
    // Waiting comes first: a pending decode would otherwise bring pixels in after the release, and
    // a failed one clears the reloadable flag tested next.
    awaitPixels();
    if (!reloadable_) return;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<std::uint8_t>().swap(rgba_);
    countCpuBytes(0);
}

bool Texture::restorePixels() {
    awaitPixels();
    // Pixels still present need no reload, and a texture that is not reloadable can only report
    // whether it has any.
    if (!rgba_.empty() || !reloadable_) return !rgba_.empty();
    DecodeJob job(path_);
    job.runHere();
    if (job.result == ImageResult::decoded && job.image.width == width_ && job.image.height == height_) {
        rgba_ = std::move(job.image.rgba);
        countCpuBytes(rgba_.size());
        return true;
    }
    const std::string error = !job.found                           ? "cannot read the file"
                              : job.result == ImageResult::decoded ? "its size changed"
                                                                   : job.error;
    reloadable_ = false;  // said once; the texture is not drawn from now on
    log("cannot read image %s again: %s", path_.c_str(), error.c_str());
    return false;
}

void Texture::replacePixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (decode_) decode_->cancel();
    decode_.reset();
    DeleteHook hook = deleteHook.load();
    if (gpuHandle_ != 0 && hook) hook(gpuHandle_);
    // Must run before the size changes, because it subtracts the old copy's bytes: going from 100
    // by 100 to 200 by 200 has to take off 40000, not 160000.
    setGpuHandle(0);
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    failed_ = false;
    countCpuBytes(rgba_.size());
    countHeldBytes();
}

void Texture::setDeleteHook(DeleteHook hook) {
    deleteHook.store(hook);
}

// The counters are read one after another, so figures taken while other threads change textures
// may belong to slightly different moments.
TextureMemory Texture::resident() {
    TextureMemory memory;
    memory.textures = liveTextures.load();
    memory.cpuBytes = liveCpuBytes.load();
    memory.gpuBytes = liveGpuBytes.load();
    return memory;
}

HeldTextures Texture::held() {
    HeldTextures held;
    held.textures = heldTextures.load();
    held.bytes = heldBytes.load();
    return held;
}

}  // namespace engine
