#pragma once

#include <string>

#include "engine/assets/sprite_frame.h"
#include "engine/assets/texture.h"
#include "engine/scene/node.h"

namespace engine {

// A picture: a whole texture or one frame of a sheet. Its content size is the image's pixel size,
// or the frame's untrimmed size. A missing file or frame gives an empty, invisible sprite.
class Sprite : public Node {
public:
    static Sprite* createWithFile(const std::string& file);
    static Sprite* createWithFrameName(const std::string& frameName);
    static Sprite* createWithFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);

    Sprite();

    // Shows another frame; the content size becomes the frame's untrimmed size.
    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* displayFrame() const { return frame_.get(); }
    // Shows a whole texture; the source becomes the texture's file.
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }
    // Where the picture came from (a file or frame name), for dumps and logs.
    const std::string& sourceName() const { return sourceName_; }

    // Mirrors the sprite's own picture only: children and their positions are not mirrored.
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }

private:
    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    std::string sourceName_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
