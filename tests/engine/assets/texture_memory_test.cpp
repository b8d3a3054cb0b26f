#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/texture.h"
#include "engine/base/ref.h"

namespace engine {
namespace {

std::vector<std::uint8_t> pixels(int width, int height) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                     1);
}

TEST(TextureMemory, CountsEveryTextureAliveWithItsCpuAndGpuCopies) {
    const TextureMemory before = Texture::resident();
    auto wide = RefPtr<Texture>::adopt(new Texture("wide", 300, 2, pixels(300, 2)));
    auto square = RefPtr<Texture>::adopt(new Texture("square", 16, 16, pixels(16, 16)));
    TextureMemory now = Texture::resident();
    EXPECT_EQ(now.textures - before.textures, 2u);
    EXPECT_EQ(now.cpuBytes - before.cpuBytes, 300u * 2 * 4 + 16u * 16 * 4);
    EXPECT_EQ(now.gpuBytes, before.gpuBytes);

    // An upload adds the GPU copy; a second handle for the same texture does not add it twice, and
    // clearing the handle (the renderer went) takes it away.
    square->setGpuHandle(7);
    square->setGpuHandle(8);
    EXPECT_EQ(Texture::resident().gpuBytes - before.gpuBytes, 16u * 16 * 4);
    square->setGpuHandle(0);
    EXPECT_EQ(Texture::resident().gpuBytes, before.gpuBytes);

    // A texture that dies with its GPU copy takes both copies with it.
    wide->setGpuHandle(3);
    EXPECT_EQ(Texture::resident().bytes() - before.bytes(), 300u * 2 * 4 * 2 + 16u * 16 * 4);
    wide.reset();
    square.reset();
    now = Texture::resident();
    EXPECT_EQ(now.textures, before.textures);
    EXPECT_EQ(now.cpuBytes, before.cpuBytes);
    EXPECT_EQ(now.gpuBytes, before.gpuBytes);
}

}  // namespace
}  // namespace engine
