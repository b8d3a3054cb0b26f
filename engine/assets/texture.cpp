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

void Texture::setDeleteHook(DeleteHook hook) {
    deleteHook.store(hook);
}

}  // namespace engine
