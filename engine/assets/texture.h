#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

// A decoded image: its pixel size (which sprites take as their content size in points) and its
// RGBA pixels, which a renderer uploads on first use.
class Texture : public Ref {
public:
    Texture(std::string path, int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture() override;

    const std::string& path() const { return path_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Size contentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }
    // New pixels for the same texture (a picture changed on disk): whatever shows it shows them,
    // uploaded again on next use.
    void replacePixels(int width, int height, std::vector<std::uint8_t> rgba);

    // A renderer's handle for the uploaded copy (0 before the first upload); the renderer is told
    // when the texture goes so it can delete its copy.
    unsigned gpuHandle() const { return gpuHandle_; }
    void setGpuHandle(unsigned handle) { gpuHandle_ = handle; }
    using DeleteHook = void (*)(unsigned handle);
    static void setDeleteHook(DeleteHook hook);

private:
    std::string path_;
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    unsigned gpuHandle_ = 0;
};

}  // namespace engine
