#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/sprite_frame.h"
#include "engine/base/ref.h"

namespace engine {

// Sprite frames by name, loaded from sprite-sheet frame lists: an XML property list with "frames"
// (frame name -> its entry) and "metadata" with "format" (0 to 3; 2 when absent) and the texture's
// file, "realTextureFileName" or else "textureFileName", resolved relative to the list's own folder.
// Each format keeps a frame's rectangle in the texture, its rotation (stored turned 90° clockwise),
// its trimmed picture's offset and its untrimmed size under its own keys:
//   0: "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight";
//   1: "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "sourceSize" "{w,h}";
//   2: as 1, plus "rotated" ("sourceColorRect" gives the offset when "offset" is absent);
//   3: "textureRect", "spriteSize", "spriteOffset", "spriteSourceSize", "textureRotated", and
//      "aliases", more names for the same frame. A polygon mesh ("vertices", "triangles") is
//      ignored, the frame drawn as its rectangle, with one log line for the list.
// Where two lists share a frame name, the one loaded last wins.
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Loads every frame of a list and its texture through the texture cache. A list already loaded
    // is not loaded again. A missing or malformed list, or a missing texture, logs one line and adds
    // nothing. True when the list's frames are in the cache.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Removes, by name, the frames that a loaded list brought and forgets the list, so that it can
    // be loaded again.
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of that name; null, after one log line and a "frame" missing-asset report, when absent.
    SpriteFrame* spriteFrameByName(const std::string& name) const;

    // Forgets every frame and list (tests start from an empty cache).
    void reset();

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Resolved path of each loaded list -> the frame names it brought.
    std::map<std::string, std::vector<std::string>> loadedLists_;
};

}  // namespace engine
