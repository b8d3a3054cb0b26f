#pragma once

#include <string>

#include "engine/assets/texture.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

// A rectangle of a texture, as a sprite sheet's frame list describes it: `rect` in texture pixels
// (width and height as drawn, before the sheet's 90° rotation when `rotated`), the trimmed
// picture's `offset` from the centre of the untrimmed picture, and `originalSize`, the untrimmed
// size that a sprite showing the frame takes as its content size.
class SpriteFrame : public Ref {
public:
    SpriteFrame(Texture* texture, Rect rect, bool rotated, Point offset, Size originalSize,
                std::string name = {});

    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool rotated() const { return rotated_; }
    Point offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    const std::string& name() const { return name_; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_;
    Point offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
