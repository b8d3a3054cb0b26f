#include "engine/assets/texture.h"

#include <atomic>
#include <utility>

namespace engine {
namespace {
std::atomic<Texture::DeleteHook> deleteHook{nullptr};
}  // namespace

Texture::Texture(std::string path, int width, int height, std::vector<std::uint8_t> rgba)
    : path_(std::move(path)), width_(width), height_(height), rgba_(std::move(rgba)) {}

Texture::~Texture() {
    DeleteHook hook = deleteHook.load();
    if (gpuHandle_ != 0 && hook) hook(gpuHandle_);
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

}  // namespace engine
