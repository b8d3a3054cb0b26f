#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/actions/animation.h"
#include "engine/assets/sprite_frame.h"
#include "engine/scene/menu.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_batch_node.h"

using FrameList = std::vector<engine::RefPtr<engine::SpriteFrame>>;

// The scene kit: sheets as batch nodes, sprites laid out by property lists, frame lists and their
// looping animations, buttons, relative positions and shuffling. It holds no state.
class PersonalApi {
public:
    // A batch node of "<stem>.png" added to `layer` (at z), with "<stem>.plist" loaded into the frame cache.
    static engine::SpriteBatchNode* addBatchNode(const char* stem, engine::Node* layer, int z = 0);
    // Loads only "<stem>.plist" into the frame cache.
    static void addPlist(const char* stem);

    // Builds the sprites of `group` of the layout file into `parent`; returns the record count.
    // Untagged sprites (tag 0) are stretched to 1.25 in x.
    static int creatSpriteByPlist(const char* file, const char* group, engine::Node* parent);
    // The same with the x scale given to untagged sprites (the home panel keeps them at 1).
    static int creatSpriteByPlist(const char* file, const char* group, engine::Node* parent,
                                  float untaggedScaleX);

    // The frame name of number i: the stem, i padded with zeros to `width` digits, ".png".
    static std::string frameName(const char* stem, int i, int width);
    // Frames 1..count of the stem, in order, from the frame cache.
    static FrameList getArrayOfFrames(int count, const char* stem, int width);
    // 2*count-2 frames for a rise-and-fall loop: 1..count, then count-1 for every later step.
    static FrameList getbreatheArrayFrames(int count, const char* stem, int width);

    // The frames played once, `delay` seconds each; the sprite stays on the last one.
    static engine::Animate* animate(const FrameList& frames, float delay);
    // Runs on `node`, for ever: the frames with `delay` each, then a wait of `pause`.
    static void buildAction(int count, const char* stem, int width, float delay, float pause,
                            engine::Node* node);
    // Like buildAction with frame 1 moved to the end (every cycle ends on frame 1); `times` cycles,
    // for ever when 0.
    static void buildActionStayFirst(int count, const char* stem, int width, float delay, float pause,
                                     engine::Node* node, int times);

    // A button from two frames; the item and its menu both get `tag`; the menu goes to `parent` at
    // z 100. Tag 9 pulses for ever between scale 1.1 and 1.0.
    static engine::Menu* mainButton(const char* normalFrame, const char* pressedFrame,
                                    engine::MenuItem::Callback callback, engine::Point position, int tag,
                                    engine::Node* parent);
    // The round back button ("public/UnitBtnBegin.png", pressed "public/UnitBtnEnd.png") at (64, 719)
    // in `parent`, z 100.
    static engine::Menu* unitBackButton(engine::Node* parent, engine::MenuItem::Callback callback);
    // A back button from one image (pressed: the same at scale 1.05), at (49, 733), z 100.
    static engine::Menu* backButton(const char* image, engine::Node* target,
                                    engine::MenuItem::Callback callback);

    // b's position relative to a's lower-left corner (a centred, a's unscaled size).
    static engine::Point getRelativePosition(const engine::Node* a, const engine::Node* b);
    // Moves b to a's position plus b's, then answers getRelativePosition(a, b).
    static engine::Point getRelativePositionByRelativePosition(const engine::Node* a, engine::Node* b);

    // A new list with the elements in random order; the source is emptied.
    template <class T>
    static std::vector<T> randomArrayIndex(std::vector<T>& source) {
        std::vector<T> result;
        result.reserve(source.size());
        while (!source.empty()) {
            auto k = static_cast<long>(source.size());
            auto r = static_cast<std::size_t>(lrand48() % k);
            result.push_back(std::move(source[r]));
            source.erase(source.begin() + static_cast<std::ptrdiff_t>(r));
        }
        return result;
    }
};
