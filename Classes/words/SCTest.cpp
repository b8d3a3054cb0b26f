#include "words/SCTest.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/particle_system.h"
#include "home/VTMainScene.h"
#include "shell/PersonalApi.h"
#include "shell/SKWinLayer.h"

using namespace engine;

namespace {

constexpr const char* kMusic = "s65backgroundmusic.mp3";
constexpr const char* kInfoList = "s89InFoList.plist";
constexpr int kBackgroundTag = 0;
constexpr int kLionTag = 6;
constexpr int kWordTag = 7;
constexpr int kCardPictureTag = 17;
constexpr int kDialogTag = 27;
constexpr int kFlashTag = 100;
constexpr int kClosed = 100;  // askedWord once its question is closed
constexpr int kWordCount = 12;
constexpr int kWrongWordCount = 10;  // words 10 and 11 are never offered as wrong gifts
constexpr int kQuestionsPerPhase = 6;
constexpr int kMostGifts = 4;
// Gift k is its stick 21 + 10k, its board 22 + 10k and its picture 23 + 10k.
constexpr int kStickTag = 21, kBoardTag = 22, kPictureTag = 23, kGiftStep = 10;
constexpr Point kLionAt{1020, 122};
constexpr float kDropHeight = 600;
constexpr float kGoneY = 1100;

// Word w is spoken from entry w; its picture and printed word are frames w + 1.
constexpr const char* kWordSounds[kWordCount] = {
    "unittitle.wav",   "pubseesaw.wav",      "pubbumpercars.wav", "pubmerrygoround.wav",
    "pubicecream.wav", "pubpopcorn.wav",     "pubballoon.wav",    "pubswing.wav",
    "pubslide.wav",    "pubferriswheel.wav", "pubtrampoline.wav", "pubrollercoaster.wav",
};

// The lion's moods: frames 1..count of the stem at 0.1 s each, how long the mood is held, and the
// sounds one of which it says.
struct Mood {
    const char* stem;
    int frames;
    bool forever;
    float hold;
    int soundCount;
    const char* sounds[3];
};
constexpr Mood kMoods[] = {
    {"s89wait", 7, true, 0.0f, 0, {}},
    {"s89say", 11, false, 1.1f, 0, {}},
    {"s89point", 8, false, 0.8f, 1, {"s65pointlion.mp3"}},
    {"s89happy", 10, false, 1.0f, 3, {"s65yippee.mp3", "s65good.mp3", "s65welldone.mp3"}},
    {"s89no", 4, false, 0.4f, 2, {"s65aoh.mp3", "s65nonono.mp3"}},
    {"s89sad", 4, false, 0.5f, 1, {"s65lionsad.wav"}},
};

// A number from 1 to n.
int randomFrom1To(int n) {
    return static_cast<int>(lrand48() % n) + 1;
}

std::string formatted(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

int giftTag(int base, int gift) {
    return base + kGiftStep * gift;
}

// The three parts of a gift drop from above, overshoot by 50 points and settle.
FiniteTimeAction* drop(Point to) {
    return Sequence::create(MoveTo::create(0.2f, Point(to.x, to.y - 50)), DelayTime::create(0.2f),
                            MoveTo::create(0.02f, to));
}

}  // namespace

Scene* SCTest::scene() {
    return Scene::withLayer<SCTest>();
}

int SCTest::rewardCountFor(int score) {
    return score >= 1 && score <= 3 ? 1 : score / 4;
}

// The game as it is built: a background of one of three variants, the decorations, the score
// sign, the waiting lion; half a second later the first gifts drop in.
SCTest::SCTest() {
    AudioPlayer::shared().preloadMusic(kMusic);
    winSize_ = Director::shared().winSize();
    testInfo_ = readPlistFile(kInfoList);
    bgVariant_ = randomFrom1To(3);  // the other fields start as declared

    sheetBack_ = PersonalApi::addBatchNode("testGame1", this, -1);
    sheetFront_ = PersonalApi::addBatchNode("testGame2", this, 1);

    PersonalApi::unitBackButton(this, [this](MenuItem*) { backMainSence(); });
    addBgView();
    setInterface();
}

SCTest::~SCTest() {
    SpriteFrameCache::shared().removeSpriteFramesFromFile("testGame1.plist");
    SpriteFrameCache::shared().removeSpriteFramesFromFile("testGame2.plist");
    TextureCache::shared().removeUnusedTextures();
}

void SCTest::onEnter() {
    Layer::onEnter();
    scoreLabel_ = Label::create("0", "ArialRoundedMTBold", 50);
    scoreLabel_->setColor({187, 132, 40});
    scoreLabel_->setPosition(1196, 718);
    addChild(scoreLabel_, 99);
    AudioPlayer::shared().playMusic(kMusic, true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

void SCTest::onExit() {
    AudioPlayer::shared().stopMusic(true);
    Director::shared().touchDispatcher().removeDelegate(this);
    Layer::onExit();
    removeAllChildren();
    signButton_ = nullptr;
    scoreLabel_ = nullptr;
}

void SCTest::after(float seconds, void (SCTest::*step)()) {
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(this, step)));
}

Sprite* SCTest::addFrameSprite(const std::string& frame, Point at, int z, int tag) {
    Sprite* sprite = Sprite::createWithFrameName(frame);
    sprite->setPosition(at);
    addChild(sprite, z, tag);
    return sprite;
}

void SCTest::addReward(std::vector<std::string>&) {}

// One call of addReward per reward earned, all filling one list of stickers.
std::vector<std::string> SCTest::countRewards() {
    rewardCount_ = rewardCountFor(score_);
    std::vector<std::string> stickers;
    for (int i = 0; i < rewardCount_; ++i) addReward(stickers);
    return stickers;
}

// Home: the rewards earned so far are counted first.
void SCTest::backMainSence() {
    countRewards();
    Director::shared().replaceScene(VTMainScene::scene());
}

void SCTest::addBgView() {
    removeChildByTag(kBackgroundTag);
    Sprite* background = Sprite::createWithFile(formatted("s89bg%d.jpg", bgVariant_));
    background->setPosition(winSize_.width / 2, winSize_.height / 2);
    background->setScaleX(1.25f);
    addChild(background, -1, kBackgroundTag);
}

void SCTest::setInterface() {
    for (const PlistValue& item : testInfo_["infoAry"].items()) {
        Sprite* decoration = Sprite::createWithFrameName(item["img"].text());
        decoration->setPosition(item["img_x"].floatValue(), item["img_y"].floatValue());
        addChild(decoration, item["zOrder"].intValue(), item["tag"].intValue());
    }
    signButton_ = Sprite::createWithFile("Flash_Sign.png");
    signButton_->setPosition(1152, 710);
    addChild(signButton_, 99);

    lionStyle_ = kWaiting;
    changeLionStyle();
    selectLevelGifts();
    after(0.5f, &SCTest::showBrand);
}

void SCTest::selectLevelGifts() {
    std::vector<int> words;
    for (int word = 0; word < kWordCount; ++word) words.push_back(word);
    wordOrder_ = PersonalApi::randomArrayIndex(words);
}

void SCTest::selectLevelGiftsTwo() {
    std::vector<int> firstSix(wordOrder_.begin(), wordOrder_.begin() + kQuestionsPerPhase);
    wordOrder_ = PersonalApi::randomArrayIndex(firstSix);
}

void SCTest::removeWordCard() {
    for (int tag : {kWordTag, kCardPictureTag, kDialogTag}) removeChildByTag(tag);
}

// One question: the last gifts go, three or four new ones drop in on their sticks, and the lion
// asks for its word.
void SCTest::showBrand() {
    removeWordCard();
    for (int gift = 0; gift < kMostGifts; ++gift)
        for (int base : {kStickTag, kBoardTag, kPictureTag}) removeChildByTag(giftTag(base, gift));

    long t = lrand48();
    int count = t % 3 == 0 ? 3 : 4;
    selectNowGifts(count);
    const PlistValue& places = testInfo_["giftsPosition"].at(static_cast<std::size_t>(t % 3));
    for (int gift = 0; gift < count; ++gift) {
        const PlistValue& place = places.at(static_cast<std::size_t>(gift));
        if (!place.isDict()) log("SCTest: %s has no gift place %d in layout %ld", kInfoList, gift, t % 3);
        Point rope(place["rope_x"].floatValue(), place["rope_y"].floatValue());
        Point board(place["img_x"].floatValue(), place["img_y"].floatValue());
        Point picture(board.x, bgVariant_ == 2 ? board.y - 15 : board.y);

        Sprite* stick =
            addFrameSprite("s89stick.png", {rope.x, rope.y + kDropHeight}, 2, giftTag(kStickTag, gift));
        stick->runAction(drop(rope));

        static constexpr float kBoardScales[] = {1.1f, 1.0f, 1.2f};
        Sprite* plate = addFrameSprite(formatted("s89board%d.png", bgVariant_),
                                       {board.x, board.y + kDropHeight}, 3, giftTag(kBoardTag, gift));
        plate->setScale(kBoardScales[lrand48() % 3]);
        plate->runAction(drop(board));

        int word = giftWords_[static_cast<std::size_t>(gift)];
        Sprite* shown = addFrameSprite(formatted("s89pic%d.png", word + 1),
                                       {picture.x, picture.y + kDropHeight}, 4, giftTag(kPictureTag, gift));
        shown->runAction(Sequence::create(drop(picture), DelayTime::create(1.5f),
                                          CallFunc::create(this, &SCTest::canTouchLion)));
    }
    AudioPlayer::shared().playEffect("s65carddown.mp3");
    after(0.3f, &SCTest::lionSayWantGifts);
}

// The gifts of a question: `count` different words of the first ten, the word asked among them
// exactly once.
void SCTest::selectNowGifts(int count) {
    currentWord_ = wordOrder_[static_cast<std::size_t>(questionInPhase_)];
    std::vector<int> offered;
    for (int word = 0; word < kWrongWordCount; ++word) offered.push_back(word);
    giftWords_.clear();
    for (int gift = 0; gift < count; ++gift) {
        std::size_t r = static_cast<std::size_t>(lrand48() % static_cast<long>(offered.size()));
        giftWords_.push_back(offered[r]);
        offered.erase(offered.begin() + static_cast<std::ptrdiff_t>(r));
    }
    for (int gift = 0; gift < count; ++gift) {
        if (giftWords_[static_cast<std::size_t>(gift)] == currentWord_) {
            rightTag_ = giftTag(kPictureTag, gift);
            return;
        }
    }
    int a = static_cast<int>(lrand48() % count);
    giftWords_[static_cast<std::size_t>(a)] = currentWord_;
    rightTag_ = giftTag(kPictureTag, a);
}

// The lion says the word; 1.5 s later the gifts may be touched.
void SCTest::lionSayWantGifts() {
    playWordSounds();
    after(1.5f, &SCTest::showWordBrand);
}

void SCTest::playWordSounds() {
    if (tries_ > 1 || (lionStyle_ != kWaiting && lionStyle_ != kPointing)) return;
    lionStyle_ = kSaying;
    changeLionStyle();
    AudioPlayer::shared().playEffect(kWordSounds[currentWord_]);
}

// The question opens: in the first phase the word's card shows beside the lion; in the second the
// lion says the word again if no answer came within 10 s.
void SCTest::showWordBrand() {
    askedWord_ = currentWord_;
    canTouchBrand();
    if (phase_ == 1) {
        removeWordCard();
        addFrameSprite(formatted("s89word%d.png", currentWord_ + 1), {762, 223}, 7, kWordTag);
        addFrameSprite(formatted("s89pic%d.png", currentWord_ + 1), {762, 229}, 6, kCardPictureTag)
            ->setScale(0.7f);
        addFrameSprite("s80dialogbox.png", {762, 209}, 0, kDialogTag);
    } else {
        after(10.0f, &SCTest::ifRepeatSound);
    }
}

void SCTest::ifRepeatSound() {
    if (askedWord_ == currentWord_) playWordSounds();
}

void SCTest::canTouchLion() {
    lionTouchable_ = 1;
}

void SCTest::canTouchBrand() {
    giftsTouchable_ = 1;
}

// A new lion in the current mood; it may be touched again once the mood has played, and it goes
// back to waiting then (the sad lion waits for the next question).
void SCTest::changeLionStyle() {
    const Mood& mood = kMoods[lionStyle_];
    lionStyleName_ = mood.stem;
    lionHold_ = mood.hold;
    if (mood.soundCount > 0)
        AudioPlayer::shared().playEffect(mood.sounds[mood.soundCount == 1 ? 0 : lrand48() % mood.soundCount]);

    removeChildByTag(kLionTag);
    Sprite* lion = addFrameSprite(lionStyleName_ + "1.png", kLionAt, 6, kLionTag);
    Animate* frames = PersonalApi::animate(PersonalApi::getArrayOfFrames(mood.frames, mood.stem, 1), 0.1f);
    lion->runAction(mood.forever ? static_cast<Action*>(RepeatForever::create(frames)) : frames);

    if (tries_ < 2) {
        if (lionStyle_ == kWaiting)
            canTouchLion();
        else if (lionStyle_ != kHappy && lionStyle_ != kSad)
            after(lionHold_, &SCTest::canTouchLion);
    }
    if (lionStyle_ != kSad) after(lionHold_, &SCTest::lionNomal);
}

// The hold is read now: a mood changed since this step was set decides.
void SCTest::lionNomal() {
    if (lionHold_ <= 0) return;
    lionStyle_ = kWaiting;
    changeLionStyle();
}

// A finger on the score sign clicks; on the lion it points; on a gift it answers.
bool SCTest::touchBegan(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    if (signButton_ && signButton_->boundingBox().containsPoint(p)) {
        AudioPlayer::shared().playEffect("pubclick.mp3");
        countRewards();
    }
    Node* lion = getChildByTag(kLionTag);
    if (lionTouchable_ == 1 && lion && lion->boundingBox().containsPoint(p)) {
        lionTouchable_ = 0;
        lionStyle_ = kPointing;
        changeLionStyle();
        return false;
    }
    for (int gift = 0; gift < kMostGifts && giftsTouchable_ == 1; ++gift) {
        Node* picture = getChildByTag(giftTag(kPictureTag, gift));
        if (picture && picture->boundingBox().containsPoint(p)) {
            compearGifts(picture->tag());
            break;
        }
    }
    return false;
}

// A right gift: a cheer, a sparkle and the next question 2 s later. A first wrong one: a second
// try after 0.5 s. A second wrong one: the lion is sad, and the next question follows.
void SCTest::compearGifts(int tag) {
    giftsTouchable_ = 0;
    if (tries_ > 1) return;
    ++tries_;
    AudioPlayer& audio = AudioPlayer::shared();
    if (tag == rightTag_) {
        askedWord_ = kClosed;
        audio.playEffect("s65right.mp3");
        removeWordCard();
        ++score_;
        if (scoreLabel_) scoreLabel_->setText(std::to_string(score_));
        lionStyle_ = kHappy;
        changeLionStyle();
        removeChildByTag(kFlashTag);
        ParticleSystem* flash = ParticleSystem::create("selectRightFlash.plist");
        flash->setBlendAdditive(true);
        flash->setAutoRemoveOnFinish(true);
        if (Node* picture = getChildByTag(tag)) flash->setPosition(picture->position());
        addChild(flash, 1, kFlashTag);
        after(2.0f, &SCTest::nextStep);
    } else if (tries_ == 1) {
        audio.playEffect("s65wrong.mp3");
        lionStyle_ = kNo;
        changeLionStyle();
        after(0.5f, &SCTest::canTouchBrand);
    } else {
        audio.playEffect("s65wrong.mp3");
        askedWord_ = kClosed;
        removeWordCard();
        lionStyle_ = kNo;
        changeLionStyle();
        after(0.8f, &SCTest::lionSad);
    }
}

void SCTest::lionSad() {
    lionStyle_ = kSad;
    changeLionStyle();
    after(1.0f, &SCTest::nextStep);
}

// The gifts fly up and away; the next question on a new background, the second phase after the
// sixth question, the end after the twelfth.
void SCTest::nextStep() {
    after(0.5f, &SCTest::lionNomal);
    AudioPlayer::shared().playEffect("s65cardseekvoice.wav");
    for (int gift = 0; gift < kMostGifts; ++gift) {
        for (int base : {kStickTag, kBoardTag, kPictureTag}) {
            if (Node* part = getChildByTag(giftTag(base, gift)))
                part->runAction(MoveTo::create(0.025f, Point(part->position().x, kGoneY)));
        }
    }
    tries_ = 0;
    if (questionInPhase_ < kQuestionsPerPhase - 1) {
        ++questionInPhase_;
    } else if (phase_ == 2) {
        after(0.8f, &SCTest::showRewardView);
        return;
    } else {
        questionInPhase_ = 0;
        phase_ = 2;
        selectLevelGiftsTwo();
    }
    bgVariant_ = randomFrom1To(3);
    after(0.05f, &SCTest::addBgView);
    after(0.5f, &SCTest::showBrand);
}

// The rewards are counted; this game's carry no stickers, so the celebration follows after 1 s.
void SCTest::showRewardView() {
    countRewards();
    after(1.0f, &SCTest::WinGames);
}

void SCTest::WinGames() {
    Director::shared().replaceScene(SKWinLayer::scene());
}
