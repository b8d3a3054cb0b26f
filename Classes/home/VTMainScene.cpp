/*
 * Runs the home screen: a pulsing big button, a parents' sign and a menu panel that slides up from
 * the bottom edge. Touch down swaps in pressed pictures and remembers what was pressed; touch up
 * decides whether it acts or springs back. Buttons, captions and the big button end in the same
 * handler, which maps the node's tag to an activity and hands it to the loader. The panel's state
 * lives in which of its two toggles is visible, so the toggles must be swapped whenever the panel
 * moves. Touches are switched off while a toggle slides the panel and come back when the move
 * ends.
 */
#include "home/VTMainScene.h"

#include <cstdio>
#include <string>

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/layer.h"
#include "home/GoalSence.h"
#include "host/JNItools.h"
#include "shell/PersonalApi.h"
#include "shell/SKLoading.h"

using namespace engine;

namespace {

constexpr const char* kMenuSheet = "home/unitMenu.plist";
constexpr Point kPanelUp{0, 0};
// Lowered by 142 points, the panel shifts its children's touch boxes too, which is why touches are
// converted to panel space before they are tested.
constexpr Point kPanelDown{0, -142};
// The same tag as the first row of kActivities, so the big button opens that activity. It is a
// child of the scene, not of the panel, so panelChild never returns it.
constexpr int kBigButtonTag = 103;
constexpr int kSignTag = 11;
constexpr int kHitAreaTag = 29;
constexpr int kShowToggleTag = 99;
constexpr int kHideToggleTag = 98;

struct Activity {
    int tag;
    SCENE_VALUE value;
};
// Tags are unique here, so a click opens at most one activity; a tag without a row opens nothing.
constexpr Activity kActivities[] = {
    {103, SCENE_TAKEPHOTO}, {104, SCENE_FLASHCARD}, {105, SCENE_FOLLOWREAD_MENU},
    {106, SCENE_TEST},      {107, SCENE_PRACTICE},
};

// Fills in a picture number, so "btn%dend.png" with 1 gives "btn1end.png". Names longer than 63
// characters would be cut.
std::string indexed(const char* pattern, int index) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, index);
    return name;
}

// A null node or one that is not a Sprite is ignored, so callers can pass a failed panelChild
// lookup straight in.
void showFrame(Node* node, const std::string& frame) {
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        sprite->setDisplayFrame(SpriteFrameCache::shared().spriteFrameByName(frame));
}

// The toggles (98, 99) and the hit area (29) fall outside both this range and the caption range,
// so the search over panel children passes them by.
bool isButton(int tag) {
    return tag > 100;
}
// A caption's tag is its button's tag less 100: caption 4 belongs to button 104.
bool isCaption(int tag) {
    return tag >= 2 && tag <= 7;
}

}  // namespace

Scene* VTMainScene::scene() {
    return Scene::withLayer<VTMainScene>();
}

// The home screen as it is built: the panel waits below the screen, the big button pulses.
VTMainScene::VTMainScene() {
    panel_ = make<Layer>();
    panel_->setPosition(kPanelDown);
    addChild(panel_, 99);
    // showFrame looks its pictures up by name in this cache, so the sheet has to be loaded before
    // the first touch.
    SpriteFrameCache::shared().addSpriteFramesWithFile(kMenuSheet);

    parentsSign_ = Sprite::createWithFile("home/target.png");
    parentsSign_->setPosition(1211, 694);
    addChild(parentsSign_, 211, kSignTag);

    Sprite* background = Sprite::createWithFile("home/home_bg.png");
    background->setPosition(640, 384);
    addChild(background, -1);

    bigButton_ = Sprite::createWithFile("home/home_niou.png");
    bigButton_->setPosition(626, 336);
    addChild(bigButton_, 9, kBigButtonTag);
    bigButton_->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(1.0f, 1.1f), ScaleTo::create(1.1f, 1.0f))));

    Sprite* bar = Sprite::createWithFile("home/btnBg.png");
    bar->setPosition(640, 116);
    bar->setScaleX(1.25f);
    panel_->addChild(bar, -1);

    PersonalApi::creatSpriteByPlist("home/UnitMenuList.plist", "publicSprite", panel_, 1.0f);

    // Fully transparent: only its bounding box matters, as the touch target shared by both
    // toggles. Being a child of the panel, it moves with it.
    ColorLayer* hitArea = make<ColorLayer>(Color4B{255, 255, 255, 0}, 150.0f, 150.0f);
    hitArea->setPosition(0, 130);
    panel_->addChild(hitArea, 10, kHitAreaTag);
}

VTMainScene::~VTMainScene() {
    SpriteFrameCache::shared().removeSpriteFramesFromFile(kMenuSheet);
    TextureCache::shared().removeUnusedTextures();
}

// Coming on screen: the panel springs up, the unit title is spoken.
void VTMainScene::onEnter() {
    Layer::onEnter();
    // Once the panel is up, the hide toggle is shown, so the toggles match the panel's position.
    panel_->runAction(Sequence::create(EaseElasticInOut::create(MoveTo::create(0.5f, kPanelUp), 0.5f),
                                       CallFunc::create(this, &VTMainScene::touchTure),
                                       CallFunc::create(this, &VTMainScene::setDisFrameOne)));
    AudioPlayer::shared().playEffect("unittitle.wav");
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

void VTMainScene::onExit() {
    Director::shared().touchDispatcher().removeDelegate(this);
    AudioPlayer::shared().stopMusic(false);
    Layer::onExit();
}

Node* VTMainScene::panelChild(int tag) const {
    return panel_->getChildByTag(tag);
}

// A finger comes down: the big button is noted, the parents' sign acts at once, a panel button or
// caption is pressed, or a toggle darkens.
bool VTMainScene::touchBegan(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    // With the scene at the origin and the panel down, a touch at y 100 becomes y 242 in panel
    // space.
    Point q = panel_->convertToNodeSpace(touch->location());

    // Tested before the panel, so the big button wins where they overlap. Nothing is stored for
    // it; touchEnded tests its box again.
    if (bigButton_->boundingBox().containsPoint(p)) return true;

    if (parentsSign_->boundingBox().containsPoint(p)) {
        AudioPlayer::shared().playEffect("pubclick.mp3");
        parentsSign_->runAction(Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.3f, 1.0f)));
        parentsRead();
    }

    for (auto& child : panel_->children()) {
        if (!child->boundingBox().containsPoint(q)) continue;
        int tag = child->tag();
        if (isButton(tag)) {
            pressedButton_ = dynamic_cast<Sprite*>(child.get());
            // Button and caption light up together: button 104 shows btn1end.png and caption 4
            // shows bword1.png.
            showFrame(child.get(), indexed("btn%dend.png", tag - 103));
            showFrame(panelChild(tag - 100), indexed("bword%d.png", tag - 103));
            return true;
        }
        if (isCaption(tag)) {
            pressedCaption_ = dynamic_cast<Sprite*>(child.get());
            // The same pairing from the other side: caption 4 gives picture number 1 and lights
            // button 104.
            showFrame(child.get(), indexed("bword%d.png", tag - 3));
            showFrame(panelChild(tag + 100), indexed("btn%dend.png", tag - 3));
            return true;
        }
    }

    Node* hitArea = panelChild(kHitAreaTag);
    Node* showToggle = panelChild(kShowToggleTag);
    Node* hideToggle = panelChild(kHideToggleTag);
    if (hitArea && hitArea->boundingBox().containsPoint(q)) {
        if (showToggle && showToggle->isVisible()) {
            AudioPlayer::shared().playEffect("pubclick.mp3");
            showFrame(showToggle, "showEnd.png");
            return true;
        }
        if (hideToggle && hideToggle->isVisible()) {
            AudioPlayer::shared().playEffect("pubclick.mp3");
            showFrame(hideToggle, "hiddenEnd.png");
            return true;
        }
    }
    return false;
}

// The finger lifts: what it pressed acts if it is still on it, otherwise springs back; a toggle
// slides the panel up or down.
void VTMainScene::touchEnded(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    Point q = panel_->convertToNodeSpace(touch->location());

    if (bigButton_->boundingBox().containsPoint(p)) {
        log("mainBtn touch");
        bigButton_->runAction(
            Sequence::create(DelayTime::create(0.01f), CallFuncN::create(this, &VTMainScene::buttonClicked)));
    }
    if (RefPtr<Sprite> button = pressedButton_) {
        int tag = button->tag();
        if (button->boundingBox().containsPoint(q)) {
            button->runAction(Sequence::create(ScaleTo::create(0.01f, 1.1f),
                                               CallFuncN::create(this, &VTMainScene::buttonClicked)));
        } else {
            showFrame(button.get(), indexed("btn%dbegin.png", tag - 103));
            showFrame(panelChild(tag - 100), indexed("aword%d.png", tag - 103));
        }
    }
    if (RefPtr<Sprite> caption = pressedCaption_) {
        int tag = caption->tag();
        Node* button = panelChild(tag + 100);
        if (caption->boundingBox().containsPoint(q)) {
            // The action runs on the button, not the caption, because buttonClicked reads the tag
            // of the node that ran it and only button tags are in kActivities.
            if (button)
                button->runAction(Sequence::create(ScaleTo::create(0.01f, 1.1f),
                                                   CallFuncN::create(this, &VTMainScene::buttonClicked)));
        } else {
            showFrame(caption.get(), indexed("aword%d.png", tag - 3));
            showFrame(button, indexed("btn%dbegin.png", tag - 3));
        }
    }
    pressedButton_.reset();
    pressedCaption_.reset();

    Node* showToggle = panelChild(kShowToggleTag);
    Node* hideToggle = panelChild(kHideToggleTag);
    // Undoes the darkening from touchBegan wherever the finger lifts.
    showFrame(hideToggle, "hiddenBegin.png");
    showFrame(showToggle, "showBegin.png");

    Node* hitArea = panelChild(kHitAreaTag);
    bool onToggle = hitArea && hitArea->boundingBox().containsPoint(q);
    if (onToggle && showToggle && showToggle->isVisible()) {
        // Stays off until movePanel finishes, so a second tap cannot start an opposite slide
        // midway.
        setTouchEnabled(false);
        // The swap waits 0.3 seconds, so the hide toggle check below still sees the old visibility
        // and this lift does not also send the panel down.
        showToggle->runAction(
            Sequence::create(DelayTime::create(0.3f), CallFunc::create(this, &VTMainScene::setDisFrameOne)));
        movePanel(kPanelUp);
    }
    if (onToggle && hideToggle && hideToggle->isVisible()) {
        setTouchEnabled(false);
        hideToggle->runAction(
            Sequence::create(DelayTime::create(0.3f), CallFunc::create(this, &VTMainScene::setDisFrameTwo)));
        movePanel(kPanelDown);
    }
}

// Turns touches back on as its last step, so the toggle code that calls it can switch them off
// first.
void VTMainScene::movePanel(Point to) {
    panel_->runAction(Sequence::create(EaseElasticInOut::create(MoveTo::create(0.5f, to), 0.5f),
                                       CallFunc::create(this, &VTMainScene::touchTure)));
}

void VTMainScene::keyBackClicked() {
    JNItools::callJavaPaseKeyBack();
}

void VTMainScene::buttonClicked(Node* node) {
    log("clicked tag:%d ,", node->tag());
    for (const Activity& activity : kActivities) {
        if (activity.tag != node->tag()) continue;
        AudioPlayer::shared().playEffect("pubBtnClickAudio.mp3");
        SKLoading::replaceRunningScene(activity.value);
    }
}

// Coming back from the goal page builds a new home scene, so a lowered panel is not remembered.
void VTMainScene::parentsRead() {
    Director::shared().replaceScene(GoalSence::scene());
}

// The state for a raised panel; touchBegan and touchEnded read these visibilities to choose the
// direction of the next slide.
void VTMainScene::setDisFrameOne() {
    if (Node* show = panelChild(kShowToggleTag)) show->setVisible(false);
    if (Node* hide = panelChild(kHideToggleTag)) {
        hide->setVisible(true);
        showFrame(hide, "hiddenBegin.png");
    }
}

// The state for a lowered panel, the mirror of setDisFrameOne.
void VTMainScene::setDisFrameTwo() {
    if (Node* hide = panelChild(kHideToggleTag)) hide->setVisible(false);
    if (Node* show = panelChild(kShowToggleTag)) {
        show->setVisible(true);
        showFrame(show, "showBegin.png");
    }
}

void VTMainScene::touchTure() {
    setTouchEnabled(true);
}
