/*
 * Builds the common parts of a scene from sheets, layout lists and numbered frames. A sheet's
 * property list has to be in the shared frame cache before sprites or animations ask for its
 * frames by name, so addBatchNode or addPlist comes first. For animations, frameName makes the
 * names, the two list builders look them up, animate turns a list into an action, and the
 * buildAction pair adds the pause and the repeats. The button helpers put a one-item menu on a
 * node and return it.
 */
#include "shell/PersonalApi.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/assets/missing_asset.h"
#include "engine/assets/plist.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {
// File names are built in 64-byte buffers.
std::string withExtension(const char* stem, const char* extension) {
    // Room for 63 characters and the terminator; snprintf cuts a longer name at its end, so the
    // extension goes first.
    char name[64];
    std::snprintf(name, sizeof name, "%s%s", stem, extension);
    return name;
}
}  // namespace

SpriteBatchNode* PersonalApi::addBatchNode(const char* stem, Node* layer, int z) {
    SpriteBatchNode* batch = SpriteBatchNode::create(withExtension(stem, ".png"), 29);
    layer->addChild(batch, z);
    addPlist(stem);
    return batch;
}

void PersonalApi::addPlist(const char* stem) {
    SpriteFrameCache::shared().addSpriteFramesWithFile(withExtension(stem, ".plist"));
}

int PersonalApi::creatSpriteByPlist(const char* file, const char* group, Node* parent) {
    return creatSpriteByPlist(file, group, parent, 1.25f);
}

int PersonalApi::creatSpriteByPlist(const char* file, const char* group, Node* parent, float untaggedScaleX) {
    PlistValue root = readPlistFile(file);
    if (!root.contains(group)) reportMissingAsset("group", std::string(file) + ":" + group);
    const PlistValue& records = root[group];
    // A group that is no list, or an empty one, adds nothing and counts as 0.
    if (!records.isArray() || records.size() == 0) return 0;
    for (const PlistValue& record : records.items()) {
        Sprite* sprite = Sprite::createWithFrameName(record["name"].text());
        sprite->setFlipX(record["flipx"].boolValue());
        sprite->setFlipY(record["flipy"].boolValue());
        sprite->setPosition(static_cast<float>(record["x"].intValue()),
                            static_cast<float>(record["y"].intValue()));
        // A hidden record still becomes a child and still counts in the result, so a scene can
        // show it later.
        if (record["hidden"].boolValue()) sprite->setVisible(false);
        int tag = record["tag"].intValue();
        int z = record["z"].intValue();
        if (tag != 0) {
            parent->addChild(sprite, z, tag);
        } else {
            parent->addChild(sprite, z);
            sprite->setScaleX(untaggedScaleX);
        }
    }
    return static_cast<int>(records.size());
}

std::string PersonalApi::frameName(const char* stem, int i, int width) {
    // Counts the digits of i: for 12, rest is 1 and then 0, which gives 2. With width 4 two zeros
    // are added, so stem "run" gives "run0012.png"; with width 1 nothing is added and the number
    // stays whole.
    int digits = 1;
    for (int rest = i / 10; rest != 0; rest /= 10) ++digits;
    std::string padded = stem;
    if (width > digits) padded.append(static_cast<size_t>(width - digits), '0');
    char name[64];
    std::snprintf(name, sizeof name, "%s%d.png", padded.c_str(), i);
    return name;
}

FrameList PersonalApi::getArrayOfFrames(int count, const char* stem, int width) {
    FrameList frames;
    // A name the cache does not know is skipped, so the list can be shorter than `count` and its
    // animation shorter too.
    for (int i = 1; i <= count; ++i)
        if (SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName(stem, i, width)))
            frames.emplace_back(frame);
    return frames;
}

FrameList PersonalApi::getbreatheArrayFrames(int count, const char* stem, int width) {
    FrameList frames;
    // Count 3 gives 1, 2, 3, 2; count 4 gives 1, 2, 3, 4, 3, 3. Count 1 gives no steps and an
    // empty list.
    for (int step = 1; step <= 2 * count - 2; ++step) {
        int i = step <= count ? step : count - 1;
        if (SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName(stem, i, width)))
            frames.emplace_back(frame);
    }
    return frames;
}

Animate* PersonalApi::animate(const FrameList& frames, float delay) {
    // These pointers only borrow; `frames` holds the references while the animation is made.
    std::vector<SpriteFrame*> raw;
    raw.reserve(frames.size());
    for (auto& f : frames) raw.push_back(f.get());
    return Animate::create(Animation::create(raw, delay));
}

void PersonalApi::buildAction(int count, const char* stem, int width, float delay, float pause, Node* node) {
    FrameList frames = getArrayOfFrames(count, stem, width);
    // The pause shows the last frame. Four frames at 0.1 s with a pause of 2 s make a round of 2.4
    // s.
    node->runAction(
        RepeatForever::create(Sequence::create(animate(frames, delay), DelayTime::create(pause))));
}

void PersonalApi::buildActionStayFirst(int count, const char* stem, int width, float delay, float pause,
                                       Node* node, int times) {
    FrameList frames = getArrayOfFrames(count, stem, width);
    // Turns 1, 2, 3, 4 into 2, 3, 4, 1, so the pause rests on frame 1. The check is needed because
    // begin() + 1 would pass the end of an empty list.
    if (!frames.empty()) std::rotate(frames.begin(), frames.begin() + 1, frames.end());
    FiniteTimeAction* cycle = Sequence::create(animate(frames, delay), DelayTime::create(pause));
    if (times == 0)
        node->runAction(RepeatForever::create(cycle));
    else
        node->runAction(Repeat::create(cycle, times));
}

Menu* PersonalApi::mainButton(const char* normalFrame, const char* pressedFrame, MenuItem::Callback callback,
                              Point position, int tag, Node* parent) {
    MenuItem* item = MenuItem::createWithFrames(normalFrame, pressedFrame, std::move(callback));
    item->setTag(tag);
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(position);
    parent->addChild(menu, 100, tag);
    // The item pulses, not its menu: 0.8 s up and 0.8 s back, 1.6 s a round.
    if (tag == 9)
        item->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.8f, 1.1f), ScaleTo::create(0.8f, 1.0f))));
    return menu;
}

Menu* PersonalApi::unitBackButton(Node* parent, MenuItem::Callback callback) {
    MenuItem* item =
        MenuItem::createWithImages("public/UnitBtnBegin.png", "public/UnitBtnEnd.png", std::move(callback));
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(64, 719);
    parent->addChild(menu, 100);
    return menu;
}

Menu* PersonalApi::backButton(const char* image, Node* target, MenuItem::Callback callback) {
    // The pressed look needs its own sprite, since the scale belongs to the sprite and not to the
    // image.
    Sprite* pressed = Sprite::createWithFile(image);
    pressed->setScale(1.05f);
    MenuItem* item = MenuItem::createWithSprites(Sprite::createWithFile(image), pressed, std::move(callback));
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(49, 733);
    target->addChild(menu, 100);
    return menu;
}

Point PersonalApi::getRelativePosition(const Node* a, const Node* b) {
    Point pa = a->position();
    Size size = a->contentSize();
    Point pb = b->position();
    // With a at (100, 100), 40 by 20, the corner is (80, 90), so b at (110, 95) gives (30, 5).
    // Both positions must be in the same parent's coordinates.
    return {pb.x - (pa.x - size.width / 2), pb.y - (pa.y - size.height / 2)};
}

Point PersonalApi::getRelativePositionByRelativePosition(const Node* a, Node* b) {
    // This changes b for good: an offset of (10, -5) from a at (100, 100) becomes the position
    // (110, 95). A second call would add a's position again.
    b->setPosition(a->position() + b->position());
    return getRelativePosition(a, b);
}
