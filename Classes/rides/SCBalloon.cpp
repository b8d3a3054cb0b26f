#include "rides/SCBalloon.h"

#include <vector>

#include "engine/actions/actions.h"
#include "engine/assets/missing_asset.h"
#include "engine/assets/plist.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "home/MainSence.h"
#include "rides/PlayerSex.h"
#include "rides/RideKit.h"
#include "shell/PersonalApi.h"

using namespace engine;

namespace {

constexpr const char* kMusic = "s86backgroundmusic.mp3";
constexpr int kChildTag = 10;
constexpr int kLionTag = 11;
constexpr int kBalloonCount = 6;
// Balloon k is offered with tag k, held with tag 20 + k and dragged with tag 30 + k.
constexpr int kHeldBase = 20;
constexpr int kDraggedBase = 30;
constexpr int kDragOffset = kDraggedBase - kHeldBase;  // from a held balloon's tag to its dragged one's
constexpr int kFirstHeldTag = kHeldBase + 1;
constexpr Point kLandingPoint{322, 273};
constexpr float kChildY = 273;

// Dragged balloon k (at index k - 1) shows the colour of offered balloon k.
constexpr const char* kDragFrames[kBalloonCount] = {
    "s86Balloon_Yellow.png",  "s86Balloon_Green.png", "s86Balloon_OrangeB.png",
    "s86Balloon_OrangeA.png", "s86Balloon_Pink.png",  "s86Balloon_Purple.png",
};

struct ChildFigures {
    const char* walkStem;
    int walkFrames;
    float walkDelay;
    const char* payStem;
    const char* flyFrame;
    float x;  // where the child pays and flies
};
constexpr ChildFigures kBoy{"s86Boy_Walk", 6, 0.17f, "s86Boy_TakeMoney", "s86Boy_Fly.png", 322};
constexpr ChildFigures kGirl{"s86Girl_Walk", 10, 0.085f, "s86Girl_TakeMoney", "s86Girl_Fly.png", 312};

const ChildFigures& chosenChild() {
    return player_sex == 1 ? kBoy : kGirl;
}

// What the child's c-th balloon of a round brings: the sign shown (for 2 s, or for 1 s before a rise), the
// rise factor (0: none), whether the child turns into the flyer first (the round's first balloon) and whether
// this is the flight that ends the round.
struct Reaction {
    int sign;
    int rise;
    bool becomesFlyer;
    bool flight;
};
constexpr Reaction kReactions[kBalloonCount] = {
    {81, 0, true, false},  {81, 1, false, false}, {82, 0, false, false},
    {82, 1, false, false}, {83, 0, false, false}, {83, 13, false, true},
};
constexpr int kHintSign = 84;

}  // namespace

Scene* SCBalloon::scene() {
    return Scene::withLayer<SCBalloon>();
}

// The stand as it is built: the lion asleep behind its balloon cart, its balloons hidden in its paw, the
// signs, and the chosen child setting off from the left.
SCBalloon::SCBalloon() {
    setTouchEnabled(true);
    PersonalApi::unitBackButton(this, MenuItem::bind(this, &SCBalloon::backMainSence));

    balloonBatch_ = PersonalApi::addBatchNode("balloon", this, 1);
    childBatch_ = PersonalApi::addBatchNode("child", this, 1);

    Sprite* background = Sprite::createWithFile("s86Bj.jpg");
    Size window = Director::shared().winSize();
    background->setPosition(window.width / 2, window.height / 2);
    background->setScaleX(1.25f);
    addChild(background, -2);
    Sprite* stall = Sprite::createWithFrameName("s86Car.png");
    stall->setPosition(1024, 402);
    balloonBatch_->addChild(stall, 1);

    addLionSprite();
    AudioPlayer::shared().preloadMusic(kMusic);
    addChildSprite();

    creatBalloonByPlist("LionBalloon.plist", "LionBalloon", this);
    PersonalApi::creatSpriteByPlist("SCBalloonBrand.plist", "BalloonBrand", balloonBatch_);
}

SCBalloon::~SCBalloon() {
    SpriteFrameCache::shared().removeSpriteFramesFromFile("balloon.plist");
    SpriteFrameCache::shared().removeSpriteFramesFromFile("child.plist");
    TextureCache::shared().removeUnusedTextures();
    removeAllChildren();
}

void SCBalloon::onEnter() {
    Layer::onEnter();
    AudioPlayer::shared().playMusic(kMusic, true);
    setKeypadEnabled(true);
}

void SCBalloon::onExit() {
    AudioPlayer::shared().stopMusic(true);
    Director::shared().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

void SCBalloon::backMainSence(MenuItem*) {
    Director::shared().replaceScene(MainSence::scene());
}

// The child walks in from the left, behind the signs, and stops at the stand.
void SCBalloon::addChildSprite() {
    const ChildFigures& child = chosenChild();
    Sprite* walker = RideKit::spriteAt(PersonalApi::frameName(child.walkStem, 1, 4), {-170, kChildY});
    PersonalApi::buildAction(child.walkFrames, child.walkStem, 4, child.walkDelay, 0, walker);
    addChild(walker, -1, kChildTag);
    walker->runAction(Sequence::create(MoveTo::create(2.0f, Point(child.x, kChildY)),
                                       CallFunc::create(this, &SCBalloon::removeAction)));
}

// The child holds out a coin; the coin clinks 1.3 s later.
void SCBalloon::removeAction() {
    removeChildByTag(kChildTag);
    runAction(Sequence::create(DelayTime::create(1.3f), CallFunc::create(this, &SCBalloon::giveMoney)));
    const ChildFigures& child = chosenChild();
    Sprite* payer = RideKit::spriteAt(PersonalApi::frameName(child.payStem, 1, 4), {child.x, kChildY});
    addChild(payer, 0, kChildTag);
    payer->runAction(
        Sequence::create(DelayTime::create(1.2f), RideKit::animateOnce(8, child.payStem, 4, 0.17f)));
}

void SCBalloon::giveMoney() {
    AudioPlayer::shared().playEffect("s86money.mp3");
}

void SCBalloon::playBalloonSound() {
    AudioPlayer::shared().playEffect("pubballoon.wav");
}

void SCBalloon::playDownSound() {
    AudioPlayer::shared().playEffect("s86down.wav");
}

// The lion wakes up (first round only), takes the coin and reaches for a balloon.
void SCBalloon::addLionSprite() {
    balloonBatch_->removeChildByTag(kLionTag);
    Sprite* lion = Sprite::createWithFrameName("s86Lion_Sleep0001.png");
    lion->setPosition(804, 362);
    balloonBatch_->addChild(lion, -1, kLionTag);
    FiniteTimeAction* before =
        firstVisit_ ? static_cast<FiniteTimeAction*>(RideKit::animateOnce(14, "s86Lion_Sleep", 4, 0.21f))
                    : DelayTime::create(1.2f);
    lion->runAction(Sequence::create(before, RideKit::animateOnce(17, "s86Lion_TakeMoney", 4, 0.17f),
                                     CallFunc::create(this, &SCBalloon::takeBalloon)));
}

// The lion lifts its paw with the next balloon.
void SCBalloon::takeBalloon() {
    if (handOutCount_ == kBalloonCount) handOutCount_ = 0;
    Node* lion = balloonBatch_->getChildByTag(kLionTag);
    if (!lion) return;
    lion->runAction(Sequence::create(DelayTime::create(0.2f),
                                     RideKit::animateOnce(4, "s86Lion_TakeBalloon", 4, 0.17f),
                                     CallFunc::create(this, &SCBalloon::Balloon)));
}

void SCBalloon::Balloon() {
    int k = handOutCount_ + 1;
    if (Node* offered = balloonBatch_->getChildByTag(k)) offered->setVisible(true);
    offeredTag_ = kHeldBase + k;
    handOutCount_ = k;
    if (k == 1) AudioPlayer::shared().playEffect("s86giveballoon.mp3");
}

Node* SCBalloon::offeredBalloon() const {
    return balloonBatch_->getChildByTag(offeredTag_ - kHeldBase);
}

Node* SCBalloon::draggedBalloon() const {
    return balloonBatch_->getChildByTag(offeredTag_ + kDragOffset);
}

// A finger on the lion's balloon picks it up; with six balloons held, any touch brings the child down.
bool SCBalloon::touchBegan(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    Node* offered = offeredBalloon();
    if (heldBalloonCount() < kBalloonCount && offered && offered->isVisible()) {
        if (offered->boundingBox().containsPoint(p)) {
            offered->setVisible(false);
            dragFrameName_ = kDragFrames[offeredTag_ - kFirstHeldTag];
            Sprite* dragged = Sprite::createWithFrameName(dragFrameName_);
            dragged->setRotation(offered->rotation());
            dragged->setPosition(offered->position());
            balloonBatch_->addChild(dragged, offeredTag_, offeredTag_ + kDragOffset);
        }
        return true;
    }
    if (heldBalloonCount() == kBalloonCount) {
        sixHeld_ = false;
        childLowed();
    }
    return false;
}

// The balloon follows the finger.
void SCBalloon::touchMoved(Touch* touch) {
    if (Node* dragged = draggedBalloon()) dragged->setPosition(convertToNodeSpace(touch->location()));
}

// Let go over the child, the child gets the balloon; anywhere else it flies back to the lion's paw.
void SCBalloon::touchEnded(Touch*) {
    Node* dragged = draggedBalloon();
    Node* child = getChildByTag(kChildTag);
    if (dragged && child && child->boundingBox().containsPoint(dragged->position())) {
        showChildBalloon();
        return;
    }
    removeBalloon();
    if (Node* offered = offeredBalloon()) offered->setVisible(true);
}

// The balloon is in the child's hand: a squeak, the word "balloon", a sign, and now and then a rise.
void SCBalloon::showChildBalloon() {
    AudioPlayer::shared().playEffect("s86getballoon.wav");
    if (!balloonBatch_->getChildByTag(kFirstHeldTag))
        creatBalloonByPlist("ChildGrilBalloon.plist", "ChildGrilBalloon", balloonBatch_);
    removeBalloon();
    if (Node* held = balloonBatch_->getChildByTag(offeredTag_)) {
        held->setVisible(true);
        heldBalloons_.emplace_back(held);
    }
    if (heldBalloonCount() == kBalloonCount) sixHeld_ = true;
    if (heldBalloonCount() < 1) return;

    const Reaction& reaction = kReactions[heldBalloonCount() - 1];
    std::vector<FiniteTimeAction*> steps;
    if (reaction.becomesFlyer) {
        balloonBatch_->runAction(CallFunc::create(this, &SCBalloon::childType));
        steps.push_back(CallFuncND::create(this, &SCBalloon::disapperBrand, kHintSign));
    }
    if (reaction.flight) steps.push_back(CallFunc::create(this, &SCBalloon::NoTouchBalloon));
    steps.push_back(CallFunc::create(this, &SCBalloon::playBalloonSound));
    steps.push_back(CallFuncND::create(this, &SCBalloon::showBrand, reaction.sign));
    steps.push_back(DelayTime::create(reaction.rise ? 1.0f : 2.0f));
    steps.push_back(CallFuncND::create(this, &SCBalloon::disapperBrand, reaction.sign));
    if (reaction.rise) {
        riseFactor_ = reaction.rise;
        steps.push_back(CallFunc::create(this, &SCBalloon::moveAct));
    }
    if (reaction.flight) {
        steps.push_back(DelayTime::create(5.0f));
        steps.push_back(CallFunc::create(this, &SCBalloon::implement));
    } else {
        runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create(this, &SCBalloon::takeBalloon)));
    }
    runAction(Sequence::create(steps));
}

void SCBalloon::removeBalloon() {
    if (Node* dragged = draggedBalloon()) balloonBatch_->removeChild(dragged);
}

// With its first balloon the child holds its arm up, ready to fly.
void SCBalloon::childType() {
    removeChildByTag(kChildTag);
    const ChildFigures& child = chosenChild();
    addChild(RideKit::spriteAt(child.flyFrame, {child.x, kChildY}), 0, kChildTag);
}

// Up goes the child with its balloons: 50 points a time, 650 for the flight; no touches meanwhile.
void SCBalloon::moveAct() {
    int n = riseFactor_;
    float duration = static_cast<float>((n - 1) / 6) + 0.7f;
    float lift = 50.0f * static_cast<float>(n);
    if (Node* child = getChildByTag(kChildTag)) {
        Point at = child->position();
        child->runAction(Sequence::create(CallFunc::create(this, &SCBalloon::NoTouchBalloon),
                                          MoveTo::create(duration, Point(at.x, at.y + lift)),
                                          CallFunc::create(this, &SCBalloon::canTouchBalloon)));
    }
    AudioPlayer::shared().playEffect("s86fly.mp3");
    if (n != 1) AudioPlayer::shared().playEffect("s86youareflying.mp3");
    for (int tag = kFirstHeldTag; tag <= kHeldBase + kBalloonCount; ++tag) {
        Node* held = balloonBatch_->getChildByTag(tag);
        if (!held) continue;
        Point at = held->position();
        held->runAction(MoveTo::create(duration, Point(at.x, at.y + lift)));
    }
}

void SCBalloon::implement() {
    if (sixHeld_) childLowed();
}

// The child floats back down without its balloons and lands by the stand.
void SCBalloon::childLowed() {
    for (int tag = kFirstHeldTag; tag <= kHeldBase + kBalloonCount; ++tag)
        balloonBatch_->removeChildByTag(tag);
    heldBalloons_.clear();
    firstVisit_ = false;

    Point at = kLandingPoint;
    if (Node* flyer = getChildByTag(kChildTag)) {
        at = flyer->position();
        removeChild(flyer);
    }
    Sprite* lander = RideKit::spriteAt(PersonalApi::frameName(chosenChild().payStem, 1, 4), at);
    addChild(lander, 0, kChildTag);
    lander->runAction(Sequence::create(MoveTo::create(1.5f, kLandingPoint),
                                       CallFunc::create(this, &SCBalloon::playDownSound),
                                       DelayTime::create(0.8f), CallFunc::create(this, &SCBalloon::goOn)));
}

// Landed: the child pays again and the lion starts a new round.
void SCBalloon::goOn() {
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create(this, &SCBalloon::removeAction)));
    addLionSprite();
}

void SCBalloon::showBrand(Node*, std::intptr_t tag) {
    if (Node* sign = balloonBatch_->getChildByTag(static_cast<int>(tag))) sign->setVisible(true);
}

void SCBalloon::disapperBrand(Node*, std::intptr_t tag) {
    if (Node* sign = balloonBatch_->getChildByTag(static_cast<int>(tag))) sign->setVisible(false);
}

void SCBalloon::NoTouchBalloon() {
    setTouchEnabled(false);
}

void SCBalloon::canTouchBalloon() {
    setTouchEnabled(true);
}

void SCBalloon::creatBalloonByPlist(const char* file, const char* key, Node*) {
    PlistValue root = readPlistFile(file);
    if (!root.contains(key)) reportMissingAsset("group", std::string(file) + ":" + key);
    for (const PlistValue& record : root[key].items()) {
        Sprite* balloon = Sprite::createWithFrameName(record["name"].text());
        balloon->setPosition(static_cast<float>(record["x"].intValue()),
                             static_cast<float>(record["y"].intValue()));
        balloon->setRotation(record["rotation"].floatValue());
        balloon->setVisible(!record["hidden"].boolValue());
        balloonBatch_->addChild(balloon, record["z"].intValue(), record["tag"].intValue());
    }
}
