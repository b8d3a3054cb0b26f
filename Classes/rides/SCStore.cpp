/*
 * Runs a snack counter as a chain of timed actions in which one finished step calls the next. A
 * touch picks a machine, a variant is drawn at random, and a container slides in, is filled and
 * gives way to a snack that flies to the child; taps then bite it away and the counter opens
 * again. The steps share the chosen machine and variant, which stay fixed because orderReady_ is
 * false from startOrder until removeBox. Sprites are found by tags computed from the machine's
 * number, so the tag offsets, the art table and the order table have to agree.
 */
#include "rides/SCStore.h"

#include <cstdlib>

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "home/MainSence.h"
#include "rides/PlayerSex.h"
#include "rides/RideKit.h"
#include "shell/PersonalApi.h"

using namespace engine;

namespace {

constexpr const char* kMusic = "s85backgroundmusic.mp3";
constexpr int kChildTag = 222;
constexpr int kPopcornMachineTag = 151;
constexpr int kPopcornButtonTag = 4;
constexpr int kPressedOffset = 10;  // from a button's tag to its pressed look's
constexpr int kStreamOffset = 20;   // from a machine to its ice-cream stream
// Gives the dispensing sprites tags 501 to 503 for machines 1 to 3, which fit between cone B's 500
// and the box's 504. A further ice-cream machine numbered 4 or 5 would share a tag with the box or
// with cone A, and a removal by tag could then take the wrong sprite.
constexpr int kDispenserOffset = 500;
constexpr int kSnackTag = 1000;
constexpr int kIceSign = 2;
constexpr int kPopcornSign = 20;
constexpr int kBites = 4;
constexpr Point kChildHand{644, 126};
constexpr Point kPopcornMachineAt{998, 609};
constexpr const char* kPopcornMachineFrame = "S85Popcorn1.png";

// Fixed art of the store sheet, all at z -1.
struct Art {
    int tag;
    const char* stem;
    Point at;
    bool visible;
};
// The last digit of a tag is the machine: 11 to 13 are pressed looks, 21 to 23 streams, 101 to 104
// shadows for variant 1 and 201 to 204 shadows for variant 2. These start hidden and an order
// turns them on. Pieces with tag 0 are permanent and are not looked up.
constexpr Art kFixedArt[] = {
    {11, "s85Ice_ButtonA2", {263, 646}, false},      {12, "s85Ice_ButtonB2", {408, 651}, false},
    {13, "s85Ice_ButtonC2", {566, 656}, false},      {0, "s85Ice_ButtonA", {256, 607}, true},
    {0, "s85Ice_ButtonB", {410, 606}, true},         {0, "s85Ice_ButtonC", {568, 609}, true},
    {21, "s85Ice_Apillar", {254, 406}, false},       {22, "s85Ice_Bpillar", {400, 407}, false},
    {23, "s85Ice_Cpillar", {562, 406}, false},       {101, "s85Ice_ConeAShadow", {252, 327}, false},
    {102, "s85Ice_ConeAShadow", {398, 328}, false},  {103, "s85Ice_ConeAShadow", {562, 333}, false},
    {201, "s85Ice_ConeBShadow", {252, 306}, false},  {202, "s85Ice_ConeBShadow", {398, 306}, false},
    {203, "s85Ice_ConeBShadow", {562, 311}, false},  {104, "S85PopcornB_Shadow", {1016, 331}, false},
    {204, "S85PopcornA_Shadow", {1016, 331}, false},
};

// The pulsing ice-cream buttons, tags 1, 2, 3.
struct IceButton {
    const char* frame;
    Point at;
};
constexpr IceButton kIceButtons[] = {
    {"s85Ice_ButtonA1.png", {262, 646}},
    {"s85Ice_ButtonB1.png", {408, 651}},
    {"s85Ice_ButtonC1.png", {566, 656}},
};

struct ChildLook {
    const char* stem;
    Point at;
};
constexpr ChildLook kGirl{"S85Girl_Blink", {260, 127}};
constexpr ChildLook kBoy{"S85Boy_Blink", {968, 124}};

// One order, by machine k (1..3 ice cream, 4 popcorn) and variant v: the container sliding in,
// the ice-cream machine's dispensing sprite and its timing (none for popcorn), and the snack.
struct Order {
    int containerTag;
    const char* containerFrame;
    Point start;
    Point stop;
    float slide;
    const char* dispenseStem;  // frames 1..3; null for popcorn, whose machine animates instead
    Point dispenseAt;
    float dispenseDelay;   // per frame
    float dispensePause;   // after the last frame
    const char* foodStem;  // frame 1 is the snack as served, 2..4 after each bite
    Point foodAt;
};
constexpr int kConeA = 505;
constexpr int kConeB = 500;
constexpr int kBox = 504;
// The row is the machine minus 1 and the column the variant minus 1, so popcorn in variant 2 is
// kOrders[3][1]. The columns must stay in step with the shadow tags, 100 + machine for the first
// and 200 + machine for the second. Some snack stems differ only in the case of one letter, such
// as s85Food_ConeA and s85Food_Conea, and name different frames, so keep their spelling.
constexpr Order kOrders[4][2] = {
    {{kConeA,
      "s85Ice_ConeA.png",
      {-50, 327},
      {252, 327},
      0.5f,
      "s85Ice_A",
      {252, 401},
      0.17f,
      0.8f,
      "s85Food_ConeA",
      {252, 327}},
     {kConeB,
      "s85Ice_ConeB.png",
      {-50, 306},
      {252, 306},
      0.5f,
      "s85Ice_A",
      {252, 346},
      0.7f,
      0.8f,
      "s85Food_Conea",
      {252, 306}}},
    {{kConeA,
      "s85Ice_ConeA.png",
      {-50, 328},
      {398, 328},
      0.55f,
      "s85Ice_B",
      {398, 400},
      0.5f,
      0.5f,
      "s85Food_ConeB",
      {398, 328}},
     {kConeB,
      "s85Ice_ConeB.png",
      {-50, 306},
      {398, 306},
      0.55f,
      "s85Ice_B",
      {398, 350},
      0.5f,
      0.5f,
      "s85Food_Coneb",
      {398, 306}}},
    {{kConeA,
      "s85Ice_ConeA.png",
      {-50, 333},
      {562, 333},
      0.6f,
      "s85Ice_C",
      {562, 407},
      0.5f,
      0.5f,
      "s85Food_ConeC",
      {562, 333}},
     {kConeB,
      "s85Ice_ConeB.png",
      {-50, 311},
      {562, 311},
      0.6f,
      "s85Ice_C",
      {562, 353},
      0.5f,
      0.5f,
      "s85Food_Conec",
      {562, 311}}},
    {{kBox,
      "S85PopcornB1.png",
      {1274, 331},
      {1016, 331},
      0.4f,
      nullptr,
      {},
      0,
      0,
      "s85Food_popcornB",
      {1016, 331}},
     {kBox,
      "S85PopcornA1.png",
      {1274, 331},
      {1016, 331},
      0.4f,
      nullptr,
      {},
      0,
      0,
      "s85Food_popcornA",
      {1016, 311}}},
};
// Indexed by variant minus 1 and in step with the popcorn row of kOrders: variant 1 is B and
// variant 2 is A, for the sliding box, its shadow and the snack alike.
constexpr const char* kBoxStems[2] = {"S85PopcornB", "S85PopcornA"};

// The popcorn draw starts from the clock, so each visit pops its own sequence of boxes.
void reseedFromClock() {
    // Runs at each popcorn order, just before startOrder draws, so the box follows from the second
    // in which the machine was touched. An ice-cream order does not reseed; it takes the next
    // number of the sequence already running.
    srand48(static_cast<long>(secondsNow()));
}

// The shadow under the container of machine k in variant v.
int shadowTag(int machine, int variant) {
    // Machine 3 in variant 1 gives 103, and popcorn in variant 2 gives 204. showThings turns this
    // shadow on and changFood turns the same one off, which works because neither number changes
    // during an order.
    return (variant == 1 ? 100 : 200) + machine;
}

int drawVariant() {
    // lrand48 returns no negative numbers, so the remainder is 0 or 1 and the result 1 or 2, as
    // the tables indexed by variant minus 1 require.
    return static_cast<int>(lrand48() % 2 + 1);
}

RepeatForever* pulse(float up, float down) {
    // ScaleTo aims at an absolute size, so the beat does not drift however long it runs. Stopping
    // it leaves the button at the size it had at that moment.
    return RepeatForever::create(Sequence::create(ScaleTo::create(1, up), ScaleTo::create(1, down)));
}

}  // namespace

Scene* SCStore::scene() {
    return Scene::withLayer<SCStore>();
}

// The store as it opens: the machines with their buttons pulsing, the popcorn machine with its fan
// spinning, and the chosen child blinking in front of the counter.
SCStore::SCStore() {
    setTouchEnabled(true);
    Sprite* background = Sprite::createWithFile("S85Bj.jpg");
    background->setPosition(640, 384);
    background->setScaleX(1.25f);
    addChild(background, 0);
    PersonalApi::unitBackButton(this, MenuItem::bind(this, &SCStore::backMainSence));

    // Both sheets have to exist before the calls below: addchildSpr and the art loop add to
    // storeBatch_ without checking it.
    storeBatch_ = PersonalApi::addBatchNode("storeImage", this, 0);
    signBatch_ = PersonalApi::addBatchNode("storeBrandImage", this, 1);
    PersonalApi::creatSpriteByPlist("strorBrandSprite.plist", "storeBrand", signBatch_);
    orderReady_ = true;
    addchildSpr();
    for (const Art& art : kFixedArt)
        createSprite(nullptr, art.at.x, art.at.y, art.stem, art.visible, art.tag, storeBatch_);

    for (int i = 0; i < 3; ++i) {
        Sprite* button = RideKit::spriteAt(kIceButtons[i].frame, kIceButtons[i].at);
        storeBatch_->addChild(button, 0, i + 1);
        button->runAction(pulse(1.1f, 0.9f));
        // Pushed in machine order, so machine k sits at index k - 1. touchBegan and startOrder
        // index the list that way, and the popcorn button therefore has to be pushed fourth.
        orderButtons_.emplace_back(button);
    }
    Sprite* popcornButton = RideKit::spriteAt("S85Popcorn_Boutton1.png", {898, 474});
    storeBatch_->addChild(popcornButton, 0, kPopcornButtonTag);
    PersonalApi::buildAction(2, "S85Popcorn_Boutton", 1, 0.6f, 0, popcornButton);
    popcornButton->runAction(pulse(1.12f, 0.88f));
    orderButtons_.emplace_back(popcornButton);
    createSprite(nullptr, 898, 474, "S85Popcorn_Boutton", false, kPopcornButtonTag + kPressedOffset,
                 storeBatch_);
    createSprite(nullptr, 998, 722, "S85Popcorn_Fan0", true, 0, storeBatch_);

    storeBatch_->addChild(RideKit::spriteAt(kPopcornMachineFrame, kPopcornMachineAt), 1, kPopcornMachineTag);
    Sprite* fan = RideKit::spriteAt("S85Popcorn_Fan.png", {994, 665});
    storeBatch_->addChild(fan, -1);
    fan->runAction(RepeatForever::create(RotateBy::create(2, 360)));

    AudioPlayer::shared().preloadMusic(kMusic);
}

SCStore::~SCStore() {
    orderButtons_.clear();
    SpriteFrameCache::shared().removeSpriteFramesFromFile("storeImage.plist");
    TextureCache::shared().removeUnusedTextures();
    removeAllChildren();
}

void SCStore::onEnter() {
    Layer::onEnter();
    AudioPlayer::shared().playMusic(kMusic, true);
    setKeypadEnabled(true);
}

void SCStore::onExit() {
    AudioPlayer::shared().stopMusic(true);
    Director::shared().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

void SCStore::backMainSence(MenuItem*) {
    Director::shared().replaceScene(MainSence::scene());
}

void SCStore::addchildSpr() {
    // Taking the old child away first keeps a single node under this tag, so a repeated call
    // replaces the child instead of adding a second one. A player_sex other than 1 gives the girl.
    storeBatch_->removeChildByTag(kChildTag);
    const ChildLook& child = player_sex == 1 ? kBoy : kGirl;
    storeBatch_->addChild(RideKit::spriteAt(PersonalApi::frameName(child.stem, 1, 4), child.at), 0,
                          kChildTag);
    runChildAction(child.stem, true, 6);
}

void SCStore::runChildAction(const char* stem, bool, int frameCount) {
    if (Node* child = storeBatch_->getChildByTag(kChildTag))
        PersonalApi::buildAction(frameCount, stem, 4, 0.17f, 0, child);
}

void SCStore::createSprite(Node*, float x, float y, const char* stem, bool visible, int tag, Node* sheet) {
    Sprite* sprite = RideKit::spriteAt(std::string(stem) + ".png", {x, y});
    sprite->setVisible(visible);
    sheet->addChild(sprite, -1, tag);
}

Node* SCStore::popcornMachine() const {
    // Looked up by tag at each call because showThings replaces this sprite during a popcorn
    // order; a pointer kept from the constructor would go stale.
    return storeBatch_->getChildByTag(kPopcornMachineTag);
}

// A finger on the popcorn machine or on an ice-cream button orders, while the store is ready.
// Every touch is claimed, so one that begins during an order can still end as a bite.
bool SCStore::touchBegan(Touch* touch) {
    if (!orderReady_) return true;
    Point p = convertToNodeSpace(touch->location());
    Node* machine = popcornMachine();
    if (machine && machine->boundingBox().containsPoint(p)) {
        reseedFromClock();
        startOrder(kPopcorn, "s85pointpop.wav");
        return true;
    }
    for (int k = 1; k <= 3; ++k) {
        // The button's box is tested whether or not the button is visible, so one that an earlier
        // order hid still takes the next order.
        if (!orderButtons_[k - 1]->boundingBox().containsPoint(p)) continue;
        startOrder(k, "s85ponitice.mp3");
        return true;
    }
    return true;
}

// The touched button stays pressed, every button stops pulsing for good, and the cone or the box
// slides in under the machine.
void SCStore::startOrder(int machine, const char* touchSound) {
    orderButtons_[machine - 1]->setVisible(false);
    AudioPlayer::shared().playEffect(touchSound);
    // Has to be set before the servesPopcorn() calls below, which read it to choose the layer and
    // the steps. The later callbacks take no arguments and read it too.
    selectedMachine_ = machine;
    for (auto& button : orderButtons_) button->stopAllActions();
    if (Node* pressed = storeBatch_->getChildByTag(machine + kPressedOffset)) pressed->setVisible(true);
    orderReady_ = false;
    foodVariant_ = drawVariant();

    const Order& order = kOrders[machine - 1][foodVariant_ - 1];
    Sprite* container = RideKit::spriteAt(order.containerFrame, order.start);
    storeBatch_->addChild(container, servesPopcorn() ? -1 : 0, order.containerTag);
    // For popcorn the box's own sequence carries the order through to changFood. For ice cream it
    // ends at showThings, because the dispenser created there times the filling and calls
    // changFood itself.
    std::vector<FiniteTimeAction*> steps;
    if (servesPopcorn()) {
        steps = {CallFunc::create(this, &SCStore::playLetPopAudio),
                 MoveTo::create(order.slide, order.stop),
                 DelayTime::create(0.5f),
                 CallFunc::create(this, &SCStore::showThings),
                 RideKit::animateOnce(2, kBoxStems[foodVariant_ - 1], 1, 0.5f),
                 DelayTime::create(0.8f),
                 CallFunc::create(this, &SCStore::changFood)};
    } else {
        steps = {CallFunc::create(this, &SCStore::playLetIceAudio), MoveTo::create(order.slide, order.stop),
                 DelayTime::create(0.4f), CallFunc::create(this, &SCStore::showThings)};
    }
    container->runAction(Sequence::create(steps));
}

// Ice cream pours into the cone; or the popcorn machine starts popping over the box.
void SCStore::showThings() {
    int k = selectedMachine_;
    if (servesPopcorn()) {
        // A fresh sprite in the same place drops the animation of an earlier order and starts
        // again from the first frame. It must carry the same tag, or popcornMachine() would no
        // longer find it.
        storeBatch_->removeChildByTag(kPopcornMachineTag);
        Sprite* machine = RideKit::spriteAt(kPopcornMachineFrame, kPopcornMachineAt);
        storeBatch_->addChild(machine, 1, kPopcornMachineTag);
        runAction(
            Sequence::create(DelayTime::create(0.3f), CallFunc::create(this, &SCStore::playPopUpdownAudio)));
        machine->runAction(RideKit::animateOnce(4, "S85Popcorn", 1, 0.4f));
    } else {
        const Order& order = kOrders[k - 1][foodVariant_ - 1];
        if (Node* stream = storeBatch_->getChildByTag(k + kStreamOffset)) stream->setVisible(true);
        Sprite* dispenser =
            RideKit::spriteAt(PersonalApi::frameName(order.dispenseStem, 1, 1), order.dispenseAt);
        storeBatch_->addChild(dispenser, -1, k + kDispenserOffset);
        // The filling lasts three frames plus the pause: machine 1 takes 3 x 0.17 + 0.8 = 1.31 s
        // in variant 1 and 3 x 0.7 + 0.8 = 2.9 s in variant 2, the other two machines 3 x 0.5 +
        // 0.5 = 2 s.
        dispenser->runAction(Sequence::create(
            RideKit::animateOnce(3, order.dispenseStem, 1, order.dispenseDelay),
            DelayTime::create(order.dispensePause), CallFunc::create(this, &SCStore::changFood)));
    }
    if (Node* shadow = storeBatch_->getChildByTag(shadowTag(k, foodVariant_))) shadow->setVisible(true);
    // Runs on the sheet, not on the dispenser: in the quickest order changFood removes the
    // dispenser after 1.31 s, before these 1.4 s are over, and the stream would then stay on
    // screen.
    storeBatch_->runAction(
        Sequence::create(DelayTime::create(1.4f), CallFunc::create(this, &SCStore::gotoNext)));
}

void SCStore::gotoNext() {
    if (servesPopcorn()) return;
    if (Node* stream = storeBatch_->getChildByTag(selectedMachine_ + kStreamOffset))
        stream->setVisible(false);
}

// The filled snack flies to the child. Its word and sign follow from the store sheet, timed to the
// landing, so that a bite taken in mid-flight (which replaces the snack) does not silence them.
void SCStore::changFood() {
    int k = selectedMachine_;
    const Order& order = kOrders[k - 1][foodVariant_ - 1];
    foodStem_ = order.foodStem;
    Sprite* snack = RideKit::spriteAt(PersonalApi::frameName(order.foodStem, 1, 1), order.foodAt);
    storeBatch_->addChild(snack, -1, kSnackTag);
    storeBatch_->removeChildByTag(order.containerTag);
    if (!servesPopcorn()) storeBatch_->removeChildByTag(k + kDispenserOffset);
    if (Node* shadow = storeBatch_->getChildByTag(shadowTag(k, foodVariant_))) shadow->setVisible(false);

    constexpr float kFlight = 1;
    snack->runAction(MoveTo::create(kFlight, kChildHand));
    storeBatch_->runAction(Sequence::create(
        DelayTime::create(kFlight),
        CallFunc::create(this, servesPopcorn() ? &SCStore::playPopSound : &SCStore::playIceSound),
        CallFuncND::create(this, &SCStore::showBrand, servesPopcorn() ? kPopcornSign : kIceSign),
        DelayTime::create(0.2f), CallFunc::create(this, &SCStore::canEat)));
}

void SCStore::showBrand(Node*, std::intptr_t tag) {
    if (Node* sign = signBatch_->getChildByTag(static_cast<int>(tag))) sign->setVisible(true);
    // Kept because disappearBrand is called 1.2 s later through a CallFunc that passes no
    // argument, so it has to read here which sign to hide.
    shownSign_ = static_cast<int>(tag);
    signBatch_->runAction(
        Sequence::create(DelayTime::create(1.2f), CallFunc::create(this, &SCStore::disappearBrand)));
}

void SCStore::disappearBrand() {
    if (Node* sign = signBatch_->getChildByTag(shownSign_)) sign->setVisible(false);
}

void SCStore::canEat() {}

// A tap on the snack takes a bite, also while it is still flying; the fourth finishes it.
void SCStore::touchEnded(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    Node* snack = storeBatch_->getChildByTag(kSnackTag);
    // No snack exists before changFood or after removeBox, so the touch that placed the order ends
    // here without counting as a bite.
    if (!snack || !snack->boundingBox().containsPoint(p)) return;
    ++biteCount_;
    if (biteCount_ < kBites) {
        storeBatch_->removeChild(snack);
        // Bite 1 shows frame 2 and bite 3 shows frame 4; a fourth bite has no frame of its own.
        // The new sprite is placed in the child's hand, so a bite in mid-flight cuts the flight
        // short.
        storeBatch_->addChild(
            RideKit::spriteAt(PersonalApi::frameName(foodStem_.c_str(), biteCount_ + 1, 1), kChildHand), 0,
            kSnackTag);
        AudioPlayer::shared().playEffect(servesPopcorn() ? "s85eatpopcorn.wav" : "s85eatice.wav");
        return;
    }
    // Touches stay off until removeBox, so a fifth tap cannot count while the last piece is still
    // shown, which for popcorn is another 0.8 s.
    setTouchEnabled(false);
    if (servesPopcorn()) {
        storeBatch_->runAction(
            Sequence::create(DelayTime::create(0.8f), CallFunc::create(this, &SCStore::removeBox)));
    } else {
        AudioPlayer::shared().playEffect("s85eatice.wav");
        storeBatch_->runAction(CallFunc::create(this, &SCStore::removeBox));
    }
}

void SCStore::removeBox() {
    AudioPlayer::shared().playEffect(player_sex == 1 ? "s85boyyummy.mp3" : "s85girlyummy.mp3");
    storeBatch_->removeChildByTag(kSnackTag);
    setTouchEnabled(true);
    // Without this the next snack would start at four bites and be finished by its first tap.
    biteCount_ = 0;
    orderReady_ = true;
}

void SCStore::playLetIceAudio() {
    AudioPlayer::shared().playEffect("s85letsice.mp3");
}

void SCStore::playLetPopAudio() {
    AudioPlayer::shared().playEffect("s85letspop.mp3");
}

void SCStore::playIceSound() {
    AudioPlayer::shared().playEffect("pubicecream.wav");
}

void SCStore::playPopSound() {
    AudioPlayer::shared().playEffect("pubpopcorn.wav");
}

void SCStore::playPopUpdownAudio() {
    AudioPlayer::shared().playEffect("s85popdown.mp3");
}
