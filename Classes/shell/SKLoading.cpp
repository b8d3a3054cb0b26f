#include "shell/SKLoading.h"

#include <initializer_list>

#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/transition.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

constexpr int kLabelTag = 5;

struct Preload {
    SCENE_VALUE value;
    std::initializer_list<const char*> files;
};

const Preload kPreloads[] = {
    {SCENE_PRACTICE, {"Practice.png"}},
    {SCENE_TROJAN, {"s84Bj.jpg", "Trojan.png", "Trojan_icon.png"}},
    {SCENE_BUMPERCAR, {"s87bg.jpg", "Bumpercar.png", "Bumpercar_boy_nf.png"}},
    {SCENE_SEESAW, {"s83background.jpg", "seesawBrand.png", "seesawimage1.png", "senceImage.png"}},
    {SCENE_TEST, {"testGame2.png", "testGame1.png", "s89bg1.jpg", "s89bg2.jpg", "s89bg3.jpg"}},
    {SCENE_STORE, {"S85Bj.jpg", "storeImage.png", "storeBrandImage.png"}},
    {SCENE_FOLLOWREAD_MENU, {"t14menubg.jpg", "t10menulion.png", "t10menucat.png"}},
    {SCENE_TAKEPHOTO, {"s81bg.jpg", "TakePhoto.png"}},
    {SCENE_BALLOON, {"balloon.png", "child.png", "s86Bj.jpg"}},
    {SCENE_BUYTICKET, {"BuyTicketImage1.png", "BuyTicketImage2.png", "s82bglittle.jpg"}},
    {SCENE_MAIN, {"s82bg.jpg", "mainSenceImage.png", "mainBrand.png"}},
    {SCENE_FLASHCARD, {"Flashcard_Bj.jpg", "Flashcard_CBj.jpg", "PGFlashCard.png"}},
    {SCENE_UNIT, {"PGUnitImage.png", "unitpage_bj.png"}},
    {SCENE_BOY_GIRL_BG, {"t9boy_bg1.png", "t9boy_bg3.png", "t9gril_bg1.png", "t9gril_bg3.png"}},
    {SCENE_REWARD, {"reward.pvr.ccz"}},
};

// The scene for a value, built whole now; null for a value whose scene is not in this build.
Scene* buildScene(SCENE_VALUE value) {
    switch (value) {
        default:
            return nullptr;
    }
}

}  // namespace

Scene* SKLoading::scene(SCENE_VALUE value) { return Scene::withLayer<SKLoading>(value); }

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
    target_ = buildScene(value_);
    if (!target_) log("SKLoading: scene %d is not available in this build", static_cast<int>(value_));
    for (const Preload& preload : kPreloads)
        if (preload.value == value_) fileList_.insert(fileList_.end(), preload.files.begin(), preload.files.end());
    fileCount_ = fileList_.size();
    nextIndex_ = 0;
    schedule(&SKLoading::loadStep, 0.1f);
    Layer::onEnter();
}

void SKLoading::loadStep(float) {
    if (nextIndex_ == fileCount_) {
        unschedule(&SKLoading::loadStep);
        return;
    }
    RefPtr<SKLoading> self(this);
    TextureCache::shared().addImageAsync(fileList_[nextIndex_++], [self](Texture* t) { self->loadingCallBack(t); });
}

void SKLoading::loadingCallBack(Texture*) {
    ++loadedCount_;
    if (loadedCount_ != fileCount_ || !target_) return;
    Director::shared().replaceScene(make<TransitionFade>(0.5f, target_.get()));
    target_.reset();
}

void SKLoading::changloading(float) {
    static const char* const kTexts[] = {nullptr, "Loading", "Loading .", "Loading . .", "Loading . . ."};
    auto* label = static_cast<Label*>(getChildByTag(kLabelTag));
    if (dotStep_ > 0 && label) label->setText(kTexts[dotStep_]);
    dotStep_ = dotStep_ == 4 ? 1 : dotStep_ + 1;
}
