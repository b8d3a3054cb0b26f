/*
 * Builds sprites from a picture file, a frame or a texture, anchored at their centre. When the
 * picture is missing, the factories return a hidden sprite instead of null. Content size follows
 * the picture through setDisplayFrame and setTexture.
 */
#include "engine/scene/sprite.h"

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::createWithFile(const std::string& file) {
    Sprite* sprite = make<Sprite>();
    sprite->sourceName_ = file;
    if (Texture* texture = TextureCache::shared().addImage(file))
        sprite->setTexture(texture);
    else
        sprite->setVisible(false);
    return sprite;
}

Sprite* Sprite::createWithFrameName(const std::string& frameName) {
    Sprite* sprite = createWithFrame(SpriteFrameCache::shared().spriteFrameByName(frameName));
    // Set afterwards, so the requested name replaces the frame's own and is recorded even when no
    // frame was found.
    sprite->sourceName_ = frameName;
    return sprite;
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    Sprite* sprite = make<Sprite>();
    if (frame)
        sprite->setDisplayFrame(frame);
    else
        sprite->setVisible(false);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = make<Sprite>();
    if (texture) {
        sprite->setTexture(texture);
        sprite->sourceName_ = texture->path();
    } else {
        sprite->setVisible(false);
    }
    return sprite;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    texture_ = frame->texture();
    sourceName_ = frame->name();
    setContentSize(frame->originalSize());
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    // A whole texture replaces any frame, which would otherwise still describe the old picture. A
    // null texture leaves the content size unchanged.
    frame_.reset();
    if (texture) setContentSize(texture->contentSize());
}

}  // namespace engine
