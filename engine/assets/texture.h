#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

// The textures alive in the process and the bytes their pixels take: the CPU copies and the GPU
// copies a renderer uploaded (four bytes a pixel each).
struct TextureMemory {
    std::size_t textures = 0;
    std::size_t cpuBytes = 0;
    std::size_t gpuBytes = 0;
    std::size_t bytes() const { return cpuBytes + gpuBytes; }
};

// The textures the game holds (a renderer's own, its blank and its text images, are not counted)
// and their pixels' bytes, four a pixel, each texture once wherever its copy lives: on the CPU, on
// the GPU or both (a decode under way counts what it will give, a failed one nothing). So the
// figures are the same whether a renderer draws the frames or not.
struct HeldTextures {
    std::size_t textures = 0;
    std::size_t bytes = 0;
};

// An image: its pixel size (which sprites take as their content size in points) and its RGBA pixels,
// which a renderer uploads on first use. A texture made from a picture's header has its size at
// once and its pixels when a worker has decoded them: whatever reads the pixels waits for that.
class DecodeJob;

class Texture : public Ref {
public:
    // Who made the texture: the game's pictures, or a renderer for its own drawing.
    enum class Owner { game, renderer };

    Texture(std::string path, int width, int height, std::vector<std::uint8_t> rgba,
            Owner owner = Owner::game);
    // Pixels to come from `decode`, a job decoding the picture the header of which gave the size.
    Texture(std::string path, int width, int height, std::shared_ptr<DecodeJob> decode);
    ~Texture() override;

    const std::string& path() const { return path_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Size contentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // The pixels, after waiting for a decode under way; empty when it failed or when they were
    // released.
    const std::vector<std::uint8_t>& pixels() const;
    // Whether the pixels are still being decoded; never waits.
    bool decodePending() const;
    // Waits for the decode under way, if any. A decode that failed, or gave a picture of another
    // size, leaves the texture without pixels, drawn as nothing.
    void awaitPixels() const;
    bool decodeFailed() const { return failed_; }
    // New pixels for the same texture (a picture changed on disk): whatever shows it shows them,
    // uploaded again on next use.
    void replacePixels(int width, int height, std::vector<std::uint8_t> rgba);

    // A texture decoded from the file at its path can give up its pixels once a renderer holds a
    // copy of them, and read them again when a renderer needs them anew (a new GL context).
    void setReloadable() { reloadable_ = true; }
    bool isReloadable() const { return reloadable_; }
    // Frees the pixels of a reloadable texture; others keep theirs.
    void releasePixels();
    // Decodes the file again when the pixels were released; false (after one log line) when the
    // file no longer gives a picture of the texture's size.
    bool restorePixels();

    // A renderer's handle for the uploaded copy (0 before the first upload); the renderer is told
    // when the texture goes so it can delete its copy.
    unsigned gpuHandle() const { return gpuHandle_; }
    void setGpuHandle(unsigned handle);
    using DeleteHook = void (*)(unsigned handle);
    static void setDeleteHook(DeleteHook hook);

    // What every texture alive takes now; any thread may ask. A texture being decoded counts the
    // CPU bytes its pixels will take.
    static TextureMemory resident();
    // The game's textures alive now and their pixels; any thread may ask.
    static HeldTextures held();

private:
    std::size_t pixelBytes() const;
    // Takes in the finished decode's pixels.
    void adoptDecode() const;
    // The CPU bytes counted for this texture in resident().
    void countCpuBytes(std::size_t bytes) const;
    // Counts the game's texture's pixels in held() again after its decode or pixels changed.
    void countHeldBytes() const;

    std::string path_;
    int width_;
    int height_;
    // Pixels and decode state change only on the drawing thread; a finished decode hands its
    // pixels over there (which a read of the pixels may do, hence mutable).
    mutable std::vector<std::uint8_t> rgba_;
    mutable std::shared_ptr<DecodeJob> decode_;
    mutable std::size_t cpuCounted_ = 0;
    mutable std::size_t heldCounted_ = 0;
    bool game_ = true;
    mutable bool failed_ = false;
    mutable bool reloadable_ = false;
    unsigned gpuHandle_ = 0;
};

}  // namespace engine
