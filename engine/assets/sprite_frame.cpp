/*
 * Stores a frame's values exactly as passed, unchecked; the class has no setters, so they are
 * settled here.
 */
#include "engine/assets/sprite_frame.h"

#include <utility>

namespace engine {

SpriteFrame::SpriteFrame(Texture* texture, Rect rect, bool rotated, Point offset, Size originalSize,
                         std::string name)
    : texture_(texture),
      rect_(rect),
      rotated_(rotated),
      offset_(offset),
      originalSize_(originalSize),
      name_(std::move(name)) {}

}  // namespace engine
