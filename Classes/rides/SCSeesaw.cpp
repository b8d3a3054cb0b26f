#include "rides/SCSeesaw.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "rides/PlayerSex.h"
#include "shell/PersonalApi.h"
#include "shell/SKLoading.h"

using namespace engine;

namespace {

constexpr const char* kMusic = "s83backgroundmousic.mp3";
constexpr const char* kSitSound = "s83seesawupdown.wav";
constexpr const char* kEffects[] = {
    "pubimlight.mp3",     "pubimweight.mp3",  "publetsseesaw.wav",   "pubseesaw.wav",
    "s83catletsgoon.mp3", "s83catweight.mp3", "s83crocletsgoon.mp3", "s83croclight.mp3",
    "s83crocweight.mp3",  "s83dogweight.mp3", "s83doglight.mp3",     "s83dogletsgoon.mp3",
    "s83elewight.mp3",    "s83elelight.mp3",  "s83catlight.mp3",     "s83eleletsgoon.mp3",
    "basebackaudio.mp3",  kSitSound,          "s83sitdown.wav",
};

// A character's number is its tag and its weight; its shadow, dragged and seat pictures add these.
constexpr int kShadowTags = 100;
constexpr int kDraggedTags = 200;
constexpr int kSeatTags = 300;
constexpr int kElephant = 5;
constexpr int kCharacterCount = 5;
constexpr int kSmallSeatsPerSide = 3;
constexpr int kBoardTag = 3;
constexpr int kFrontLegTag = 4;
constexpr float kBoardX = 484;
// Tapped lines divide the seesaw at this x, not at the board's.
constexpr float kLineDivider = 512;
// A dragged picture let go this low goes back to the ground.
constexpr float kGroundY = 250;
constexpr float kLiftDistance = 10;
// Between the seat a character leaves and the next seat out.
constexpr float kSeatGap = 80;

struct Character {
    const char* stem;  // standing frames stem1 ... stem3, breathing 1, 2, 3, 2
    Point at;
    const char* shadow;
    float breathDelay;
    const char* pullStem;
    int pullFrames;
    const char* seat;
};
constexpr Character kCat{"s83cat", {722, 87}, "s80shadow5.png", 0.6f, "s83catpull", 3, "s83sit4.png"};
constexpr Character kDog{"s83dog", {486, 89}, "s80shadow2.png", 0.6f, "s83dogpull", 3, "s83sit3.png"};
constexpr Character kBoy{"s83boy", {618, 128}, "s80shadow3.png", 0.65f, "s83boypull", 3, "s83sit2.png"};
constexpr Character kGirl{"s83girl", {618, 128}, "s80shadow4.png", 0.65f, "s83girlpull", 3, "s83sit1.png"};
constexpr Character kCrocodile{"s83cayman",     {832, 145}, "s80shadow6.png", 0.7f,
                               "s80caymanpull", 3,          "s83sit5.png"};
constexpr Character kElephantFigures{"s83elephant",     {300, 167}, "s80shadow1.png", 0.8f,
                                     "s83elephantpull", 2,          "s83sit6.png"};

// Character 1 to 5; the child is the boy when player_sex is 1 and the girl otherwise.
const Character& character(int no) {
    static constexpr const Character* kByNumber[] = {&kCat, &kDog, &kGirl, &kCrocodile, &kElephantFigures};
    if (no == 3 && player_sex == 1) return kBoy;
    return *kByNumber[no - 1];
}

// The seesaw's parts, in drawing order.
struct Part {
    const char* frame;
    Point at;
    int tag;
};
constexpr Part kParts[] = {
    {"s83_legfront.png", {467, 355}, kFrontLegTag}, {"s83_board.png", {484, 379}, kBoardTag},
    {"s83_legback.png", {510, 324}, Node::kNoTag},  {"s83_handrail.png", {320, 419}, Node::kNoTag},
    {"s83_handrail.png", {648, 371}, Node::kNoTag},
};
constexpr float kStartRotation = 9;
constexpr float kSwingDegrees = 18;

// Where a character sits down: per side and tilt, the small characters' seats (nearest the middle
// first) and the elephant's place at the end of the board.
struct SitDown {
    Point slots[kSmallSeatsPerSide];
    Point elephant;
};
// The elephant's right seat in the right-down tilt hangs off the right handrail (648, 371): the reach
// 111 = ((775 / 2) - 164) / 2 is integer arithmetic and the rotation value 9 goes to cos and sin as
// it is, in radians.
Point elephantRightDownSeat() {
    constexpr int reach = ((775 / 2) - 164) / 2;
    constexpr double rotation = kStartRotation;
    return {static_cast<float>(648 - reach * std::cos(rotation) + 20),
            static_cast<float>(371 + reach * std::sin(rotation))};
}
// Indexed [side][tilt]: side 0 left, 1 right; tilt 0 left-down, 1 right-down.
const SitDown kSitDown[2][2] = {
    {{{{280, 441}, {205, 431}, {135, 421}}, {210, 411}}, {{{265, 509}, {195, 524}, {135, 539}}, {210, 491}}},
    {{{{693, 507}, {763, 522}, {833, 537}}, {763, 502}},
     {{{703, 441}, {773, 431}, {833, 421}}, elephantRightDownSeat()}},
};

// Where the riders go when the seesaw moves: per side, down and up.
struct Places {
    Point seatsDown[kSmallSeatsPerSide];
    Point seatsUp[kSmallSeatsPerSide];
    Point elephantDown;
    Point elephantUp;
};
constexpr Places kPlaces[2] = {
    {{{265, 441}, {195, 431}, {135, 421}}, {{265, 509}, {195, 524}, {135, 539}}, {210, 411}, {210, 491}},
    {{{703, 441}, {773, 431}, {833, 421}}, {{703, 509}, {773, 524}, {833, 539}}, {758, 411}, {758, 491}},
};
// The handrails (left, right) per tilt: 0 left-down, 1 right-down.
constexpr Point kRails[2][2] = {{{320, 371}, {648, 419}}, {{320, 419}, {648, 371}}};

// The speech bubbles: which line each kind speaks and where it goes from its speaker's seat picture.
enum class Line { None, Light, Heavy, GoOn };
struct Bubble {
    Line line;
    bool placed;
    Point offset;
};
constexpr Bubble kBubbles[] = {
    {Line::None, false, {0, 0}},     {Line::Light, true, {172, 83}}, {Line::Light, true, {-172, 83}},
    {Line::None, true, {172, 83}},   {Line::None, false, {0, 0}},    {Line::GoOn, true, {263, 122}},
    {Line::GoOn, true, {-258, 122}}, {Line::Heavy, true, {191, 83}}, {Line::Heavy, true, {-191, 83}},
};
constexpr int kBubbleKinds = 8;
constexpr int kBoardBubble = 3;

struct Voice {
    int speaker;
    const char* light;
    const char* heavy;
    const char* goOn;
};
constexpr Voice kVoices[] = {
    {301, "s83catlight.mp3", "s83catweight.mp3", "s83catletsgoon.mp3"},
    {302, "s83doglight.mp3", "s83dogweight.mp3", "s83dogletsgoon.mp3"},
    {304, "s83croclight.mp3", "s83crocweight.mp3", "s83crocletsgoon.mp3"},
    {305, "s83elelight.mp3", "s83elewight.mp3", "s83eleletsgoon.mp3"},
};
// The child speaks for every other speaker.
constexpr Voice kChildVoice{303, "pubimlight.mp3", "pubimweight.mp3", "publetsseesaw.wav"};

const Voice& voiceOf(int speaker) {
    for (const Voice& voice : kVoices)
        if (voice.speaker == speaker) return voice;
    return kChildVoice;
}

// The weighing. Each case is found from the tilt and the seating (the number seated: 4, or 3 for three
// or fewer; where the elephant sits; how the small characters split; how the side weights compare). It
// names the movement (0 swings: the seesaw stays; 1: it tips over; 4 or 5: the ride), the swing with
// no sound before it, who speaks when the handled character has left the seesaw, what turns the
// bubble, and how long touches stay off.
enum class Tilt { LeftDown, RightDown };
enum class ElephantAt { Nowhere, Left, Right };
enum class Split { Any, ThreeLeft, ThreeRight, TwoAndTwo, NobodyLeft, SomebodyLeft };
// The left side's weight against the right side's.
enum class Weights { Any, Lighter, NotLighter, Heavier, NotHeavier };
enum class Speaker { Elephant, FirstLeft, FirstRight, FirstSeated };
enum class TurnedBy { Speaker, Elephant, FirstRight };
// Counts of small characters, left and right, each within [min, max]; by default no counts at all.
struct Counts {
    int leftMin = 1, leftMax = 0, rightMin = 1, rightMax = 0;
    constexpr bool holds(int left, int right) const {
        return left >= leftMin && left <= leftMax && right >= rightMin && right <= rightMax;
    }
};
constexpr Counts kAlways{0, kSmallSeatsPerSide, 0, kSmallSeatsPerSide};
// The usual speaker, and another one for some counts.
struct Fallback {
    Speaker usual;
    Counts when = {};
    Speaker instead = Speaker::Elephant;
};
// What turns the bubble for some counts; otherwise the speaker does.
struct Turn {
    TurnedBy by = TurnedBy::Speaker;
    Counts when = {};
};

struct WeighCase {
    const char* name;
    Tilt tilt;
    int riders;
    ElephantAt elephant;
    Split split;
    Weights weights;
    int swings;
    int silentSwing;  // 0: a sound before every swing
    float lock;
    Fallback fallback;
    Turn turn;
};

using T = Tilt;
using E = ElephantAt;
using S = Split;
using W = Weights;
using P = Speaker;
using B = TurnedBy;
// clang-format off
constexpr WeighCase kCases[] = {
    // case tilt      riders elephant  split             weights    swings silent lock  speaker  bubble turned by
    {"L1",  T::LeftDown,  4, E::Right,   S::Any,          W::Any,        4, 0, 4.0f, {P::Elephant}, {}},
    {"L2",  T::LeftDown,  4, E::Left,    S::Any,          W::Any,        5, 4, 5.0f, {P::Elephant}, {}},
    {"L3",  T::LeftDown,  4, E::Nowhere, S::ThreeRight,   W::Any,        1, 0, 1.0f, {P::FirstLeft}, {}},
    {"L4",  T::LeftDown,  4, E::Nowhere, S::ThreeLeft,    W::Any,        0, 0, 1.2f, {P::FirstLeft}, {}},
    {"L5",  T::LeftDown,  4, E::Nowhere, S::TwoAndTwo,    W::Lighter,    1, 0, 1.0f, {P::FirstRight}, {}},
    {"L6",  T::LeftDown,  4, E::Nowhere, S::TwoAndTwo,    W::NotLighter, 0, 0, 1.2f, {P::FirstRight}, {}},
    {"L7",  T::LeftDown,  3, E::Right,   S::Any,          W::Any,        1, 0, 2.2f, {P::Elephant}, {}},
    {"L8",  T::LeftDown,  3, E::Left,    S::Any,          W::Any,        0, 0, 1.2f, {P::FirstSeated}, {}},
    {"L9",  T::LeftDown,  3, E::Nowhere, S::Any,          W::Lighter,    1, 0, 1.0f,
     {P::FirstRight, {1, 1, 2, 2}, P::FirstLeft}, {B::FirstRight, {1, 2, 1, 1}}},
    {"L10", T::LeftDown,  3, E::Nowhere, S::Any,          W::NotLighter, 0, 0, 1.2f, {P::FirstLeft}, {}},
    {"R1",  T::RightDown, 4, E::Left,    S::Any,          W::Any,        4, 0, 4.0f, {P::Elephant}, {}},
    {"R2",  T::RightDown, 4, E::Right,   S::Any,          W::Any,        5, 0, 5.0f, {P::Elephant}, {}},
    {"R3",  T::RightDown, 4, E::Nowhere, S::ThreeLeft,    W::Any,        1, 0, 1.0f, {P::FirstRight}, {}},
    {"R4",  T::RightDown, 4, E::Nowhere, S::ThreeRight,   W::Any,        0, 0, 1.2f, {P::FirstLeft}, {}},
    {"R5",  T::RightDown, 4, E::Nowhere, S::TwoAndTwo,    W::Lighter,    0, 0, 1.5f, {P::FirstRight}, {}},
    {"R6",  T::RightDown, 4, E::Nowhere, S::TwoAndTwo,    W::NotLighter, 1, 1, 1.0f, {P::FirstLeft}, {}},
    {"R7",  T::RightDown, 3, E::Left,    S::Any,          W::Any,        1, 0, 1.0f,
     {P::Elephant}, {B::Elephant, kAlways}},
    {"R8",  T::RightDown, 3, E::Right,   S::Any,          W::Any,        0, 0, 1.5f, {P::Elephant}, {}},
    {"R9",  T::RightDown, 3, E::Nowhere, S::Any,          W::Heavier,    1, 0, 1.0f,
     {P::FirstLeft, {2, 2, 1, 1}, P::FirstRight}, {}},
    {"R10", T::RightDown, 3, E::Nowhere, S::NobodyLeft,   W::NotHeavier, 0, 0, 1.2f,
     {P::FirstRight, {0, 0, 1, 1}, P::FirstSeated}, {}},
    {"R11", T::RightDown, 3, E::Nowhere, S::SomebodyLeft, W::NotHeavier, 0, 0, 1.5f, {P::FirstRight}, {}},
};
// clang-format on
static_assert(sizeof kCases / sizeof kCases[0] == 21, "one row per case of the weighing");

// The seating the weighing looks at.
struct Seating {
    Tilt tilt;
    int seated;
    ElephantAt elephant;
    int left, right;  // small characters per side
    int leftWeight, rightWeight;
};

constexpr bool splitHolds(Split split, const Seating& s) {
    switch (split) {
        case Split::Any:
            return true;
        case Split::ThreeLeft:
            return s.left == 3;
        case Split::ThreeRight:
            return s.right == 3;
        case Split::TwoAndTwo:
            return s.left == 2 && s.right == 2;
        case Split::NobodyLeft:
            return s.left == 0;
        case Split::SomebodyLeft:
            return s.left > 0;
    }
    return false;
}

constexpr bool weightsHold(Weights weights, const Seating& s) {
    switch (weights) {
        case Weights::Any:
            return true;
        case Weights::Lighter:
            return s.leftWeight < s.rightWeight;
        case Weights::NotLighter:
            return s.leftWeight >= s.rightWeight;
        case Weights::Heavier:
            return s.leftWeight > s.rightWeight;
        case Weights::NotHeavier:
            return s.leftWeight <= s.rightWeight;
    }
    return false;
}

constexpr bool caseHolds(const WeighCase& c, const Seating& s) {
    bool riders = c.riders == 4 ? s.seated == 4 : s.seated <= 3;
    return c.tilt == s.tilt && riders && c.elephant == s.elephant && splitHolds(c.split, s) &&
           weightsHold(c.weights, s);
}

const WeighCase* caseFor(const Seating& s) {
    for (const WeighCase& c : kCases)
        if (caseHolds(c, s)) return &c;
    return nullptr;
}

Node* first(const std::vector<RefPtr<Node>>& nodes) {
    return nodes.empty() ? nullptr : nodes.front().get();
}

int sideIndex(bool left) {
    return left ? 0 : 1;
}

}  // namespace

Scene* SCSeesaw::scene() {
    return Scene::withLayer<SCSeesaw>();
}

// The seesaw as it is built: the playground, the five characters breathing on the ground with their
// shadows, and the seesaw with its right end down.
SCSeesaw::SCSeesaw() {
    proload();

    Sprite* background = Sprite::createWithFile("s83background.jpg");
    background->setPosition(640, 384);
    background->setScaleX(1.25f);
    addChild(background, -2);
    PersonalApi::unitBackButton(this, MenuItem::bind(this, &SCSeesaw::backMainSence));

    PersonalApi::addBatchNode("seesawimage1", this, 3);
    sceneBatch_ = PersonalApi::addBatchNode("senceImage", this, -1);
    brandBatch_ = PersonalApi::addBatchNode("seesawBrand", this, 4);

    addSprit();
}

SCSeesaw::~SCSeesaw() {
    seated_.clear();
    leftSeats_.clear();
    rightSeats_.clear();
    SpriteFrameCache::shared().removeSpriteFramesFromFile("seesawimage1.plist");
    SpriteFrameCache::shared().removeSpriteFramesFromFile("seesawBrand.plist");
    SpriteFrameCache::shared().removeSpriteFramesFromFile("senceImage.plist");
    TextureCache::shared().removeUnusedTextures();
}

void SCSeesaw::proload() {
    AudioPlayer& audio = AudioPlayer::shared();
    audio.preloadMusic(kMusic);
    for (const char* effect : kEffects) audio.preloadEffect(effect);
}

void SCSeesaw::addSprit() {
    PersonalApi::creatSpriteByPlist("seesawBrandSprite.plist", "BrandSprite", brandBatch_);

    for (int no = kCharacterCount; no >= 1; --no) {
        const Character& who = character(no);
        Sprite* shadow = Sprite::createWithFrameName(who.shadow);
        shadow->setPosition(who.at);
        addChild(shadow, 0, kShadowTags + no);

        Sprite* standing = Sprite::createWithFrameName(PersonalApi::frameName(who.stem, 1, 1));
        standing->setPosition(who.at);
        standing->runAction(RepeatForever::create(
            PersonalApi::animate(PersonalApi::getbreatheArrayFrames(3, who.stem, 1), who.breathDelay)));
        addChild(standing, 0, no);

        Sprite* dragged = Sprite::createWithFrameName(PersonalApi::frameName(who.pullStem, 1, 1));
        dragged->setPosition(who.at);
        dragged->setVisible(false);
        dragged->runAction(RepeatForever::create(
            PersonalApi::animate(PersonalApi::getArrayOfFrames(who.pullFrames, who.pullStem, 1), 0.4f)));
        addChild(dragged, 10, kDraggedTags + no);
    }

    std::vector<Sprite*> parts;
    for (const Part& part : kParts) {
        Sprite* sprite = Sprite::createWithFrameName(part.frame);
        sprite->setPosition(part.at);
        if (part.tag == Node::kNoTag)
            sceneBatch_->addChild(sprite, 0);
        else
            sceneBatch_->addChild(sprite, 0, part.tag);
        parts.push_back(sprite);
    }
    board_ = parts[1];
    board_->setRotation(kStartRotation);
    railLeft_ = parts[3];
    railRight_ = parts[4];
}

void SCSeesaw::onEnter() {
    Layer::onEnter();
    AudioPlayer::shared().playMusic(kMusic, true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

void SCSeesaw::onExit() {
    unproload();
    removeAllChildren();
    AudioPlayer::shared().stopMusic(true);
    Director::shared().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

void SCSeesaw::backMainSence(MenuItem*) {
    AudioPlayer::shared().playEffect("basebackaudio.mp3");
    SKLoading::replaceRunningScene(SCENE_MAIN);
}

SCSeesaw::Side SCSeesaw::sideOf(float x) {
    return x < kBoardX ? Side::Left : Side::Right;
}

bool SCSeesaw::rightDown() const {
    return board_->rotation() > 0;
}

Sprite* SCSeesaw::seatOf(int no) const {
    return dynamic_cast<Sprite*>(getChildByTag(kSeatTags + no));
}

void SCSeesaw::createSitSprite(int no, bool, bool) {
    if (no < 1 || no > kCharacterCount) return;
    Sprite* seat = Sprite::createWithFrameName(character(no).seat);
    addChild(seat, 0, kSeatTags + no);
    seated_.emplace_back(seat);
}

void SCSeesaw::inTouchEvent(int no, Point p) {
    dragSprite_ = getChildByTag(kDraggedTags + no);
    for (int tag : {no, kShadowTags + no, kSeatTags + no})
        if (Node* node = getChildByTag(tag)) node->setVisible(false);
    AudioPlayer::shared().playEffect("s83raiseup.wav");
    if (dragSprite_) {
        dragSprite_->setPosition(p);
        dragSprite_->setVisible(true);
    }
}

void SCSeesaw::showBrand(Node*, std::intptr_t kind) {
    if (kind < 1 || kind > kBubbleKinds) return;
    const Bubble& bubble = kBubbles[kind];
    const Voice& voice = voiceOf(speakerTag_);
    const char* line = bubble.line == Line::Light   ? voice.light
                       : bubble.line == Line::Heavy ? voice.heavy
                       : bubble.line == Line::GoOn  ? voice.goOn
                                                    : nullptr;
    if (line) AudioPlayer::shared().playEffect(line);
    Node* sign = brandBatch_->getChildByTag(static_cast<int>(kind));
    if (!sign) return;
    Node* from = kind == kBoardBubble ? board_ : getChildByTag(speakerTag_);
    if (bubble.placed && from) sign->setPosition(from->position() + bubble.offset);
    sign->setVisible(true);
}

void SCSeesaw::removeBrand(Node*, std::intptr_t kind) {
    if (Node* sign = brandBatch_->getChildByTag(static_cast<int>(kind))) sign->setVisible(false);
}

void SCSeesaw::playUpdownAudio() {
    AudioPlayer::shared().playEffect("s83sitdown.wav");
}

// One finger at a time: a second one would take the character over from the first and leave the first
// one's dragged picture hanging in the air for good.
bool SCSeesaw::touchBegan(Touch* touch) {
    if (fingerDown_) return false;
    fingerDown_ = touchDown(convertToNodeSpace(touch->location()));
    return fingerDown_;
}

// A finger on a seated character may become a tap or a lift; one on a standing character lifts it at
// once; one on the empty board makes the seesaw say its name.
bool SCSeesaw::touchDown(Point p) {
    tapPending_ = true;
    maySayWeight_ = true;
    seatingChanged_ = false;
    for (const RefPtr<Node>& seat : seated_) {
        if (seat->boundingBox().containsPoint(p)) {
            touchStart_ = p;
            return true;
        }
    }
    for (int no = 1; no <= kCharacterCount; ++no) {
        Node* standing = getChildByTag(no);
        if (!standing || !standing->isVisible() || !standing->boundingBox().containsPoint(p)) continue;
        inTouchEvent(no, p);
        tapPending_ = false;
        draggedIndex_ = no;
        return true;
    }
    if (board_->boundingBox().containsPoint(p)) {
        AudioPlayer::shared().playEffect("pubseesaw.wav");
        sceneBatch_->runAction(Sequence::create(
            CallFunc::create(this, &SCSeesaw::closeTouch), CallFuncND::create(this, &SCSeesaw::showBrand, 3),
            DelayTime::create(1.5f), CallFuncND::create(this, &SCSeesaw::removeBrand, 3),
            DelayTime::create(0.5f), CallFunc::create(this, &SCSeesaw::openTouch)));
    }
    return false;
}

// A seated character is lifted once the finger has moved more than 10 points; a lifted one follows it.
void SCSeesaw::touchMoved(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    bool moved =
        std::fabs(p.x - touchStart_.x) > kLiftDistance || std::fabs(p.y - touchStart_.y) > kLiftDistance;
    if (moved && tapPending_) {
        for (const RefPtr<Node>& seat : seated_) {
            if (!seat->boundingBox().containsPoint(p)) continue;
            draggedIndex_ = seat->tag() - kSeatTags;
            inTouchEvent(draggedIndex_, p);
            pickupX_ = p.x;
            seatingChanged_ = true;
            tapPending_ = false;
            maySayWeight_ = false;
            break;
        }
    }
    Node* dragged = getChildByTag(kDraggedTags + draggedIndex_);
    if (dragSprite_ && dragged && dragged->isVisible()) dragSprite_->setPosition(p);
}

// The finger lets go: a tapped character says its line, a dragged one sits down, goes back to its
// seat or to the ground, and the seesaw weighs the change.
void SCSeesaw::touchEnded(Touch* touch) {
    fingerDown_ = false;
    Point end = convertToNodeSpace(touch->location());
    if (tapPending_ && maySayWeight_) sayTappedLine(end);
    if (dragSprite_) dropDragged(end);
    openTouch();
    if (!lineSpeaking_ && seatingChanged_) weighSeesaw();
}

// The lower side says it is heavy, the upper side that it is light, with the bubble towards the
// middle; one alone, or a group with the seesaw to itself, says the go-on line instead.
void SCSeesaw::sayTappedLine(Point end) {
    tapPending_ = false;
    maySayWeight_ = false;
    if (seated_.empty()) return;
    bool elephantSeated = seatOf(kElephant) != nullptr;
    for (const RefPtr<Node>& seat : seated_) {
        if (!seat->boundingBox().containsPoint(end)) continue;
        speakerTag_ = seat->tag();
        float x = seat->position().x;
        int kind;
        if (seated_.size() == 1) {
            kind = x < kLineDivider ? 5 : 6;
        } else if (rightDown()) {
            if (leftCount_ == 0 && rightCount_ > 0 && !elephantSeated)
                kind = first(rightSeats_)->position().x < kLineDivider ? 5 : 6;
            else
                kind = x < kLineDivider ? 1 : x > kLineDivider ? 8 : bubbleKind_;
        } else {
            if (rightCount_ == 0 && leftCount_ > 0 && !elephantSeated)
                kind = first(leftSeats_)->position().x < kLineDivider ? 5 : 6;
            else
                kind = x < kLineDivider ? 7 : 2;
        }
        bubbleKind_ = kind;
        lineSpeaking_ = true;
        runAction(Sequence::create(CallFuncND::create(this, &SCSeesaw::showBrand, kind),
                                   DelayTime::create(0.8f),
                                   CallFuncND::create(this, &SCSeesaw::removeBrand, kind),
                                   DelayTime::create(0.4f), CallFunc::create(this, &SCSeesaw::notPlaySound)));
    }
}

void SCSeesaw::backToGround(int no) {
    for (int tag : {no, kShadowTags + no})
        if (Node* node = getChildByTag(tag)) node->setVisible(true);
}

void SCSeesaw::dropDragged(Point end) {
    closeTouch();
    int no = draggedIndex_;
    Node* dragged = getChildByTag(kDraggedTags + no);
    if (!dragged || !dragged->isVisible()) return;
    dragged->setVisible(false);
    Sprite* seat = seatOf(no);
    if (!seat) {
        bool low = dragged->position().y <= kGroundY;
        if (low || seated_.size() >= 4)
            backToGround(no);
        else
            seatFromGround(no, end);
        return;
    }
    seatingChanged_ = true;
    if (dragged->position().y > kGroundY) {
        AudioPlayer::shared().playEffect(kSitSound);
        seat->setVisible(true);
    } else {
        leaveSeesaw(no, seat);
    }
    lineSpeaking_ = false;
}

// A character from the ground sits on the side the finger let go over, if there is room for it: the
// elephant needs the side to itself, a small character a free seat on a side without the elephant.
void SCSeesaw::seatFromGround(int no, Point end) {
    Side side = sideOf(end.x);
    bool left = side == Side::Left;
    int& count = left ? leftCount_ : rightCount_;
    Node* elephant = seatOf(kElephant);
    bool endTaken = elephant && sideOf(elephant->position().x) == side;
    bool refused = endTaken || (no == kElephant ? count > 0 : count == kSmallSeatsPerSide);
    if (refused) {
        backToGround(no);
        return;
    }
    seatingChanged_ = true;
    createSitSprite(no, false, false);
    Sprite* seat = seatOf(no);
    seat->setFlipX(left);
    AudioPlayer::shared().playEffect(kSitSound);
    const SitDown& seats = kSitDown[sideIndex(left)][rightDown() ? 1 : 0];
    (left ? leftWeight_ : rightWeight_) += no;
    if (no == kElephant) {
        seat->setPosition(seats.elephant);
        return;
    }
    ++count;
    (left ? leftSeats_ : rightSeats_).emplace_back(seat);
    seat->setPosition(seats.slots[count - 1]);
}

// A seated character taken down to the ground: the ones further out move in to close the gap.
void SCSeesaw::leaveSeesaw(int no, Node* seat) {
    bool left = sideOf(pickupX_) == Side::Left;
    std::vector<RefPtr<Node>>& seats = left ? leftSeats_ : rightSeats_;
    int& count = left ? leftCount_ : rightCount_;
    if (count >= 2) {
        Point seatAt = seat->position();
        Point remembered{0, 0};
        for (const RefPtr<Node>& other : seats) {
            if (!other->isVisible()) continue;
            float x = other->position().x;
            bool furtherOut = left ? x < seatAt.x : x > seatAt.x;
            if (!furtherOut) continue;
            bool nextOut = left ? x > seatAt.x - kSeatGap : x < seatAt.x + kSeatGap;
            if (nextOut) {
                remembered = other->position();
                other->setPosition(seatAt);
            } else {
                other->setPosition(remembered);
            }
        }
    }
    if (no != kElephant) {
        --count;
        seats.erase(std::remove(seats.begin(), seats.end(), seat), seats.end());
    }
    (left ? leftWeight_ : rightWeight_) -= no;
    RefPtr<Node> keep(seat);
    seated_.erase(std::remove(seated_.begin(), seated_.end(), seat), seated_.end());
    removeChild(seat);
    backToGround(no);
}

// The seesaw weighs its sides: one character says the go-on line while the seesaw stays, tips over
// to the heavier side or, with the elephant against three, rides up and down. No touch meanwhile.
void SCSeesaw::weighSeesaw() {
    closeTouch();
    int n = seatedCount();
    if (n == 0 || n > 4) {
        openTouch();
        return;
    }
    Node* elephant = seatOf(kElephant);
    Seating seating{rightDown() ? Tilt::RightDown : Tilt::LeftDown,
                    n,
                    !elephant                                      ? ElephantAt::Nowhere
                    : sideOf(elephant->position().x) == Side::Left ? ElephantAt::Left
                                                                   : ElephantAt::Right,
                    leftCount_,
                    rightCount_,
                    leftWeight_,
                    rightWeight_};
    const WeighCase* weighing = caseFor(seating);
    if (!weighing) {
        log("SCSeesaw: no weighing for %d seated", n);
        openTouch();
        return;
    }

    auto pick = [&](Speaker who) -> Node* {
        switch (who) {
            case Speaker::Elephant:
                return elephant;
            case Speaker::FirstLeft:
                return first(leftSeats_);
            case Speaker::FirstRight:
                return first(rightSeats_);
            case Speaker::FirstSeated:
                return first(seated_);
        }
        return nullptr;
    };
    Node* speaker = seatOf(draggedIndex_);
    const Fallback& fallback = weighing->fallback;
    if (!speaker)
        speaker = pick(fallback.when.holds(leftCount_, rightCount_) ? fallback.instead : fallback.usual);
    if (!speaker) speaker = first(seated_);
    speakerTag_ = speaker->tag();
    Node* turner = speaker;
    if (weighing->turn.when.holds(leftCount_, rightCount_))
        turner = pick(weighing->turn.by == TurnedBy::Elephant ? Speaker::Elephant : Speaker::FirstRight);
    if (!turner) turner = speaker;
    bubbleKind_ = turner->position().x > kBoardX ? 6 : 5;
    runAction(Sequence::create(CallFuncND::create(this, &SCSeesaw::showBrand, bubbleKind_),
                               DelayTime::create(1.2f),
                               CallFuncND::create(this, &SCSeesaw::removeBrand, bubbleKind_)));

    if (weighing->swings > 0) swing(weighing->swings, weighing->silentSwing);
    runAction(Sequence::create(CallFunc::create(this, &SCSeesaw::closeTouch),
                               DelayTime::create(weighing->lock),
                               CallFunc::create(this, &SCSeesaw::openTouch)));
}

// The board swings to the other tilt and back again, a second a swing, with "s83sitdown.wav" before
// each one it sounds for; the riders and the handrails go up or down with it.
void SCSeesaw::swing(int swings, int silentSwing) {
    std::vector<bool> tilts;  // right-down after each swing
    bool tilt = rightDown();
    for (int i = 0; i < swings; ++i) tilts.push_back(tilt = !tilt);

    std::vector<FiniteTimeAction*> boardSteps;
    for (int i = 0; i < swings; ++i) {
        if (i + 1 != silentSwing) boardSteps.push_back(CallFunc::create(this, &SCSeesaw::playUpdownAudio));
        boardSteps.push_back(RotateBy::create(1, tilts[i] ? kSwingDegrees : -kSwingDegrees));
    }
    board_->runAction(Sequence::create(boardSteps));

    auto follow = [&](Node* node, auto placeFor) {
        std::vector<FiniteTimeAction*> steps;
        for (bool toRightDown : tilts) steps.push_back(MoveTo::create(1, placeFor(toRightDown)));
        node->runAction(Sequence::create(steps));
    };
    for (int side = 0; side < 2; ++side) {
        const std::vector<RefPtr<Node>>& seats = side == 0 ? leftSeats_ : rightSeats_;
        const Places& places = kPlaces[side];
        bool sideIsRight = side == 1;
        for (std::size_t i = 0; i < seats.size() && i < kSmallSeatsPerSide; ++i)
            follow(seats[i].get(), [&](bool toRightDown) {
                return toRightDown == sideIsRight ? places.seatsDown[i] : places.seatsUp[i];
            });
    }
    if (Node* elephant = seatOf(kElephant)) {
        bool right = sideOf(elephant->position().x) == Side::Right;
        const Places& places = kPlaces[sideIndex(!right)];
        follow(elephant, [&](bool toRightDown) {
            return toRightDown == right ? places.elephantDown : places.elephantUp;
        });
    }
    follow(railLeft_, [](bool toRightDown) { return kRails[toRightDown ? 1 : 0][0]; });
    follow(railRight_, [](bool toRightDown) { return kRails[toRightDown ? 1 : 0][1]; });
}
