#include "engine/scene/sprite.h"

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"

namespace engine {
namespace {

// The file a texture was read from, as a sprite made from that file names it: relative to the
// resources root when it lies there, else the whole path (a picture in the writable folder).
std::string fileOf(const Texture& texture) {
    const std::string& root = FileUtils::shared().resourceRoot();
    const std::string& path = texture.path();
    if (!root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0)
        return path.substr(root.size());
    return path;
}

}  // namespace

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite* Sprite::createWithFile(const std::string& file) {
    Sprite* sprite = make<Sprite>();
    if (Texture* texture = TextureCache::shared().addImage(file))
        sprite->setTexture(texture);
    else
        sprite->setVisible(false);
    sprite->sourceName_ = file;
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
    if (texture)
        sprite->setTexture(texture);
    else
        sprite->setVisible(false);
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
    frame_.reset();
    sourceName_ = texture ? fileOf(*texture) : std::string();
    if (texture) setContentSize(texture->contentSize());
}

}  // namespace engine
