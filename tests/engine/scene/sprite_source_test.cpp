// What a sprite names as its source in node dumps: the file or frame it shows, however it came by it.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/texture_cache.h"
#include "engine/core/headless_stage.h"
#include "engine/scene/sprite.h"

namespace {

using engine::Sprite;
using engine::Texture;

TEST(SpriteSource, NamesTheFileOfTheTextureItShows) {
    engine::HeadlessStage::Options options;
    // The literal joins the macro's directory at compile time. The root must be in the options
    // before the stage is built, since the relative image paths below are looked up under it.
    options.resourceRoot = MERRIVALE_SOURCE_DIR "/tests/fixtures";
    engine::HeadlessStage stage(options);
    Texture* packaged = engine::TextureCache::shared().addImage("images/solid-rgb.jpg");
    ASSERT_NE(packaged, nullptr);
    // This texture is built by hand and never goes through the cache, so the path given here is
    // the one place its name can come from.
    auto outside = engine::RefPtr<Texture>::adopt(new Texture("/elsewhere/picture.png", 1, 1, {1, 2, 3, 4}));

    EXPECT_EQ(Sprite::createWithTexture(packaged)->sourceName(), "images/solid-rgb.jpg")
        << "as a sprite made from the file names it";
    EXPECT_EQ(Sprite::createWithFile("images/solid-grey.jpg")->sourceName(), "images/solid-grey.jpg");

    struct Case {
        Texture* texture;
        const char* source;
    };
    const Case cases[] = {
        {packaged, "images/solid-rgb.jpg"}, {outside.get(), "/elsewhere/picture.png"}, {nullptr, ""}};
    // Every pass starts from a grey sprite, so a setTexture that kept the old name would fail each
    // case, the null texture's empty name included.
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithFile("images/solid-grey.jpg");
        sprite->setTexture(c.texture);
        EXPECT_EQ(sprite->sourceName(), c.source);
    }
}

}  // namespace
