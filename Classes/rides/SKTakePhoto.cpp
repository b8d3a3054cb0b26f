/*
 * Turns a touch on one of two animated figures into a stored choice of child. A hit writes the
 * global player_sex first and only then asks the loader for the ticket booth, because later scenes
 * such as SKTrojan read that value while they are being built. The back button and the back key
 * share one way out, to a new home scene, which leaves the choice unchanged.
 */
#include "rides/SKTakePhoto.h"

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "home/VTMainScene.h"
#include "rides/RideKit.h"
#include "shell/PersonalApi.h"
#include "shell/SKLoading.h"

using namespace engine;

// Outlives this scene. It starts as 0, the girl's value, so a reader can't tell "nothing chosen
// yet" from "girl".
std::int32_t player_sex = 0;

namespace {

constexpr const char* kSheet = "TakePhoto";
constexpr const char* kSheetFrames = "TakePhoto.plist";
constexpr int kGirlTag = 1;
// Tags are not the stored values: a touch on tag 2 stores 1, one on tag 1 stores 0.
constexpr int kBoyTag = 2;
constexpr float kFigureScale = 0.85f;
constexpr float kFrameDelay = 0.18f;

struct Figure {
    const char* stem;
    Point position;
    int tag;
};
// Built in this order: the boy first, then the girl.
constexpr Figure kFigures[] = {
    {"s81boy", {715, 388}, kBoyTag},
    {"s81gril", {241, 385}, kGirlTag},
};

}  // namespace

Scene* SKTakePhoto::scene() {
    return Scene::withLayer<SKTakePhoto>();
}

// The choice as it is built: the fairground, the two children waving side by side, the back button.
SKTakePhoto::SKTakePhoto() {
    Sprite* background = Sprite::createWithFile("s81bg.jpg");
    background->setPosition(640, 384);
    background->setScaleX(1.25f);
    addChild(background, 0);

    batchNode_ = PersonalApi::addBatchNode(kSheet, this);
    for (const Figure& figure : kFigures) {
        Sprite* sprite = Sprite::createWithFrameName(PersonalApi::frameName(figure.stem, 1, 1));
        sprite->setPosition(figure.position);
        // Six frames at 0.18 s each make one wave last 1.08 s.
        PersonalApi::buildAction(6, figure.stem, 1, kFrameDelay, 0, sprite);
        sprite->setScale(kFigureScale);
        batchNode_->addChild(sprite, 1, figure.tag);
    }

    PersonalApi::unitBackButton(this, MenuItem::bind(this, &SKTakePhoto::callback));
    setTouchEnabled(true);
}

SKTakePhoto::~SKTakePhoto() {
    // Frames go before textures, since a cached frame can keep its sheet's texture in use.
    SpriteFrameCache::shared().removeSpriteFramesFromFile(kSheetFrames);
    TextureCache::shared().removeUnusedTextures();
}

void SKTakePhoto::onEnter() {
    Layer::onEnter();
    setKeypadEnabled(true);
}

void SKTakePhoto::onExit() {
    Director::shared().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

// A finger comes down: on the girl or the boy it chooses; anywhere else nothing happens.
bool SKTakePhoto::touchBegan(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    Node* girl = batchNode_->getChildByTag(kGirlTag);
    if (girl && girl->boundingBox().containsPoint(p)) chooseSex(0);
    Node* boy = batchNode_->getChildByTag(kBoyTag);
    if (boy && boy->boundingBox().containsPoint(p)) chooseSex(1);
    return true;
}

void SKTakePhoto::chooseSex(int sex) {
    player_sex = sex;
    photoPress();
}

void SKTakePhoto::photoPress() {
    dealDone();
    setTouchEnabled(false);
}

void SKTakePhoto::dealDone() {
    SKLoading::replaceRunningScene(SCENE_BUYTICKET);
}

// The item is ignored, which lets keyBackClicked pass nullptr.
void SKTakePhoto::callback(MenuItem*) {
    Director::shared().replaceScene(VTMainScene::scene());
}
