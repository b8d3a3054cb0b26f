/*
 * Plays a two-car bumping game. Dragging seats one rider in each car; once both are taken a short
 * countdown starts the cars rocking, and a touch on a car makes it ram the other, which loses a
 * tenth of its health bar. When the cars are home again, their callbacks either resume the rocking
 * or find a bar empty, announce the winner and reset everything for a new game. carsRunning_
 * admits one ram at a time, and the nodes are reused from game to game, found through tags built
 * as rider number plus an offset.
 */
#include "rides/SKBumperCar.h"

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "rides/PlayerSex.h"
#include "rides/RideKit.h"
#include "shell/PersonalApi.h"

using namespace engine;

// The let's-go clips of the riders in the left and the right car. seat() fills them and readyGo()
// plays them; an empty one means that the rider has no such clip, as with the child.
std::string body1_sound;
std::string body2_sound;

namespace {

constexpr const char* kMusic = "s87backgroundmusic.mp3";
constexpr const char* kSheet = "Bumpercar";
constexpr const char* kBoySheet = "Bumpercar_boy_f";
constexpr const char* kGirlSheet = "Bumpercar_girl_f";

constexpr int kLeftCarTag = 6;
constexpr int kRightCarTag = 7;
constexpr int kLeftBarTag = 8;
constexpr int kRightBarTag = 9;
constexpr int kInCarTag = 1;  // a seated rider's tag inside its car
// Searched among a car's actions, not among nodes, so sharing the value 10 with kElephant does not
// mix the two up.
constexpr int kRockTag = 10;  // the action tag of a car's rocking
// Each rider's pictures share its number plus an offset: the sheep is 11 while waiting, 2011 while
// dragged, 1011 when seated, and its face is 3011.
constexpr int kDragOffset = 2000;
constexpr int kSeatedOffset = 1000;
constexpr int kFaceOffset = 3000;
constexpr int kFullHealth = 10;
constexpr Point kLeftHome{255, 592};
constexpr Point kRightHome{769, 592};
constexpr float kHiddenFaceX = -1000;
constexpr float kFaceY = 706;
constexpr float kCarWidth = 280;  // the ram closes the gap between the cars down to this

// The numbers must stay consecutive and in the order of kRiders, because the seated sprites are
// reached by index as tag - kElephant.
enum RiderTag { kElephant = 10, kSheep = 11, kChild = 12, kCayman = 13 };

struct Rider {
    int tag;
    const char* stem;  // waiting figure stem + n, drag figure stem + "pull" + n, seated stem + "sit" + n
    Point position;
    int pullFrames;
    Point seat;  // in the car; the child's depends on player_sex (below)
    const char* face;
};
constexpr Rider kRiders[] = {
    {kElephant, "s87elephant", {267, 119}, 2, {133, 210}, "s87face1.png"},
    {kSheep, "s87sheep", {464, 114}, 2, {126, 159}, "s87face5.png"},
    {kChild, "s87child", {601, 101}, 3, {}, nullptr},
    {kCayman, "s87cayman", {732, 137}, 3, {125, 178}, "s87face2.png"},
};
// What a seated animal says: its honk at once, its let's-go voice at the start (the child says neither).
struct RiderSounds {
    int tag;
    const char* honk;
    const char* letsGo;
};
constexpr RiderSounds kRiderSounds[] = {
    {kElephant, "s87elebumper.mp3", "s87eleletsgoon.mp3"},
    {kSheep, "s87sheepbumper.mp3", "s87sheepletsgoon.mp3"},
    {kCayman, "s87crocbumper.mp3", "s87crocletsgoon.mp3"},
};
constexpr Point kBoySeat{132, 196};
constexpr Point kGirlSeat{152, 192};
constexpr Point kChildSeatedStart{401, 101};

const Rider& riderOf(int tag) {
    for (const Rider& rider : kRiders)
        if (rider.tag == tag) return rider;
    // An unknown tag falls back to the elephant, so callers get a valid reference but no sign that
    // the lookup failed.
    return kRiders[0];
}

bool isBoy() {
    return player_sex == 1;
}

const char* childSheet() {
    return isBoy() ? kBoySheet : kGirlSheet;
}

std::string frameOf(const char* stem, const char* part, int n) {
    return PersonalApi::frameName((std::string(stem) + part).c_str(), n, 1);
}

// A picture in the middle of the top of the screen for a moment.
void flashPicture(SKBumperCar* layer, const char* frame, float seconds) {
    Sprite* picture = RideKit::spriteAt(frame, {512, 650});
    layer->addChild(picture, 9999);
    picture->runAction(Sequence::create(DelayTime::create(seconds), FadeOut::create(0.1f),
                                        CallFuncN::create(layer, &SKBumperCar::removeSelf)));
}

}  // namespace

FiniteTimeAction* getAnimateForArray(const std::string& stem) {
    std::vector<SpriteFrame*> frames;
    // Three frames of 0.15 s played twice make 0.9 s. With the 0.1 s wait in hitMethod the shake
    // ends 1 s after a ram starts, before the next ram is possible at 1.2 s, so one stored action
    // per rider can be used again.
    for (int n : {1, 2, 1})
        frames.push_back(SpriteFrameCache::shared().spriteFrameByName(frameOf(stem.c_str(), "sit", n)));
    return Repeat::create(Animate::create(Animation::create(frames, 0.15f)), 2);
}

Scene* SKBumperCar::scene() {
    return Scene::withLayer<SKBumperCar>();
}

// The bumper-car floor as it is built: the four riders waiting at the bottom, the two empty cars at
// the top with their signs and full health bars.
SKBumperCar::SKBumperCar() {
    Sprite* background = Sprite::createWithFile("s87bg.jpg");
    background->setPosition(512, 384);
    addChild(background, 0);

    PersonalApi::addPlist(kSheet);
    auto addWaiting = [this](const Rider& rider) {
        Sprite* figure = RideKit::spriteAt(frameOf(rider.stem, "", 1), rider.position);
        PersonalApi::buildActionStayFirst(3, rider.stem, 1, 0.2f, 1.0f, figure, 0);
        addChild(figure, 1, rider.tag);
    };
    addWaiting(riderOf(kElephant));
    addWaiting(riderOf(kSheep));
    addWaiting(riderOf(kCayman));
    // The child's sheet depends on player_sex and has to be loaded before a sprite is made from
    // the child's frames.
    PersonalApi::addPlist(childSheet());
    addWaiting(riderOf(kChild));

    // The drag figures are built at the riders' places and above the cars. They are hidden by the
    // resetGame() call at the end of the constructor, and inTouchEvent shows one when its rider is
    // lifted.
    for (int tag : {kElephant, kSheep, kCayman, kChild}) {
        const Rider& rider = riderOf(tag);
        Sprite* figure = RideKit::spriteAt(frameOf(rider.stem, "pull", 1), rider.position);
        std::string stem = std::string(rider.stem) + "pull";
        PersonalApi::buildActionStayFirst(rider.pullFrames, stem.c_str(), 1, 0.2f, 0, figure, 0);
        addChild(figure, 10, tag + kDragOffset);
    }

    auto addCar = [this](const char* frame, const char* overlay, Point home, int tag) {
        Sprite* car = RideKit::spriteAt(frame, home);
        Sprite* front = Sprite::createWithFrameName(overlay);
        front->setAnchorPoint({0, 0});
        front->setPosition(0, 0);
        // The overlay lies at 5 and a seated rider at 1, so the rider appears behind the car's
        // front.
        car->addChild(front, 5);
        addChild(car, 1, tag);
    };
    addCar("s87carsit2.png", "s87car2.png", kLeftHome, kLeftCarTag);
    addCar("s87carsit1.png", "s87car1.png", kRightHome, kRightCarTag);

    addChild(RideKit::spriteAt("s87sign.png", {255, 706}), 2);
    addChild(RideKit::spriteAt("s87blood1.png", {237, 703}), 3, kLeftBarTag);
    Sprite* rightSign = RideKit::spriteAt("s87sign.png", {755, 706});
    rightSign->setFlipX(true);
    addChild(rightSign, 2);
    Sprite* rightBar = RideKit::spriteAt("s87blood1.png", {769, 703});
    rightBar->setFlipX(true);
    addChild(rightBar, 3, kRightBarTag);

    // Same order as the rider numbers: the child, 12, is written to index 2. The members hold
    // references, so a seated sprite lives on while it is in no car.
    RefPtr<Node>* seats[] = {&elephantSeat_, &sheepSeat_, &childSeat_, &caymanSeat_};
    for (const Rider& rider : kRiders) {
        Point at = rider.tag == kChild ? kChildSeatedStart : rider.position;
        Sprite* seated = RideKit::spriteAt(frameOf(rider.stem, "sit", 1), at);
        seated->setTag(rider.tag + kSeatedOffset);
        *seats[rider.tag - kElephant] = seated;
    }

    for (const Rider& rider : kRiders) {
        const char* face =
            rider.tag == kChild ? (isBoy() ? "s87faceboy.png" : "s87facegirl.png") : rider.face;
        addChild(RideKit::spriteAt(face, {kHiddenFaceX, kFaceY}), 3, rider.tag + kFaceOffset);
        hurtActions_[rider.tag] = getAnimateForArray(rider.stem);
    }

    RideKit::rideBackButton(this, MenuItem::bind(this, &SKBumperCar::backCall));
    waitingRiders_ = {kElephant, kSheep, kChild, kCayman};
    AudioPlayer::shared().preloadMusic(kMusic);
    // Has to come last, since it moves the cars and hides the drag figures and faces made above,
    // and car() is used there without a null check.
    resetGame();
}

SKBumperCar::~SKBumperCar() {
    SpriteFrameCache::shared().removeSpriteFramesFromFile(std::string(childSheet()) + ".plist");
    SpriteFrameCache::shared().removeSpriteFramesFromFile(std::string(kSheet) + ".plist");
    TextureCache::shared().removeUnusedTextures();
}

void SKBumperCar::onEnter() {
    Layer::onEnter();
    AudioPlayer::shared().playMusic(kMusic, true);
    setKeypadEnabled(true);
}

// Leaving the stage stops this scene's music here rather than in the destructor, which may run
// after the next scene has started its own.
void SKBumperCar::onExit() {
    AudioPlayer::shared().stopMusic(false);
    Director::shared().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

void SKBumperCar::keyBackClicked() {
    RideKit::sendCloseAppMessage("jni:jni-java 执行完毕----BumperCar");
}

void SKBumperCar::backCall(MenuItem*) {
    RideKit::backToParkMap();
}

Node* SKBumperCar::car(bool left) const {
    return getChildByTag(left ? kLeftCarTag : kRightCarTag);
}

Node* SKBumperCar::dragFigure(int rider) const {
    return getChildByTag(rider + kDragOffset);
}

Node* SKBumperCar::seatedSprite(int rider) const {
    const RefPtr<Node>* seats[] = {&elephantSeat_, &sheepSeat_, &childSeat_, &caymanSeat_};
    // The range check covers the value 0 that leftRider_ and rightRider_ hold while a car is
    // empty; it gives null instead of an index of -10.
    return rider >= kElephant && rider <= kCayman ? seats[rider - kElephant]->get() : nullptr;
}

// A new game: every rider waiting, both cars empty at home, both bars full.
void SKBumperCar::resetGame() {
    setTouchEnabled(true);
    for (const Rider& rider : kRiders) {
        if (Node* figure = getChildByTag(rider.tag)) figure->setVisible(true);
        if (Node* figure = dragFigure(rider.tag)) figure->setVisible(false);
        if (auto* face = dynamic_cast<Sprite*>(getChildByTag(rider.tag + kFaceOffset))) {
            face->setFlipX(false);
            face->setPositionX(kHiddenFaceX);
        }
        if (auto* seated = dynamic_cast<Sprite*>(seatedSprite(rider.tag))) {
            seated->setFlipX(false);
            // Detached without cleanup and still held by its member, the sprite can be added to
            // either car in the next game. It must have left its car before seat() adds it again.
            seated->removeFromParent(false);
        }
    }
    car(true)->setPosition(kLeftHome);
    car(false)->setPosition(kRightHome);
    for (int bar : {kLeftBarTag, kRightBarTag})
        if (Node* node = getChildByTag(bar)) node->setScale(1);
    waitingRiders_ = {kElephant, kSheep, kChild, kCayman};
    draggedRider_ = nullptr;
    leftCarFree_ = rightCarFree_ = true;
    dragIndex_ = -1;
    carsRunning_ = false;
    leftHealth_ = rightHealth_ = kFullHealth;
    leftRider_ = rightRider_ = 0;
}

void SKBumperCar::inTouchEvent(int tag, Point point) {
    draggedRider_ = dragFigure(tag);
    if (Node* figure = getChildByTag(tag)) figure->setVisible(false);
    if (draggedRider_) {
        draggedRider_->setPosition(point);
        draggedRider_->setVisible(true);
    }
}

// A finger on a waiting rider picks it up; while the cars run, a finger on a car makes it ram.
bool SKBumperCar::touchBegan(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    for (std::size_t i = 0; i < waitingRiders_.size(); ++i) {
        Node* figure = getChildByTag(waitingRiders_[i]);
        if (figure && figure->boundingBox().containsPoint(p)) {
            inTouchEvent(waitingRiders_[i], p);
            // The position in waitingRiders_, not the tag; seat() uses it to erase the rider from
            // the list.
            dragIndex_ = static_cast<std::int32_t>(i);
        }
    }
    if (carsRunning_) {
        if (car(true)->boundingBox().containsPoint(p)) {
            // Cleared before the ram so that further touches on the cars do nothing until the cars
            // are home and CarLAction or CarRAction sets it again.
            carsRunning_ = false;
            hitMethod(true);
        } else if (car(false)->boundingBox().containsPoint(p)) {
            carsRunning_ = false;
            hitMethod(false);
        }
    }
    return true;
}

// The rider follows the finger and sits down as soon as it reaches a free car, the left one first.
void SKBumperCar::touchMoved(Touch* touch) {
    if (!draggedRider_) return;
    Point p = convertToNodeSpace(touch->location());
    draggedRider_->setPosition(p);
    // The sprite's tag gives the rider back: 2013 - 2000 is 13, the crocodile figure. seat()
    // clears draggedRider_, so later moves of the same finger return at the top.
    int rider = draggedRider_->tag() - kDragOffset;
    if (leftCarFree_ && car(true)->boundingBox().containsPoint(p))
        seat(rider, true);
    else if (rightCarFree_ && car(false)->boundingBox().containsPoint(p))
        seat(rider, false);
    else
        return;
    if (leftCarFree_ || rightCarFree_) return;
    for (int waiting : waitingRiders_)
        if (Node* figure = getChildByTag(waiting)) figure->setVisible(false);
    // touchEnded shows the riders still in this list again, so it has to be emptied here or the
    // two left over would reappear when the finger lifts.
    waitingRiders_.clear();
    // The 1.5 s let the second rider's speech bubble, 1 s plus 0.1 s of fading, disappear before
    // the start picture comes up.
    scheduleOnce(
        "readyGo", [this](float) { readyGo(); }, 1.5f);
}

// Let go anywhere else, the rider goes back to its place.
void SKBumperCar::touchEnded(Touch*) {
    dragIndex_ = -1;
    // Covers a rider dropped outside the cars. One that sat down was erased from the list by
    // seat(), so its waiting figure stays hidden.
    for (int waiting : waitingRiders_)
        if (Node* figure = getChildByTag(waiting)) figure->setVisible(true);
    if (draggedRider_) draggedRider_->setVisible(false);
    draggedRider_ = nullptr;
}

// The rider sits in the car (mirrored in the left one), honks, shows its face on the car's sign
// and says hello in a speech bubble.
void SKBumperCar::seat(int tag, bool left) {
    const Rider& rider = riderOf(tag);
    (left ? leftRider_ : rightRider_) = tag;
    (left ? leftCarFree_ : rightCarFree_) = false;

    auto* seated = static_cast<Sprite*>(seatedSprite(tag));
    seated->setPosition(tag == kChild ? (isBoy() ? kBoySeat : kGirlSeat) : rider.seat);
    std::string& voice = left ? body1_sound : body2_sound;
    // Cleared first because the child has no entry in kRiderSounds; otherwise the clip of the
    // previous game's rider in this car would be played for it.
    voice.clear();
    for (const RiderSounds& sounds : kRiderSounds) {
        if (sounds.tag != tag) continue;
        AudioPlayer::shared().playEffect(sounds.honk);
        voice = sounds.letsGo;
    }
    Node* inCar = car(left);
    if (left) {
        // Mirrors the seat as well as the picture: the elephant's x of 133 becomes the car's width
        // minus 133. The x was set anew above, so repeated games do not flip it back and forth.
        seated->setPositionX(inCar->contentSize().width - seated->position().x);
        seated->setFlipX(true);
    }
    inCar->addChild(seated, 1, kInCarTag);
    if (Node* figure = getChildByTag(tag)) figure->setVisible(false);

    if (auto* face = dynamic_cast<Sprite*>(getChildByTag(tag + kFaceOffset))) {
        face->setFlipX(!left);
        float x = left ? (isBoy() ? 256 : 259) : (isBoy() ? 758 : 755);
        face->setPosition(x, kFaceY);
    }

    if (dragIndex_ >= 0 && dragIndex_ < static_cast<std::int32_t>(waitingRiders_.size()))
        waitingRiders_.erase(waitingRiders_.begin() + dragIndex_);
    if (draggedRider_) draggedRider_->setVisible(false);
    draggedRider_ = nullptr;

    Sprite* bubble = Sprite::createWithFrameName(left ? "s83word1.png" : "s83word2.png");
    bubble->setPosition(left ? Point(177, 119) : Point(-164, 119));
    bubble->setPosition(PersonalApi::getRelativePositionByRelativePosition(seated, bubble));
    seated->addChild(bubble);
    bubble->runAction(Sequence::create(DelayTime::create(1.0f), FadeOut::create(0.1f),
                                       CallFuncN::create(this, &SKBumperCar::removeSelf)));
}

// "Let's go!": the riders' voices, then the cars start rocking 2 s later.
void SKBumperCar::readyGo() {
    // The picture is gone after 1.8 + 0.1 = 1.9 s, just before the cars move. Counted from the
    // second rider sitting down, the rocking starts after 1.5 + 2 = 3.5 s.
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create(this, &SKBumperCar::realMove)));
    flashPicture(this, "s83sentence2.png", 1.8f);
    for (const std::string* voice : {&body1_sound, &body2_sound})
        if (!voice->empty()) AudioPlayer::shared().playEffect(*voice);
}

void SKBumperCar::realMove() {
    carsRunning_ = true;
    CarLAction();
    CarRAction();
}

namespace {
void rock(Node* car, float dx) {
    // A relative move and its reverse bring the car back to where it began every 1.2 s. The left
    // car gets 70 and the right one -70, so they approach and part together.
    MoveBy* there = MoveBy::create(0.6f, Point(dx, 0));
    Action* rocking = RepeatForever::create(Sequence::create(there, there->reverse()));
    rocking->setTag(kRockTag);
    car->runAction(rocking);
}
}  // namespace

void SKBumperCar::CarLAction() {
    // Also the callback at the end of a ram, so the result is checked when the car is home again
    // and the last hit is seen in full.
    if (isOver()) return;
    carsRunning_ = true;
    rock(car(true), 70);
}

void SKBumperCar::CarRAction() {
    if (isOver()) return;
    carsRunning_ = true;
    rock(car(false), -70);
}

// The touched car dashes into the other one, which hops back, shakes its rider and loses a health
// point; sparks fly where they meet.
void SKBumperCar::hitMethod(bool leftRams) {
    Node* left = car(true);
    Node* right = car(false);
    // The rocking has to stop before the positions are read, or the cars would move on and the gap
    // and the crash point would no longer fit.
    left->stopActionByTag(kRockTag);
    right->stopActionByTag(kRockTag);
    // With both cars at home the gap is 769 - 255 - 280 = 234; with both at the inner end of their
    // rocking it is 234 - 140 = 94. Multiplied by away it is positive for a left ram and negative
    // for a right one.
    float gap = right->position().x - left->position().x - kCarWidth;
    Point crash{leftRams ? right->position().x - right->contentSize().width / 2
                         : left->position().x + left->contentSize().width / 2,
                left->position().y - left->contentSize().height / 2 + 80};

    Node* rammer = leftRams ? left : right;
    Node* rammed = leftRams ? right : left;
    float away = leftRams ? 1 : -1;  // the direction the rammed car is pushed
    auto carAction = [this](bool isLeft) {
        return isLeft ? CallFunc::create(this, &SKBumperCar::CarLAction)
                      : CallFunc::create(this, &SKBumperCar::CarRAction);
    };
    // The dash takes 0.1 s and the return 1.1 s. The absolute MoveTo removes the offset left by
    // the interrupted rocking, so the next rocking starts from home.
    rammer->runAction(Sequence::create(MoveBy::create(0.1f, Point(gap * away, 0)),
                                       MoveTo::create(1.1f, leftRams ? kLeftHome : kRightHome),
                                       carAction(leftRams)));
    // The wait matches the dash, so the car hops when it is struck. 0.1 + 0.4 + 0.4 + 0.3 = 1.2 s
    // equals the rammer's time; keep the two sums equal, because the first car home opens the way
    // for the next ram.
    rammed->runAction(
        Sequence::create(DelayTime::create(0.1f), JumpBy::create(0.4f, Point(50 * away, 0), 30, 1),
                         JumpBy::create(0.4f, Point(50 * away, 0), 20, 1),
                         MoveTo::create(0.3f, leftRams ? kRightHome : kLeftHome), carAction(!leftRams)));
    int hurt = leftRams ? rightRider_ : leftRider_;
    // The count() test keeps the [] lookup from adding an empty entry for a number that has no
    // stored action.
    if (Node* rider = rammed->getChildByTag(kInCarTag); rider && hurtActions_.count(hurt))
        rider->runAction(Sequence::create(DelayTime::create(0.1f), hurtActions_[hurt].get()));
    std::int32_t& health = leftRams ? rightHealth_ : leftHealth_;
    --health;
    // Ten points map to a scale of 1, so after the first hit 9 x 0.1 gives 0.9 and after the tenth
    // the bar has no width.
    if (Node* bar = getChildByTag(leftRams ? kRightBarTag : kLeftBarTag))
        bar->setScaleX(static_cast<float>(health) * 0.1f);

    ParticleSystem* sparks = RideKit::addParticles("bumper_crash.plist", this, crash, 1000);
    // Hidden until hitEffectCall shows them after 0.1 s, when the dash arrives, together with the
    // crash sound.
    sparks->setVisible(false);
    sparks->runAction(
        Sequence::create(DelayTime::create(0.1f), CallFuncN::create(this, &SKBumperCar::hitEffectCall)));
    flashPicture(this, "s83word2.png", 1.0f);
    AudioPlayer::shared().playEffect("pubbumpercars.wav");
}

// A car out of health: the cars stop, stars rain over the winner's sign, and a new game follows.
bool SKBumperCar::isOver() {
    // More than a test: at zero health it also ends the game. A ram takes one point from one car,
    // so a bar reaches exactly 0 and the two cannot run out together.
    if (leftHealth_ != 0 && rightHealth_ != 0) return false;
    setTouchEnabled(false);
    carsRunning_ = false;
    // Also drops the callback still waiting on the other car, which would otherwise call isOver()
    // again and announce the win twice.
    car(true)->stopAllActions();
    car(false)->stopAllActions();
    AudioPlayer::shared().playEffect("s87win.mp3");
    RideKit::addParticles("bumper_win.plist", this, leftHealth_ == 0 ? Point(747, 706) : Point(268, 706), 0);
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create(this, &SKBumperCar::resetGame)));
    return true;
}

void SKBumperCar::hitEffectCall(Node* node) {
    AudioPlayer::shared().playEffect("s87crash.mp3");
    node->setVisible(true);
}

void SKBumperCar::removeSelf(Node* node) {
    node->removeFromParent(true);
}
