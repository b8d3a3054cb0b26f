/*
 * Builds a menu of two breathing pictures and turns a tap on one into a switch to the follow-read
 * scene. The constructor adds the pictures and the back button under tags, and the touch code
 * finds them again by those tags, so no node pointers are stored. A tap runs from touchBegan to
 * choose, which passes on true for the lion and false for the cat.
 */
#include "words/SKFollowReadMenu.h"

#include "engine/actions/actions.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "home/VTMainScene.h"
#include "shell/PersonalApi.h"
#include "words/SKFollowRead.h"

using namespace engine;

namespace {

// These must stay distinct among the layer's children, since getChildByTag is the only way back to
// these nodes.
constexpr int kLionTag = 10;
constexpr int kCatTag = 20;
constexpr int kBackTag = 9898;

Sprite* picture(const char* file, Point at) {
    Sprite* sprite = Sprite::createWithFile(file);
    sprite->setPosition(at);
    return sprite;
}

}  // namespace

Scene* SKFollowReadMenu::scene() {
    return Scene::withLayer<SKFollowReadMenu>();
}

SKFollowReadMenu* SKFollowReadMenu::create() {
    return make<SKFollowReadMenu>();
}

// The lion and the cat breathe gently, waiting to be chosen, and the title calls the child.
SKFollowReadMenu::SKFollowReadMenu() {
    Sprite* background = picture("t14menubg.jpg", {640, 384});
    background->setScaleX(1.25f);
    addChild(background, 0);
    addChild(picture("t10menulion.png", {387, 191}), 1, kLionTag);
    addChild(picture("t10menucat.png", {1041, 131}), 1, kCatTag);
    addChild(picture("t14menuword.png", {640, 538}), 2);
    PersonalApi::unitBackButton(this, MenuItem::bind(this, &SKFollowReadMenu::backCall))->setTag(kBackTag);

    // The scale targets are absolute, so each one-second cycle ends at exactly 1.0 and the size
    // never drifts.
    for (int tag : {kLionTag, kCatTag}) {
        getChildByTag(tag)->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, 1.05f), ScaleTo::create(0.5f, 1.0f))));
    }
    setTouchEnabled(true);
    AudioPlayer::shared().playEffect("titlefollowme.mp3");
}

SKFollowReadMenu::~SKFollowReadMenu() {
    TextureCache::shared().removeUnusedTextures();
}

void SKFollowReadMenu::onEnter() {
    Layer::onEnter();
    setKeypadEnabled(true);
}

void SKFollowReadMenu::onExit() {
    Director::shared().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

// The child picks a companion; no touch is claimed.
bool SKFollowReadMenu::touchBegan(Touch* touch) {
    // The pictures are direct children, so their bounding boxes are in this layer's coordinates
    // and the touch must be converted to match.
    Point p = convertToNodeSpace(touch->location());
    if (getChildByTag(kLionTag)->boundingBox().containsPoint(p)) choose(true);
    if (getChildByTag(kCatTag)->boundingBox().containsPoint(p)) choose(false);
    return false;
}

// Nothing else answers until the follow-read scene has replaced the menu.
void SKFollowReadMenu::choose(bool lion) {
    // The back button is switched off separately from this layer; the cast yields null, and the
    // step is skipped, if the tagged node is missing or no Layer.
    if (auto* back = dynamic_cast<Layer*>(getChildByTag(kBackTag))) back->setTouchEnabled(false);
    setTouchEnabled(false);
    Director::shared().replaceScene(SKFollowRead::scene(lion));
}

// The item is ignored, which lets keyBackClicked pass null.
void SKFollowReadMenu::backCall(MenuItem*) {
    Director::shared().replaceScene(VTMainScene::scene());
}
