/*
 * Takes a scene number through a table to a builder and a list of images, and shows a waiting
 * screen until the new scene can fade in. onEnter builds the target and queues its files, loadStep
 * requests one file a tick, and loadingCallBack counts the answers and starts the fade at the last
 * one. The target is held in target_ from onEnter until the fade takes it over. The label runs on
 * a timer of its own and does not show real progress.
 */
#include "shell/SKLoading.h"

#include <initializer_list>

#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/transition.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "home/MainSence.h"
#include "home/UnitSence.h"
#include "rides/SCBalloon.h"
#include "rides/SCBuyTicket.h"
#include "rides/SCSeesaw.h"
#include "rides/SCStore.h"
#include "rides/SKBumperCar.h"
#include "rides/SKTakePhoto.h"
#include "rides/SKTrojan.h"
#include "words/SCFlashCard.h"
#include "words/SCTest.h"
#include "words/SKFollowReadMenu.h"
#include "words/SKPractice.h"

using namespace engine;

namespace {

constexpr int kLabelTag = 5;

// What the loader makes for each value: the scene (none where this build has no such scene) and
// the big images it preloads, in request order.
struct Target {
    SCENE_VALUE value;
    // Null marks an entry with images but no scene: canBuild refuses it, and a loader made for it
    // anyway loads the files and then stays.
    Scene* (*build)();
    // Needs at least one name for an entry with a scene, because the fade starts only from an
    // image's callback.
    std::initializer_list<const char*> files;
};

const Target kTargets[] = {
    {SCENE_PRACTICE, SKPractice::scene, {"Practice.png"}},
    {SCENE_TROJAN, SKTrojan::scene, {"s84Bj.jpg", "Trojan.png", "Trojan_icon.png"}},
    {SCENE_BUMPERCAR, SKBumperCar::scene, {"s87bg.jpg", "Bumpercar.png", "Bumpercar_boy_nf.png"}},
    {SCENE_SEESAW,
     SCSeesaw::scene,
     {"s83background.jpg", "seesawBrand.png", "seesawimage1.png", "senceImage.png"}},
    {SCENE_TEST, SCTest::scene, {"testGame2.png", "testGame1.png", "s89bg1.jpg", "s89bg2.jpg", "s89bg3.jpg"}},
    {SCENE_STORE, SCStore::scene, {"S85Bj.jpg", "storeImage.png", "storeBrandImage.png"}},
    {SCENE_FOLLOWREAD_MENU, SKFollowReadMenu::scene, {"t14menubg.jpg", "t10menulion.png", "t10menucat.png"}},
    {SCENE_TAKEPHOTO, SKTakePhoto::scene, {"s81bg.jpg", "TakePhoto.png"}},
    {SCENE_BALLOON, SCBalloon::scene, {"balloon.png", "child.png", "s86Bj.jpg"}},
    {SCENE_BUYTICKET, SCBuyTicket::scene, {"BuyTicketImage1.png", "BuyTicketImage2.png", "s82bglittle.jpg"}},
    {SCENE_MAIN, MainSence::scene, {"s82bg.jpg", "mainSenceImage.png", "mainBrand.png"}},
    {SCENE_FLASHCARD, SCFlashCard::scene, {"Flashcard_Bj.jpg", "Flashcard_CBj.jpg", "PGFlashCard.png"}},
    {SCENE_UNIT, UnitSence::scene, {"PGUnitImage.png", "unitpage_bj.png"}},
    {SCENE_BOY_GIRL_BG, nullptr, {"t9boy_bg1.png", "t9boy_bg3.png", "t9gril_bg1.png", "t9gril_bg3.png"}},
    {SCENE_REWARD, nullptr, {"reward.pvr.ccz"}},
};

const Target* targetFor(SCENE_VALUE value) {
    for (const Target& target : kTargets)
        if (target.value == value) return &target;
    return nullptr;
}

void logUnavailable(SCENE_VALUE value) {
    log("SKLoading: scene %d is not available in this build", static_cast<int>(value));
}

}  // namespace

bool SKLoading::canBuild(SCENE_VALUE value) {
    const Target* target = targetFor(value);
    // False both for a value without a table entry and for an entry without a builder.
    return target && target->build;
}

bool SKLoading::replaceRunningScene(SCENE_VALUE value) {
    // Checked before the loader is made, since a loader without a target would never leave the
    // screen.
    if (!canBuild(value)) {
        logUnavailable(value);
        return false;
    }
    Director::shared().replaceScene(scene(value));
    return true;
}

Scene* SKLoading::scene(SCENE_VALUE value) {
    return Scene::withLayer<SKLoading>(value);
}

SKLoading::SKLoading(SCENE_VALUE value) : value_(value) {
    Sprite* background = Sprite::createWithFile("s81bg.jpg");
    background->setPosition(640, 384);
    background->setScaleX(1.25f);
    addChild(background, 0);

    Label* label = Label::create("loading", "Helvetica-Bold", 30);
    label->setColor({255, 204, 0});
    label->setPosition(1112, 39);
    addChild(label, 1, kLabelTag);

    schedule(&SKLoading::changloading, 0.1f);
    fileList_.reserve(20);
}

SKLoading::~SKLoading() = default;

void SKLoading::onEnter() {
    loadedCount_ = 0;
    const Target* target = targetFor(value_);
    // The build runs in this one call, before the first image is requested, so the screen stands
    // still meanwhile.
    if (target && target->build) target_ = target->build();  // the whole scene is built now
    if (!target_) logUnavailable(value_);
    if (target) fileList_.insert(fileList_.end(), target->files.begin(), target->files.end());
    fileCount_ = fileList_.size();
    nextIndex_ = 0;
    schedule(&SKLoading::loadStep, 0.1f);
    Layer::onEnter();
}

void SKLoading::loadStep(float) {
    // The tick after the last request stops the timer: three files take three ticks, and the
    // fourth unschedules. Answers may still be on their way then.
    if (nextIndex_ == fileCount_) {
        unschedule(&SKLoading::loadStep);
        return;
    }
    // The callback holds a reference, so the loader stays alive until the image is reported, even
    // if it has left the stage.
    RefPtr<SKLoading> self(this);
    TextureCache::shared().addImageAsync(fileList_[nextIndex_++],
                                         [self](Texture* t) { self->loadingCallBack(t); });
}

void SKLoading::loadingCallBack(Texture*) {
    ++loadedCount_;
    // The texture is not looked at; each callback counts as one. With three files the first two
    // calls end here and the third goes on.
    if (loadedCount_ != fileCount_ || !target_) return;
    Director::shared().replaceScene(make<TransitionFade>(0.5f, target_.get()));
    // Reset only after the transition has been given the scene; from then on the loader holds no
    // reference and cannot start a second fade.
    target_.reset();
}

void SKLoading::changloading(float) {
    static const char* const kTexts[] = {nullptr, "Loading", "Loading .", "Loading . .", "Loading . . ."};
    auto* label = static_cast<Label*>(getChildByTag(kLabelTag));
    // Step 0 has no text, so the first tick leaves the label's opening "loading" in place. After
    // that steps 1 to 4 repeat, one round every 0.4 s.
    if (dotStep_ > 0 && label) label->setText(kTexts[dotStep_]);
    dotStep_ = dotStep_ == 4 ? 1 : dotStep_ + 1;
}
