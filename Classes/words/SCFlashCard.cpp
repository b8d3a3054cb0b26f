#include "words/SCFlashCard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "home/VTMainScene.h"
#include "shell/PersonalApi.h"
#include "words/FlashCardTags.h"

using namespace engine;
using namespace flashcard;

namespace {

constexpr const char* kCardListFile = "PGFlashcardList.plist";
constexpr const char* kSheetFrames = "PGFlashCard.plist";
constexpr const char* kButtonSound = "fcBtnMusic.mp3";
constexpr int kLastPage = 11;
constexpr Point kPictureAt{659, 508};
constexpr float kPictureBand = 70;  // a touch on the picture counts this far either side of its centre
constexpr Point kChineseAt{640, 177};
constexpr float kChineseScale = 0.65f;
constexpr float kLetterStartScale = 0.7f;
// At most this many slots a card: one scatter place each, ten on the left and nine on the right.
constexpr int kMostSlots = kLeftPlaces + kRightPlaces;

// Each page's word, in English and in Chinese.
struct WordSounds {
    const char* english;
    const char* chinese;
};
constexpr WordSounds kWordSounds[kLastPage + 1] = {
    {"pubballoon.wav", "pubballoonC.mp3"},
    {"pubbumpercars.wav", "pubbumpercarsC.mp3"},
    {"pubferriswheel.wav", "pubferriswheelC.mp3"},
    {"pubmerrygoround.wav", "pubmerrygoroundC.mp3"},
    {"pubicecream.wav", "pubicecreamC.mp3"},
    {"unittitle.wav", "unittitleC.mp3"},
    {"pubpopcorn.wav", "pubpopcornC.mp3"},
    {"pubrollercoaster.wav", "pubrollercoasterC.mp3"},
    {"pubseesaw.wav", "pubseesawC.mp3"},
    {"pubslide.wav", "pubslideC.mp3"},
    {"pubswing.wav", "pubswingC.mp3"},
    {"pubtrampoline.wav", "pubtrampolineC.mp3"},
};
constexpr const char* kEffects[] = {"fcwordRight.wav", "wrongback.mp3", kButtonSound, "fcECbtnMusic.mp3",
                                    "FcSankai.mp3"};

struct PageButton {
    int tag;
    int plateTag;
    const char* frame;
    Point at;
    float plateScaleX;
};
constexpr PageButton kPrevious{kPreviousTag, kPreviousPlateTag, "Flashcard_buttonL.png", {411, 313}, 1};
constexpr PageButton kNext{kNextTag, kNextPlateTag, "Flashcard_buttonR.png", {852, 315}, -1};

// The tag ranges a card's sprites use, each removed before the next card is built.
constexpr int kCardTagOffsets[] = {0, 30, 50, 80, 150};

// Every effect the scene plays: the letter names, the words in both languages, the puzzle's sounds.
void forEachEffect(const std::function<void(const std::string&)>& use) {
    for (char letter = 'a'; letter <= 'z'; ++letter) use(std::string(1, letter) + ".mp3");
    for (const WordSounds& word : kWordSounds) use(word.english);
    for (const WordSounds& word : kWordSounds) use(word.chinese);
    for (const char* effect : kEffects) use(effect);
}

Sprite* sheetSprite(const std::string& frame, Point at) {
    Sprite* sprite = Sprite::createWithFrameName(frame);
    sprite->setPosition(at);
    return sprite;
}

void addPageButton(SpriteBatchNode* sheet, const PageButton& button) {
    sheet->addChild(sheetSprite(button.frame, button.at), 50, button.tag);
    Sprite* plate = sheetSprite("Flashcard_button2Bj.png", button.at);
    plate->setScaleX(button.plateScaleX);
    sheet->addChild(plate, 49, button.plateTag);
}

// A count from the card list, kept within what the row's slot strings hold.
int slotCount(const PlistValue& card, const char* countKey, const char* slotsKey) {
    int count = card[countKey].intValue();
    int strings = static_cast<int>(card[slotsKey].size());
    if (count < 0 || count > strings) {
        log("%s: \"%s\" is %d but \"%s\" holds %d slots", kCardListFile, countKey, count, slotsKey, strings);
        count = std::clamp(count, 0, strings);
    }
    return count;
}

}  // namespace

std::string SCFlashCard::letterFrame(const char* format, const std::string& mark) {
    char name[64];
    std::snprintf(name, sizeof name, format, mark.c_str());
    return name;
}

Scene* SCFlashCard::scene() {
    return Scene::withLayer<SCFlashCard>();
}

// The first card as it is built, silent: the background, the back button, the page buttons, the
// language toggle on English, and the balloon card.
SCFlashCard::SCFlashCard() {
    preload();
    cardList_ = readPlistFile(kCardListFile);
    batchNode_ = PersonalApi::addBatchNode("PGFlashCard", this, 0);
    addBackground("Flashcard_Bj.jpg");
    PersonalApi::unitBackButton(this, MenuItem::bind(this, &SCFlashCard::backMainSence));
    setAllBtn();
    batchNode_->addChild(sheetSprite(PersonalApi::frameName("Flashcard_button", 1, 1), {1191, 703}), 1,
                         kToggleTag);
    showWordCard();
}

SCFlashCard::~SCFlashCard() {
    SpriteFrameCache::shared().removeSpriteFramesFromFile(kSheetFrames);
    TextureCache::shared().removeUnusedTextures();
    removeAllChildren();
}

// On stage: the word "balloon" after 0.6 s, and from now on every card says its word.
void SCFlashCard::onEnter() {
    Layer::onEnter();
    soundOnShow_ = true;
    runAction(
        Sequence::create(DelayTime::create(0.6f), CallFunc::create(this, &SCFlashCard::playBalloonSound)));
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

void SCFlashCard::onExit() {
    Director::shared().touchDispatcher().removeDelegate(this);
    unloadAudioV();
    Layer::onExit();
}

void SCFlashCard::addBackground(const char* file) {
    Sprite* background = Sprite::createWithFile(file);
    Size window = Director::shared().winSize();
    background->setPosition(window.width / 2, window.height / 2);
    background->setScaleX(1.25f);
    addChild(background, -1, kBackgroundTag);
}

void SCFlashCard::backMainSence(MenuItem*) {
    Director::shared().replaceScene(VTMainScene::scene());
}

void SCFlashCard::preload() {
    forEachEffect([](const std::string& file) { AudioPlayer::shared().preloadEffect(file); });
}

void SCFlashCard::unloadAudioV() {
    forEachEffect([](const std::string& file) { AudioPlayer::shared().unloadEffect(file); });
}

// The previous button from the second card on, the next button up to the last but one.
void SCFlashCard::setAllBtn() {
    for (int tag : {kPreviousTag, kNextTag, kPreviousPlateTag, kNextPlateTag})
        batchNode_->removeChildByTag(tag);
    if (pageIndex_ != 0) addPageButton(batchNode_, kPrevious);
    if (pageIndex_ != kLastPage) addPageButton(batchNode_, kNext);
}

// A card: its picture, and either the Chinese word or the English word in coloured letters over grey
// slots. After one second (two for a long word) the letters scatter, and 0.3 s later the child may drag.
void SCFlashCard::showWordCard() {
    cardState_ = -1;
    removeFlash();
    touchReady_ = false;
    selectedTag_ = -1;
    dragTouchId_ = -1;

    batchNode_->removeChildByTag(kWordDoneTag);
    for (int tag = kSlotBase - 1; tag < kSlotBase - 1 + kCardTagRange; ++tag)
        for (int offset : kCardTagOffsets) batchNode_->removeChildByTag(tag + offset);
    colorLetters_.clear();
    shuffleSource_.clear();
    slotLetters_.clear();
    shuffleSourceLetters_.clear();
    graySlots_.clear();

    setAllBtn();
    currentCard_ = cardList_["info"].at(static_cast<std::size_t>(pageIndex_));

    batchNode_->addChild(sheetSprite(currentCard_["wordImg"].text(), kPictureAt), 46,
                         kPictureBase + pageIndex_);
    int lines = currentCard_["lineNum"].intValue();
    wordCount_ = slotCount(currentCard_, "wCount", "wordStr");
    wordCount2_ = slotCount(currentCard_, "wCount2", "wordStr2");
    if (wordCount_ + wordCount2_ > kMostSlots) {
        log("%s: card %d has %d slots, more than the %d scatter places", kCardListFile, pageIndex_,
            wordCount_ + wordCount2_, kMostSlots);
        wordCount_ = std::min(wordCount_, kMostSlots);
        wordCount2_ = std::min(wordCount2_, kMostSlots - wordCount_);
    }
    selectColorWordsPosition();

    if (isChinese_) {
        Sprite* chinese = sheetSprite(currentCard_["wordC"].text(), kChineseAt);
        chinese->setScale(kChineseScale);
        batchNode_->addChild(chinese, 50, kChineseWordTag);
    } else {
        int layout = lines == 1 ? 1 : 2;
        addLetterRow(layout, 1, wordCount_, currentCard_["wordStr"], kSlotBase, kLetterBase);
        if (lines == 2) addLetterRow(2, 2, wordCount2_, currentCard_["wordStr2"], kSlot2Base, kLetter2Base);
    }

    cardState_ = 1;
    if (soundOnShow_) playSound();

    float delay = wordCount_ + wordCount2_ > 5 ? 2.0f : 1.0f;
    if (!shuffleSource_.empty()) {
        batchNode_->runAction(Sequence::create(DelayTime::create(delay),
                                               CallFunc::create(this, &SCFlashCard::chageWordPosition)));
        batchNode_->runAction(Sequence::create(DelayTime::create(delay + 0.3f),
                                               CallFunc::create(this, &SCFlashCard::canTouch)));
    } else {
        batchNode_->runAction(
            Sequence::create(DelayTime::create(0.5f), CallFunc::create(this, &SCFlashCard::canTouch)));
    }
    canSwitch_ = true;
}

// One row of grey slots with a coloured letter on each; a gap keeps its place and shows nothing.
void SCFlashCard::addLetterRow(int layout, int row, int count, const PlistValue& slots, int slotBase,
                               int letterBase) {
    for (int i = 0; i < count; ++i) {
        const std::string& mark = slots.at(static_cast<std::size_t>(i)).text();
        if (mark == kGap) continue;
        Point at = wordPosition(layout, row, count, i, mark == kHyphen ? 1 : 0);
        Sprite* slot = sheetSprite(letterFrame("grayletter%s.png", mark), at);
        batchNode_->addChild(slot, 50, slotBase + i);
        graySlots_.emplace_back(slot);
        Sprite* letter = sheetSprite(letterFrame("letter%s.png", mark), at);
        letter->setScale(kLetterStartScale);
        batchNode_->addChild(letter, 55, letterBase + i);
        colorLetters_.emplace_back(letter);
        shuffleSource_.emplace_back(letter);
        slotLetters_.push_back(mark);
        shuffleSourceLetters_.push_back(mark);
    }
}

Point SCFlashCard::wordPosition(int layout, int row, int count, int index, int raise) {
    int half = count / 2;
    float y = row == 1 ? (layout == 1 ? 170.0f : 205.0f) : 138.0f;
    float x;
    if (count % 2 == 1)
        x = 640.0f + static_cast<float>((index - half) * 60);
    else if (index <= half)
        x = 665.0f - static_cast<float>((half - index) * 60);
    else
        x = 670.0f + static_cast<float>((index - half) * 60);
    if (raise == 1) y += 10;
    return {x, y};
}

Node* SCFlashCard::hit(int tag, Point p) const {
    Node* node = batchNode_->getChildByTag(tag);
    return node && node->boundingBox().containsPoint(p) ? node : nullptr;
}

// A finger comes down: on a letter it picks the letter up; on the picture the word is said again; the
// page buttons turn the page; the toggle switches the language.
bool SCFlashCard::touchBegan(Touch* touch) {
    if (!touchReady_) return false;
    Point p = convertToNodeSpace(touch->location());
    for (const RefPtr<Sprite>& letter : colorLetters_) {
        if (!letter->boundingBox().containsPoint(p)) continue;
        touchReady_ = false;
        selectedTag_ = letter->tag();
        dragTouchId_ = touch->id();
        return true;
    }
    if (Node* picture = hit(kPictureBase + pageIndex_, p)) {
        if (std::abs(p.x - picture->position().x) <= kPictureBand) {
            touchReady_ = false;
            playSound();
            runAction(
                Sequence::create(DelayTime::create(1.0f), CallFunc::create(this, &SCFlashCard::canTouch)));
            return false;
        }
    }
    if (hit(kPreviousTag, p)) {
        if (pageIndex_ > 0) {
            AudioPlayer::shared().playEffect(kButtonSound);
            jumpPerPage();
        }
    } else if (hit(kNextTag, p)) {
        if (pageIndex_ <= kLastPage - 1) {
            AudioPlayer::shared().playEffect(kButtonSound);
            jumpNxtPage();
        }
    } else if (hit(kToggleTag, p)) {
        if (canSwitch_) {
            canSwitch_ = false;
            AudioPlayer::shared().playEffect(kButtonSound);
            changeECcard(0);
        }
    }
    return false;
}

// Once the card is done (or in Chinese mode), the page buttons swell and shrink until the page turns.
void SCFlashCard::preAndNexBtnFlash() {
    if (!isChinese_ && !graySlots_.empty()) return;
    for (int tag : {kNextTag, kPreviousTag}) {
        Node* button = batchNode_->getChildByTag(tag);
        if (!button) continue;
        button->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(1.0f, 1.2f), ScaleTo::create(1.0f, 1.0f), DelayTime::create(0.3f))));
    }
}

void SCFlashCard::jumpPerPage() {
    turnPage(-1);
}

void SCFlashCard::jumpNxtPage() {
    turnPage(1);
}

void SCFlashCard::turnPage(int step) {
    runAction(
        Sequence::create(DelayTime::create(2.0f), CallFunc::create(this, &SCFlashCard::preAndNexBtnFlash)));
    pageIndex_ += step;
    showWordCard();
}

// The toggle slides to the other language and the background changes with it; the card starts again.
void SCFlashCard::changeECcard(int) {
    const char* backgroundFile;
    Node* toggle = batchNode_->getChildByTag(kToggleTag);
    if (isChinese_ == 0) {
        isChinese_ = 1;
        init_Action_Rest("Flashcard_button", 2, toggle, false, 0.01f, 1);
        backgroundFile = "Flashcard_CBj.jpg";
    } else {
        isChinese_ = 0;
        init_Action_Rest("Flashcard_button", 2, toggle, false, 0.01f, 0);
        backgroundFile = "Flashcard_Bj.jpg";
    }
    removeChildByTag(kBackgroundTag);
    addBackground(backgroundFile);
    runAction(
        Sequence::create(DelayTime::create(2.0f), CallFunc::create(this, &SCFlashCard::preAndNexBtnFlash)));
    changeEnglishAndChinese();
}

void SCFlashCard::changeEnglishAndChinese() {
    touchReady_ = false;
    showWordCard();
    playSound();
    canSwitch_ = true;
}

void SCFlashCard::init_Action_Rest(const char* name, int count, Node* node, bool forever, float delay,
                                   int forward) {
    if (!node) return;
    FrameList frames = PersonalApi::getArrayOfFrames(count, name, 1);
    if (forward != 1) std::reverse(frames.begin(), frames.end());
    Animate* animate = PersonalApi::animate(frames, delay);
    node->runAction(forever ? static_cast<Action*>(RepeatForever::create(animate)) : animate);
}

void SCFlashCard::playSound() {
    if (cardState_ <= 0 || pageIndex_ < 0 || pageIndex_ > kLastPage) return;
    const WordSounds& word = kWordSounds[pageIndex_];
    AudioPlayer::shared().playEffect(isChinese_ ? word.chinese : word.english);
}

void SCFlashCard::playBalloonSound() {
    AudioPlayer::shared().playEffect(kWordSounds[0].english);
}

void SCFlashCard::canTouch() {
    touchReady_ = true;
}
