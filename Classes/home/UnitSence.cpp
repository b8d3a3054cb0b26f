#include "home/UnitSence.h"

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "home/GoalSence.h"
#include "host/JNItools.h"
#include "host/VTUmeng.h"
#include "plugins/ads/PublicADS.h"
#include "shell/PersonalApi.h"
#include "shell/SKLoading.h"

using namespace engine;

namespace {

constexpr const char* kPageView = "unit";
constexpr const char* kSheetFrames = "PGUnitImage.plist";
constexpr int kHotspotTag = 2;
constexpr int kBigBiscuitTag = 9;  // the tag that makes a main button pulse
constexpr float kBannerDelay = 1.0f;
constexpr float kPressedScale = 1.1f;

// The effects the page may play, loaded while it is built and unloaded when it leaves.
constexpr const char* kEffects[] = {"basebackaudio.mp3", "pubclick.mp3", "pubBtnClickAudio.mp3",
                                    "unittitle.wav"};

// The four biscuits along the bottom, left to right.
struct Biscuit {
    const char* frame;
    Point at;
    void (UnitSence::*action)(MenuItem*);
};
constexpr Biscuit kBiscuits[] = {
    {"biscuit1.png", {187, 156}, &UnitSence::game1},
    {"biscuit2.png", {390, 156}, &UnitSence::game2},
    {"biscuit3.png", {610, 156}, &UnitSence::game3},
    {"biscuit4.png", {822, 156}, &UnitSence::game4},
};

// A one-item menu whose pressed picture is the same frame a little larger.
void addBiscuit(UnitSence* page, const Biscuit& biscuit) {
    Sprite* pressed = Sprite::createWithFrameName(biscuit.frame);
    pressed->setScale(kPressedScale);
    MenuItem* item = MenuItem::createWithSprites(Sprite::createWithFrameName(biscuit.frame), pressed,
                                                 MenuItem::bind(page, biscuit.action));
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(biscuit.at);
    page->addChild(menu, 100);
}

// A click, then the loader for the activity (while this build lacks its scene, the page stays).
void openActivity(SCENE_VALUE value) {
    AudioPlayer::shared().playEffect("pubBtnClickAudio.mp3");
    SKLoading::replaceRunningScene(value);
}

}  // namespace

Scene* UnitSence::scene() {
    return Scene::withLayer<UnitSence>();
}

// The page as it is built: the unit's picture with its sprites, the big biscuit pulsing above
// the four biscuits.
UnitSence::UnitSence() {
    VTUmeng::beginLogPageView(kPageView);
    pageViewOpen_ = true;

    pictureLayer_ = make<Layer>();
    addChild(pictureLayer_, 1);
    PersonalApi::addBatchNode("PGUnitImage", this, 0);
    Sprite* background = Sprite::createWithFile("unitpage_bj.png");
    Size window = Director::shared().winSize();
    background->setPosition(window.width / 2, window.height / 2);
    pictureLayer_->addChild(background, -1);
    PersonalApi::creatSpriteByPlist("SCUniteSprite1.plist", "Unite", pictureLayer_);

    PersonalApi::mainButton("biscuitBigbutton.png", "biscuitBigbutton.png",
                            MenuItem::bind(this, &UnitSence::enterSence), {529, 422}, kBigBiscuitTag, this);
    for (const Biscuit& biscuit : kBiscuits) addBiscuit(this, biscuit);

    setTouchEnabled(true);
    for (const char* effect : kEffects) AudioPlayer::shared().preloadEffect(effect);
}

UnitSence::~UnitSence() {
    endPageView();
    SpriteFrameCache::shared().removeSpriteFramesFromFile(kSheetFrames);
    TextureCache::shared().removeUnusedTextures();
}

// Coming on screen: the unit's name is spoken; a second later the banner may slide up.
void UnitSence::onEnter() {
    Layer::onEnter();
    playPark();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    runAction(Sequence::create(DelayTime::create(kBannerDelay), CallFunc::create(this, &UnitSence::showads)));
}

// The page view begun as the page was built ends once: when the page leaves the stage, or, for a
// page that never came on (its loader replaced before the fade), when it goes.
void UnitSence::endPageView() {
    if (!pageViewOpen_) return;
    pageViewOpen_ = false;
    VTUmeng::endLogPageView(kPageView);
}

// Leaving: the page view ends and everything on the page goes, the banner's wait included, so a
// page left within its first second never asks for the banner.
void UnitSence::onExit() {
    endPageView();
    for (const char* effect : kEffects) AudioPlayer::shared().unloadEffect(effect);
    Director::shared().touchDispatcher().removeDelegate(this);
    stopAllActions();
    removeAllChildren();
    pictureLayer_ = nullptr;
    Layer::onExit();
}

// A finger on the visible goal hotspot: a click, the hotspot swells, the goal page opens. The touch
// is never claimed, so the biscuits and the banner see it as usual.
bool UnitSence::touchBegan(Touch* touch) {
    if (!pictureLayer_) return false;
    Node* hotspot = pictureLayer_->getChildByTag(kHotspotTag);
    Point p = convertToNodeSpace(touch->location());
    if (hotspot && hotspot->isVisible() && hotspot->boundingBox().containsPoint(p))
        hotspot->runAction(Sequence::create(CallFunc::create(this, &UnitSence::playClick),
                                            ScaleTo::create(0.1f, 1.1f),
                                            CallFunc::create(this, &UnitSence::goal)));
    return false;
}

void UnitSence::keyBackClicked() {
    JNItools::callJavaPaseKeyBack();
}

void UnitSence::enterSence(MenuItem*) {
    openActivity(SCENE_TAKEPHOTO);
}

void UnitSence::game1(MenuItem*) {
    openActivity(SCENE_FLASHCARD);
}

void UnitSence::game2(MenuItem*) {
    openActivity(SCENE_FOLLOWREAD_MENU);
}

void UnitSence::game3(MenuItem*) {
    openActivity(SCENE_PRACTICE);
}

void UnitSence::game4(MenuItem*) {
    openActivity(SCENE_TEST);
    log("-----TestGame------");
}

void UnitSence::goal() {
    Director::shared().replaceScene(GoalSence::scene());
}

void UnitSence::playClick() {
    AudioPlayer::shared().playEffect("pubclick.mp3");
}

void UnitSence::playPark() {
    AudioPlayer::shared().playEffect("unittitle.wav");
}

void UnitSence::showads() {
    PublicADS::sharedPublicADS()->setADsShow(this);
}
