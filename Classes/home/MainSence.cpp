#include "home/MainSence.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/assets/missing_asset.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "home/VTMainScene.h"
#include "host/JNItools.h"
#include "shell/PersonalApi.h"
#include "shell/SKLoading.h"

using namespace engine;

namespace {

constexpr const char* kRideSheet = "mainSenceImage";
constexpr const char* kBrandSheet = "mainBrand";
constexpr const char* kRideLayout = "MainSenceSprite.plist";
constexpr const char* kBrandLayout = "mainBrandSprite.plist";
constexpr float kMapY = -33;
constexpr float kLeftmost = -218;
constexpr float kRightmost = 0;
constexpr float kBackX = 64;
constexpr float kBackY = 719;
// A move step longer than this in x or y makes the touch a drag, not a tap.
constexpr float kTapSlack = 10;

constexpr int kBackgroundTag = 8;
constexpr int kSheepTag = 11;
constexpr int kDogTag = 21;
constexpr int kTrampolineTag = 3;
constexpr int kTrainTag = 41;
constexpr int kFirstGondola = 71;
constexpr int kLastGondola = 78;

struct NameSound {
    int tag;
    const char* sound;
};
constexpr NameSound kNameSounds[] = {
    {1, "pubslide.wav"},         {2, "pubswing.wav"},         {3, "pubtrampoline.wav"},
    {4, "pubrollercoaster.wav"}, {6, "pubballoon.wav"},       {7, "pubferriswheel.wav"},
    {8, "pubbumpercars.wav"},    {10, "pubmerrygoround.wav"}, {110, "pubseesaw.wav"},
};

struct RideScene {
    int tag;
    SCENE_VALUE value;
};
constexpr RideScene kRideScenes[] = {{6, SCENE_BALLOON}, {9, SCENE_STORE}, {110, SCENE_SEESAW}};
constexpr int kClosedRides[] = {8, 10};

// Decorations that swing between two angles, shuttle between two points, or spin.
struct Rocker {
    int tag;
    float seconds;
    float from, to;
};
constexpr Rocker kRockers[] = {{61, 2, -5, 5}, {110, 2, -9, 9}};

struct Shuttle {
    int tag;
    float seconds;
    Point there, back;
};
constexpr Shuttle kShuttles[] = {
    {81, 0.5f, {1251, 331}, {1223, 331}}, {82, 0.5f, {1294, 331}, {1323, 331}},
    {101, 1, {773, 613}, {773, 636}},     {102, 1, {897, 616}, {897, 587}},
    {103, 1, {839, 648}, {839, 638}},     {104, 1, {833, 587}, {833, 616}},
    {105, 1, {738, 633}, {738, 592}},
};

constexpr int kSpinnerTag = 93;

// A sprite that a layout must hold; a missing one is reported at each lookup.
Node* layoutChild(Node* layer, const char* layout, int tag) {
    Node* node = layer->getChildByTag(tag);
    if (!node) reportMissingAsset("tag", std::string(layout) + ":" + std::to_string(tag));
    return node;
}

Sprite* addRideSprite(Node* layer, const char* frame, Point at, int z, int tag) {
    Sprite* sprite = Sprite::createWithFrameName(frame);
    sprite->setPosition(at);
    layer->addChild(sprite, z, tag);
    return sprite;
}

}  // namespace

// Which ride reacts to a tap, in the order they are tried, and the flag each one needs.
const MainSence::RideTap MainSence::kRideTaps[] = {
    {2, kSwing, &MainSence::tapSwing},
    {3, kTrampoline, &MainSence::tapTrampoline},
    {1, kSlide, &MainSence::tapSlide},
    {4, kRoller, &MainSence::tapRoller},
    {6, kBalloon, &MainSence::tapBalloon},
    {7, kWheel, &MainSence::tapWheel},
    {8, kAlwaysReady, &MainSence::tapBumperCars},
    {9, kAlwaysReady, &MainSence::tapStore},
    {10, kMerryGoRound, &MainSence::tapMerryGoRound},
    {110, kSeesaw, &MainSence::tapSeesaw},
};

Scene* MainSence::scene() {
    return Scene::withLayer<MainSence>();
}

// The map as it is built: the left end of the park on screen, the rides in place, the decorations
// moving, every name sign hidden.
MainSence::MainSence() {
    setPosition(kRightmost, kMapY);

    backMenu_ = PersonalApi::unitBackButton(this, [this](MenuItem*) { backMainSence(); });
    setTouchEnabled(true);

    Sprite* background = Sprite::createWithFile("s82bg.jpg");
    background->setAnchorPoint({0, 0});
    background->setPosition(0, 0);
    addChild(background, 0, kBackgroundTag);

    rideLayer_ = PersonalApi::addBatchNode(kRideSheet, this, 1);
    PersonalApi::creatSpriteByPlist(kRideLayout, "MainSence", rideLayer_);
    addAction();

    brandLayer_ = PersonalApi::addBatchNode(kBrandSheet, this, 20);
    PersonalApi::creatSpriteByPlist(kBrandLayout, "BrandSprite", brandLayer_);
    for (const auto& sign : brandLayer_->children()) signHomeX_[sign->tag()] = sign->position().x;
}

MainSence::~MainSence() {
    SpriteFrameCache::shared().removeSpriteFramesFromFile("mainSenceImage.plist");
    SpriteFrameCache::shared().removeSpriteFramesFromFile("mainBrand.plist");
    TextureCache::shared().removeUnusedTextures();
}

// Every visit starts with every ride ready and the park's music playing.
void MainSence::onEnter() {
    Layer::onEnter();
    ready_.fill(true);
    AudioPlayer::shared().playMusic("s82backgroundmusic.mp3", true);
    setKeypadEnabled(true);
}

void MainSence::onExit() {
    AudioPlayer::shared().stopMusic(true);
    Director::shared().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

// The balloons and the seesaw rock, the snack store's pinwheel spins, the bumper cars bump and the
// merry-go-round's horses rise and fall.
void MainSence::addAction() {
    for (const Rocker& rocker : kRockers)
        if (Node* node = layoutChild(rideLayer_, kRideLayout, rocker.tag))
            node->runAction(RepeatForever::create(Sequence::create(
                RotateTo::create(rocker.seconds, rocker.from), RotateTo::create(rocker.seconds, rocker.to))));
    for (const Shuttle& shuttle : kShuttles)
        if (Node* node = layoutChild(rideLayer_, kRideLayout, shuttle.tag))
            node->runAction(
                RepeatForever::create(Sequence::create(MoveTo::create(shuttle.seconds, shuttle.there),
                                                       MoveTo::create(shuttle.seconds, shuttle.back))));
    if (Node* spinner = layoutChild(rideLayer_, kRideLayout, kSpinnerTag))
        spinner->runAction(RepeatForever::create(RotateBy::create(1, 180)));
}

// A finger comes down: it is a tap until it moves too fast.
bool MainSence::touchBegan(Touch* touch) {
    lastTouch_ = touch->location();
    tap_ = true;
    return true;
}

// The park follows the finger sideways, between its two ends; the back button stays put on screen.
void MainSence::touchMoved(Touch* touch) {
    Point last = lastTouch_;
    lastTouch_ = touch->location();
    float dx = lastTouch_.x - last.x;
    float dy = lastTouch_.y - last.y;
    if (std::fabs(dx) > kTapSlack || std::fabs(dy) > kTapSlack) tap_ = false;
    panTo(position().x + dx);
}

void MainSence::panTo(float x) {
    if (x > kRightmost) x = kRightmost;
    if (x < kLeftmost) x = kLeftmost;
    setPosition(x, kMapY);
    backMenu_->setPosition(kBackX - x, kBackY);
}

// The finger lifts after a tap: every ride under it that is ready reacts.
void MainSence::touchEnded(Touch* touch) {
    if (!tap_) return;
    Point p = convertToNodeSpace(touch->location());
    for (const RideTap& ride : kRideTaps) {
        Node* sprite = layoutChild(rideLayer_, kRideLayout, ride.tag);
        if (!sprite || !sprite->boundingBox().containsPoint(p)) continue;
        if (ride.flag != kAlwaysReady) {
            if (!ready_[ride.flag]) continue;
            ready_[ride.flag] = false;
        }
        (this->*ride.react)();
    }
}

void MainSence::showSign(Node* runner, int tag, float seconds, bool thenOpen) {
    std::vector<FiniteTimeAction*> steps = {CallFuncND::create(this, &MainSence::showBrand, tag),
                                            DelayTime::create(seconds),
                                            CallFuncND::create(this, &MainSence::removeBrand, tag)};
    if (thenOpen) steps.push_back(CallFuncND::create(this, &MainSence::canRepleaceSence, tag));
    runner->runAction(Sequence::create(steps));
}

// The dog sits on the swing and swings four times; only then can the swing be tapped again.
void MainSence::tapSwing() {
    AudioPlayer::shared().playEffect("s82ponitswing.wav");
    showSign(rideLayer_, 2, 1.5f, false);
    rideLayer_->removeChildByTag(kDogTag);
    Sprite* dog = addRideSprite(rideLayer_, "s82dog1.png", {1051, 144}, 9, kDogTag);
    dog->runAction(Sequence::create(
        Repeat::create(PersonalApi::animate(PersonalApi::getArrayOfFrames(3, "s82dog", 1), 0.25f), 4),
        CallFunc::create(this, &MainSence::isSwingTrue)));
}

// The rabbit takes the trampoline's place and bounces three times.
void MainSence::tapTrampoline() {
    AudioPlayer::shared().playEffect("s82pointtrampoline.wav");
    showSign(rideLayer_, 3, 1.5f, false);
    rideLayer_->removeChildByTag(kTrampolineTag);
    Sprite* rabbit = addRideSprite(rideLayer_, "s82rabbitjumpc1.png", {896, 373}, 10, kTrampolineTag);
    rabbit->runAction(Sequence::create(
        Repeat::create(PersonalApi::animate(PersonalApi::getArrayOfFrames(7, "s82rabbitjumpc", 1), 0.17f), 3),
        CallFunc::create(this, &MainSence::isTramTrue)));
}

// The sheep slides down, waits a moment at the bottom, and is back on top.
void MainSence::tapSlide() {
    AudioPlayer::shared().playEffect("s82pointslide.wav");
    showSign(rideLayer_, 1, 1.5f, false);
    rideLayer_->removeChildByTag(kSheepTag);
    Sprite* sheep = addRideSprite(rideLayer_, "s82sheep2.png", {195, 440}, 10, kSheepTag);
    sheep->runAction(Sequence::create(MoveTo::create(1, {156, 367}), DelayTime::create(1),
                                      CallFunc::create(this, &MainSence::removeSheep),
                                      CallFunc::create(this, &MainSence::isSliderTrue)));
}

void MainSence::removeSheep() {
    rideLayer_->removeChildByTag(kSheepTag);
    addRideSprite(rideLayer_, "s82sheep1.png", {195, 440}, 10, kSheepTag);
}

// The train climbs the first hill and rolls back, four times.
void MainSence::tapRoller() {
    AudioPlayer::shared().playEffect("s82pointroller.mp3");
    showSign(this, 4, 1.5f, false);
    if (Node* train = layoutChild(rideLayer_, kRideLayout, kTrainTag))
        train->runAction(Sequence::create(
            Repeat::create(PersonalApi::animate(PersonalApi::getbreatheArrayFrames(3, "s82train", 1), 0.8f),
                           4),
            CallFunc::create(this, &MainSence::isRollerTrue)));
}

void MainSence::tapBalloon() {
    AudioPlayer::shared().playEffect("pubclick.mp3");
    showSign(rideLayer_, 6, 1, true);
}

// Every gondola rocks three times; the wheel is ready again when the last one stops.
void MainSence::tapWheel() {
    AudioPlayer::shared().playEffect("s82pointwheels.wav");
    showSign(rideLayer_, 7, 1.5f, false);
    for (int tag = kFirstGondola; tag <= kLastGondola; ++tag) {
        Node* gondola = layoutChild(rideLayer_, kRideLayout, tag);
        if (!gondola) continue;
        FiniteTimeAction* rocking =
            Repeat::create(Sequence::create(RotateBy::create(0.25f, 7), RotateBy::create(0.5f, -14),
                                            RotateBy::create(0.25f, 7)),
                           3);
        if (tag == kLastGondola)
            gondola->runAction(Sequence::create(rocking, CallFunc::create(this, &MainSence::isRotionTrue)));
        else
            gondola->runAction(rocking);
    }
}

void MainSence::tapBumperCars() {
    AudioPlayer::shared().playEffect("pubclick.mp3");
    showSign(rideLayer_, 8, 1, true);
}

void MainSence::tapStore() {
    AudioPlayer::shared().playEffect("pubclick.mp3");
    rideLayer_->runAction(CallFuncND::create(this, &MainSence::canRepleaceSence, 9));
}

void MainSence::tapMerryGoRound() {
    AudioPlayer::shared().playEffect("pubclick.mp3");
    showSign(rideLayer_, 10, 1.5f, true);
}

void MainSence::tapSeesaw() {
    AudioPlayer::shared().playEffect("pubclick.mp3");
    showSign(rideLayer_, 110, 1, true);
}

void MainSence::showBrand(Node*, std::intptr_t tag) {
    for (const NameSound& name : kNameSounds)
        if (name.tag == tag) AudioPlayer::shared().playEffect(name.sound);
    if (Node* sign = layoutChild(brandLayer_, kBrandLayout, static_cast<int>(tag))) {
        keepOnScreen(sign);
        sign->setVisible(true);
    }
}

// A ride near either edge of the screen is tapped where only part of it shows: its sign moves
// in just far enough to be read whole at the park's panning position.
void MainSence::keepOnScreen(Node* sign) {
    auto home = signHomeX_.find(sign->tag());
    if (home == signHomeX_.end()) return;
    sign->setPosition(home->second, sign->position().y);
    Rect box = sign->boundingBox();
    float left = brandLayer_->convertToNodeSpace({0, 0}).x;
    float right = brandLayer_->convertToNodeSpace({Director::shared().winSize().width, 0}).x;
    float shift = std::max(0.0f, left - box.minX()) + std::min(0.0f, right - box.maxX());
    sign->setPosition(home->second + shift, sign->position().y);
}

void MainSence::removeBrand(Node*, std::intptr_t tag) {
    if (Node* sign = layoutChild(brandLayer_, kBrandLayout, static_cast<int>(tag))) sign->setVisible(false);
}

// A ride with a game goes to the loader for it, unless that game is not in this build yet; the
// bumper cars and the merry-go-round only tell the host.
void MainSence::canRepleaceSence(Node*, std::intptr_t tag) {
    for (const RideScene& ride : kRideScenes) {
        if (ride.tag != tag) continue;
        SKLoading::replaceRunningScene(ride.value);
        return;
    }
    for (int closed : kClosedRides)
        if (closed == tag) JNItools::callJavaStaticIntegerMathod("sendMSG_CantOpenScene", 0);
}

void MainSence::backMainSence() {
    AudioPlayer::shared().playEffect("basebackaudio.mp3");
    Director::shared().replaceScene(VTMainScene::scene());
}
