#include "engine/assets/texture.h"

#include <atomic>
#include <utility>

#include "engine/assets/file_utils.h"
#include "engine/assets/image_decoder.h"
#include "engine/base/log.h"

namespace engine {
namespace {
std::atomic<Texture::DeleteHook> deleteHook{nullptr};
std::atomic<std::size_t> liveTextures{0};
std::atomic<std::size_t> liveCpuBytes{0};
std::atomic<std::size_t> liveGpuBytes{0};
}  // namespace

Texture::Texture(std::string path, int width, int height, std::vector<std::uint8_t> rgba)
    : path_(std::move(path)), width_(width), height_(height), rgba_(std::move(rgba)) {
    ++liveTextures;
    liveCpuBytes += rgba_.size();
}

Texture::~Texture() {
    --liveTextures;
    liveCpuBytes -= rgba_.size();
    if (gpuHandle_ == 0) return;
    liveGpuBytes -= gpuBytes();
    DeleteHook hook = deleteHook.load();
    if (hook) hook(gpuHandle_);
}

std::size_t Texture::gpuBytes() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
}

void Texture::setGpuHandle(unsigned handle) {
    if (gpuHandle_ == 0 && handle != 0) liveGpuBytes += gpuBytes();
    if (gpuHandle_ != 0 && handle == 0) liveGpuBytes -= gpuBytes();
    gpuHandle_ = handle;
}

void Texture::releasePixels() {
    if (!reloadable_) return;
    liveCpuBytes -= rgba_.size();
    std::vector<std::uint8_t>().swap(rgba_);
}

bool Texture::restorePixels() {
    if (!rgba_.empty() || !reloadable_) return !rgba_.empty();
    std::vector<std::uint8_t> bytes;
    DecodedImage image;
    std::string error = "cannot read the file";
    if (FileUtils::readWholeFile(path_, bytes) && decodeImage(bytes, image, error) == ImageResult::decoded &&
        image.width == width_ && image.height == height_) {
        rgba_ = std::move(image.rgba);
        liveCpuBytes += rgba_.size();
        return true;
    }
    if (error.empty()) error = "its size changed";
    reloadable_ = false;  // said once; the texture is not drawn from now on
    log("cannot read image %s again: %s", path_.c_str(), error.c_str());
    return false;
}

void Texture::replacePixels(int width, int height, std::vector<std::uint8_t> rgba) {
    DeleteHook hook = deleteHook.load();
    if (gpuHandle_ != 0 && hook) hook(gpuHandle_);
    gpuHandle_ = 0;
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
}

void Texture::setDeleteHook(DeleteHook hook) {
    deleteHook.store(hook);
}

TextureMemory Texture::resident() {
    TextureMemory memory;
    memory.textures = liveTextures.load();
    memory.cpuBytes = liveCpuBytes.load();
    memory.gpuBytes = liveGpuBytes.load();
    return memory;
}

}  // namespace engine
