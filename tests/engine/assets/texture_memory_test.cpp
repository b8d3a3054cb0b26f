#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/decode_pool.h"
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

// The figures a stats line reports: the game's textures, each one's pixels once wherever its copies
// are, so a frame drawn by a renderer (which uploads, releases CPU copies and makes its own
// textures) counts what a headless one does.
TEST(HeldTextures, CountTheGamesTexturesOnceWhereverTheirCopiesAre) {
    const HeldTextures before = Texture::held();
    auto held = [&before] {
        const HeldTextures now = Texture::held();
        return std::make_pair(now.textures - before.textures, now.bytes - before.bytes);
    };
    auto picture = RefPtr<Texture>::adopt(new Texture("picture", 30, 20, pixels(30, 20)));
    auto own = RefPtr<Texture>::adopt(new Texture("(white)", 1, 1, pixels(1, 1), Texture::Owner::renderer));
    const auto one = std::make_pair(std::size_t{1}, std::size_t{30 * 20 * 4});
    EXPECT_EQ(held(), one) << "the renderer's own texture is not the game's";

    picture->setGpuHandle(5);
    EXPECT_EQ(held(), one) << "uploaded";
    picture->setReloadable();
    picture->releasePixels();
    ASSERT_TRUE(picture->pixels().empty());
    EXPECT_EQ(held(), one) << "only on the GPU";
    picture->setGpuHandle(0);
    picture->replacePixels(8, 4, pixels(8, 4));
    EXPECT_EQ(held(), std::make_pair(std::size_t{1}, std::size_t{8 * 4 * 4})) << "new pixels";

    // A picture being decoded counts what it will give, one that fails to decode nothing.
    auto job = std::make_shared<DecodeJob>("broken.png", std::vector<std::uint8_t>{1, 2, 3});
    auto broken = RefPtr<Texture>::adopt(new Texture("broken.png", 10, 10, job));
    EXPECT_EQ(held().second, std::size_t{8 * 4 * 4 + 10 * 10 * 4});
    job->runHere();
    broken->awaitPixels();
    ASSERT_TRUE(broken->decodeFailed());
    EXPECT_EQ(held(), std::make_pair(std::size_t{2}, std::size_t{8 * 4 * 4}));

    broken.reset();
    picture.reset();
    own.reset();
    EXPECT_EQ(held(), std::make_pair(std::size_t{0}, std::size_t{0}));
}

}  // namespace
}  // namespace engine
