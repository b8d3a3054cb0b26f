#include "rides/SKTrojan.h"

#include <algorithm>
#include <string>

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "rides/PlayerSex.h"
#include "rides/RideKit.h"
#include "shell/PersonalApi.h"

using namespace engine;

namespace {

constexpr const char* kMusic = "s84backgroundmusic.mp3";
constexpr const char* kSheet = "Trojan";
constexpr const char* kChildFrames = "Trojan_noicon";
constexpr const char* kLayout = "SKTrojanSprite.plist";
constexpr int kSeatedOffset = 1000;
constexpr int kOutlineOffset = 2000;
constexpr int kLabelOffset = 3000;
constexpr int kOnHorseTag = 1;  // a seated rider's tag on its horse
constexpr int kHintTag = 9999;
constexpr int kChildTag = 12;
constexpr int kFirstHorse = 101, kLastHorse = 106;
constexpr int kCarriedHorse = 102;  // horse 103 travels with it
constexpr int kPassengerHorse = 103;
constexpr int kSteps = 5;
constexpr float kStepSeconds = 1.8f;
constexpr float kSwipe = 100;
constexpr float kWordSeconds = 2;

struct Rider {
    int tag;
    const char* stem;  // waiting frames stem + 4 digits, seated frames stem + "Sit" + 1 digit
    int frames;
    int horse;
    const char* voice;
};
// The child's stem is filled in by player_sex.
constexpr Rider kRiders[] = {
    {10, "S84Mouse", 12, 104, "s84mousemerrygoround.mp3"},
    {11, "S84Dog", 7, 105, "s84dogmerrygoround.mp3"},
    {12, nullptr, 9, 102, "s84right.wav"},
    {13, "S84Cat", 7, 106, "s84catmerrygoround.mp3"},
    {14, "S84Rabbit", 9, 101, "s84rabbitmerrygoround.mp3"},
};

const char* childName() {
    return player_sex == 1 ? "Boy" : "Girl";
}

std::string stemOf(const Rider& rider) {
    return rider.stem ? rider.stem : std::string("S84") + childName();
}

const Rider* riderOf(int tag) {
    for (const Rider& rider : kRiders)
        if (rider.tag == tag) return &rider;
    return nullptr;
}

constexpr const char* kLetsGoVoices[] = {"s84dogletsgoon.mp3", "s84catlestgoon.mp3", "s84rabbitletsgoon.mp3",
                                         "s84mouseletsgoon.mp3"};

void playLetsGoVoices() {
    for (const char* voice : kLetsGoVoices) AudioPlayer::shared().playEffect(voice);
}

// The five legs of the carousel, each given to one horse in a step; they add up to (0, 0).
struct Leg {
    bool turn;
    Point offset;
    int z;
};
constexpr Leg kLegs[kSteps] = {
    {false, {-61, -138}, 5}, {true, {339, -12}, 6},   {false, {230, 89}, 6},
    {true, {-207, 97}, 3},   {false, {-301, -36}, 2},
};
// By rollType 1..5: the horse that takes the first leg.
constexpr int kStartingHorses[kSteps] = {101, 106, 105, 104, 102};

// A sprite and, if it has one, its child with tag 1 turn round: flipped and mirrored inside `frame`.
void turnRound(Sprite* sprite, const Node* frame) {
    sprite->setFlipX(!sprite->isFlipX());
    sprite->setPositionX(frame->contentSize().width - sprite->position().x);
    if (auto* inner = dynamic_cast<Sprite*>(sprite->getChildByTag(kOnHorseTag))) {
        inner->setFlipX(sprite->isFlipX());
        inner->setPositionX(sprite->contentSize().width - inner->position().x);
    }
}

}  // namespace

Scene* SKTrojan::scene() {
    return Scene::withLayer<SKTrojan>();
}

// The carousel as it is built: the horses in their places with an outline on each rider's horse,
// the five riders waiting at the bottom with their names, the back button.
SKTrojan::SKTrojan() {
    AudioPlayer::shared().preloadMusic(kMusic);
    Sprite* background = Sprite::createWithFile("s84Bj.jpg");
    background->setPosition(512, 384);
    addChild(background, 0);
    trojanBatch_ = PersonalApi::addBatchNode(kSheet, this);
    PersonalApi::creatSpriteByPlist(kLayout, "Trojan", this);
    PersonalApi::addPlist(kChildFrames);

    std::string child = stemOf(*riderOf(kChildTag));
    Sprite* waitingChild = Sprite::createWithFrameName(PersonalApi::frameName(child.c_str(), 1, 4));
    waitingChild->setPosition(516, 103);
    addChild(waitingChild, 60, kChildTag);
    Sprite* outline = Sprite::createWithFrameName(std::string("S84Line_") + childName() + ".png");
    outline->setPosition(218, 378);
    addChild(outline, 4, kChildTag + kOutlineOffset);
    Sprite* seatedChild = Sprite::createWithFrameName(child + "Sit1.png");
    seatedChild->setPosition(720, 108);
    seatedChild->setVisible(false);
    addChild(seatedChild, 61, kChildTag + kSeatedOffset);

    for (const Rider& rider : kRiders) {
        std::string stem = stemOf(rider);
        if (Node* waiting = getChildByTag(rider.tag))
            PersonalApi::buildAction(rider.frames, stem.c_str(), 4, 0.2f, 1.0f, waiting);
        if (Node* seated = getChildByTag(rider.tag + kSeatedOffset))
            PersonalApi::buildAction(2, (stem + "Sit").c_str(), 1, 0.2f, 0, seated);
    }

    RideKit::rideBackButton(this, MenuItem::bind(this, &SKTrojan::backCall));
    auto word = [this](const char* frame) {
        Sprite* picture = Sprite::createWithFrameName(frame);
        picture->setPosition(552, 451);
        picture->setVisible(false);
        addChild(picture, 999);
        return picture;
    };
    merryWord_ = word("S84Word_Merrygoround.png");
    letsGoWord_ = word("s84Letsgoon.png");

    Sprite* hint = Sprite::createWithFile("warning_slide.png");
    hint->setPosition(512, 200);
    hint->setVisible(false);
    addChild(hint, 9998, kHintTag);
    Sprite* hand = Sprite::createWithFile("warning_hand.png");
    hand->setPosition(0, 91);
    hint->addChild(hand, 9999, kHintTag);
    hand->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(2.0f, Point(169, 91)), MoveTo::create(0.01f, Point(0, 91)))));

    setTouchEnabled(true);
    waitingAnimals_ = {10, 11, 12, 13, 14};
}

SKTrojan::~SKTrojan() {
    SpriteFrameCache::shared().removeSpriteFramesFromFile(std::string(kSheet) + ".plist");
    SpriteFrameCache::shared().removeSpriteFramesFromFile(std::string(kChildFrames) + ".plist");
    TextureCache::shared().removeUnusedTextures();
}

void SKTrojan::onEnter() {
    Layer::onEnter();
    AudioPlayer::shared().playMusic(kMusic, true);
    setKeypadEnabled(true);
}

// Leaving the stage stops this scene's music here rather than in the destructor, which may run
// after the next scene has started its own.
void SKTrojan::onExit() {
    AudioPlayer::shared().stopMusic(false);
    Director::shared().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

void SKTrojan::keyBackClicked() {
    RideKit::sendCloseAppMessage("jni:jni-java 执行完毕-----Trojan");
}

void SKTrojan::backCall(MenuItem*) {
    RideKit::backToParkMap();
}

void SKTrojan::inTouchEvent(int tag, Point point) {
    heldRider_ = getChildByTag(tag + kSeatedOffset);
    if (Node* waiting = getChildByTag(tag)) waiting->setVisible(false);
    if (Node* label = getChildByTag(tag + kLabelOffset)) label->setVisible(false);
    if (heldRider_) {
        heldRider_->setPosition(point);
        heldRider_->setVisible(true);
    }
}

// A finger on a waiting rider picks it up; once everyone sits, a touch may begin a swipe.
bool SKTrojan::touchBegan(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    for (std::size_t i = 0; i < waitingAnimals_.size(); ++i) {
        Node* waiting = getChildByTag(waitingAnimals_[i]);
        if (waiting && waiting->boundingBox().containsPoint(p)) {
            inTouchEvent(waitingAnimals_[i], p);
            heldIndex_ = static_cast<std::int32_t>(i);
        }
    }
    if (readyToRide_) swipeStartX_ = p.x;
    return true;
}

// The rider follows the finger and sits as soon as it reaches its own outline; a swipe of 100
// points to the right starts the ride.
void SKTrojan::touchMoved(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    if (heldRider_) {
        heldRider_->setPosition(p);
        Node* outline = getChildByTag(heldRider_->tag() - kSeatedOffset + kOutlineOffset);
        if (outline && outline->boundingBox().containsPoint(p)) moveTouchEvent();
    }
    if (readyToRide_ && swipeStartX_ != 0 && p.x - swipeStartX_ >= kSwipe) {
        if (Node* hint = getChildByTag(kHintTag)) hint->setVisible(false);
        readyToRide_ = false;
        rollActionCall();
    }
}

// Let go anywhere else, the rider goes back to its place.
void SKTrojan::touchEnded(Touch*) {
    swipeStartX_ = 0;
    if (heldRider_) {
        AudioPlayer::shared().playEffect("s84wrong.mp3");
        heldRider_->setVisible(false);
        heldRider_ = nullptr;
    }
    heldIndex_ = -1;
    for (int tag : waitingAnimals_) {
        if (Node* waiting = getChildByTag(tag)) waiting->setVisible(true);
        if (Node* label = getChildByTag(tag + kLabelOffset)) label->setVisible(true);
        if (Node* seated = getChildByTag(tag + kSeatedOffset)) seated->setVisible(false);
    }
}

namespace {
void showFor(Node* picture, SKTrojan* layer) {
    picture->setVisible(true);
    picture->runAction(Sequence::create(DelayTime::create(kWordSeconds),
                                        CallFuncN::create(layer, &SKTrojan::disappearSelf)));
}
}  // namespace

// The rider climbs onto its horse and says the ride's name; with the last one everybody cheers
// and the swipe hint appears.
void SKTrojan::moveTouchEvent() {
    Node* seated = heldRider_;
    int tag = seated->tag() - kSeatedOffset;
    const Rider* rider = riderOf(tag);
    AudioPlayer::shared().playEffect("s84right.wav");
    waitingAnimals_.erase(std::remove(waitingAnimals_.begin(), waitingAnimals_.end(), tag),
                          waitingAnimals_.end());
    heldIndex_ = -1;

    if (Node* outline = getChildByTag(tag + kOutlineOffset)) {
        seated->setPosition(outline->position());
        outline->setVisible(false);
    }
    RefPtr<Node> keep(seated);
    Node* horse = rider ? getChildByTag(rider->horse) : nullptr;
    if (horse) {
        seated->removeFromParent(false);
        seated->setPosition(PersonalApi::getRelativePosition(horse, seated));
        horse->addChild(seated, 1, kOnHorseTag);
    }
    heldRider_ = nullptr;

    if (!waitingAnimals_.empty()) {
        showFor(merryWord_, this);
        if (rider) AudioPlayer::shared().playEffect(rider->voice);
        return;
    }
    readyToRide_ = true;
    showFor(letsGoWord_, this);
    playLetsGoVoices();
    AudioPlayer::shared().playEffect("s84allright.mp3");
    RideKit::addParticles("trojan_par.plist", this, {512, 384}, 0);
    if (Node* hint = getChildByTag(kHintTag)) hint->setVisible(true);
}

// One step round the carousel every 1.8 s; after the fifth, everybody cheers and may ride again.
void SKTrojan::rollActionCall() {
    if (++rollCount_ > kSteps) {
        RideKit::addParticles("trojan_par.plist", this, {512, 384}, 0);
        AudioPlayer::shared().playEffect("s84allright.mp3");
        playLetsGoVoices();
        rollCount_ = 0;
        readyToRide_ = true;
        showFor(letsGoWord_, this);
        if (Node* hint = getChildByTag(kHintTag)) hint->setVisible(true);
        return;
    }
    int horse = kFirstHorse;
    if (rollType_ >= 1 && rollType_ <= kSteps) {
        horse = kStartingHorses[rollType_ - 1];
    } else {
        log("error rollType Value");
    }
    rollType_ = rollType_ + 1 > kSteps ? 1 : rollType_ + 1;
    for (const Leg& leg : kLegs) oneActInRollAction(leg.turn, leg.offset, horse, leg.z);
}

void SKTrojan::oneActInRollAction(bool turn, Point offset, int& horseTag, int z) {
    auto* horse = dynamic_cast<Sprite*>(getChildByTag(horseTag));
    if (!horse) {
        horseTag = horseTag == kLastHorse ? kFirstHorse : horseTag + 1;
        return;
    }
    if (turn) {
        AudioPlayer::shared().playEffect("s84merrytrun.wav");
        horse->setFlipX(!horse->isFlipX());
        if (horseTag != kPassengerHorse)
            if (auto* rider = dynamic_cast<Sprite*>(horse->getChildByTag(kOnHorseTag)))
                turnRound(rider, horse);
    }
    reorderChild(horse, z);
    // A leg starts exactly where the horse's last one ends: the step begins when horse 102's move
    // ends, and in that frame another horse's move may not have taken its last bit yet.
    auto last = legEnds_.find(horseTag);
    if (last != legEnds_.end()) horse->setPosition(last->second);
    legEnds_[horseTag] = horse->position() + offset;
    if (horseTag == kCarriedHorse) {
        // Horse 102 paces the ride: its move ends the step.
        horse->runAction(Sequence::create(MoveBy::create(kStepSeconds, offset),
                                          CallFunc::create(this, &SKTrojan::rollActionCall)));
        if (Node* passenger = getChildByTag(kPassengerHorse)) passenger->setPosition(horse->position());
        horseTag = kPassengerHorse;
        oneActInRollAction(turn, offset, horseTag, z);
        return;
    }
    horse->runAction(MoveBy::create(kStepSeconds, offset));
    horseTag = horseTag == kLastHorse ? kFirstHorse : horseTag + 1;
}

void SKTrojan::disappearSelf(Node* node) {
    node->setVisible(false);
}
