#include "words/SKPractice.h"

#include <cstdlib>

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/core/director.h"
#include "engine/scene/particle_system.h"
#include "home/VTMainScene.h"
#include "shell/PersonalApi.h"
#include "shell/SKWinLayer.h"

using namespace engine;

namespace {

constexpr const char* kMusic = "s88backgroundmusic.mp3";
constexpr int kWordCount = 12;
// For word n: its prompt in the first twelve questions, in the last twelve, the prompt element
// shown in every question, and its card.
constexpr int kFirstRoundPrompt = 100;
constexpr int kSecondRoundPrompt = 200;
constexpr int kWordPrompt = 300;
constexpr int kCard = 400;
constexpr int kCardZ = 3;
constexpr int kDraggedCardZ = 5;
constexpr float kCardScale = 0.68f;
constexpr float kCardX = 157;
constexpr float kOffCanvasX = -1000;
constexpr Rect kPromptArea{404, 171, 410, 350};
constexpr Rect kAnswerSlot{621, 211, 263, 256};
constexpr Point kCardPlace{751, 346};

// Word n is spoken from entry n - 1.
constexpr const char* kWordSounds[kWordCount] = {
    "pubballoon.wav",      "pubtrampoline.wav", "pubseesaw.wav",        "pubbumpercars.wav",
    "pubmerrygoround.wav", "pubicecream.wav",   "pubslide.wav",         "unittitle.wav",
    "pubpopcorn.wav",      "pubswing.wav",      "pubrollercoaster.wav", "pubferriswheel.wav",
};

// A random word number other than those taken: drawn from 1..12, then stepped on (12 to 1) past them.
int otherWord(int taken1, int taken2) {
    int word = static_cast<int>(lrand48() % kWordCount) + 1;
    while (word == taken1 || word == taken2) word = word % kWordCount + 1;
    return word;
}

}  // namespace

Scene* SKPractice::scene() {
    return Scene::withLayer<SKPractice>();
}

SKPractice* SKPractice::create() {
    return make<SKPractice>();
}

// The quiz board: the lion beside the empty slot, the tray of cards on the left; the first word is
// said at once, while the loader is still on screen.
SKPractice::SKPractice() {
    AudioPlayer::shared().preloadMusic(kMusic);
    sheet_ = PersonalApi::addBatchNode("Practice", this);
    PersonalApi::creatSpriteByPlist("SKPracticeSprite.plist", "Practice", sheet_);

    for (int round = 0; round < 2; ++round) {
        std::vector<int> words;
        for (int word = 1; word <= kWordCount; ++word) words.push_back(word);
        for (int word : PersonalApi::randomArrayIndex(words)) questionQueue_.push_back(word);
    }

    draggedCard_.reset();
    initQuestion();
    setTouchEnabled(true);
    PersonalApi::unitBackButton(this, MenuItem::bind(this, &SKPractice::backPress));
    canSay_ = true;
    canPick_ = true;
}

SKPractice::~SKPractice() {
    SpriteFrameCache::shared().removeSpriteFramesFromFile("Practice.plist");
    TextureCache::shared().removeUnusedTextures();
}

void SKPractice::onEnter() {
    Layer::onEnter();
    AudioPlayer::shared().playMusic(kMusic, true);
    setKeypadEnabled(true);
}

void SKPractice::onExit() {
    questionQueue_.clear();
    AudioPlayer::shared().stopMusic();
    Director::shared().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

// A new question: the word is said, its prompt shows, and three cards lie in the tray in a random
// order, the answer's and two others. After the last question the child has won.
void SKPractice::initQuestion() {
    if (questionQueue_.empty()) {
        Director::shared().replaceScene(SKWinLayer::scene());
        return;
    }
    canPick_ = true;
    for (int word = 1; word <= kWordCount; ++word) {
        for (int base : {kFirstRoundPrompt, kSecondRoundPrompt, kWordPrompt, kCard})
            setShown(base + word, false);
        if (Node* card = sheet_->getChildByTag(kCard + word)) card->setPositionX(kOffCanvasX);
    }

    answer_ = questionQueue_.front();
    playWord(answer_);
    questionQueue_.erase(questionQueue_.begin());
    bool firstRound = questionQueue_.size() > kWordCount - 1;
    setShown((firstRound ? kFirstRoundPrompt : kSecondRoundPrompt) + answer_, true);
    setShown(kWordPrompt + answer_, true);

    std::vector<float> heights{640, 358, 128};
    std::vector<float> shuffled = PersonalApi::randomArrayIndex(heights);
    int first = otherWord(answer_, answer_);
    int second = otherWord(first, answer_);
    const int cards[] = {answer_, first, second};
    for (int k = 0; k < 3; ++k) {
        Node* card = sheet_->getChildByTag(kCard + cards[k]);
        if (!card) continue;
        card->setScale(kCardScale);
        card->setPosition(kCardX, shuffled[static_cast<std::size_t>(k)]);
        card->setVisible(true);
    }
}

void SKPractice::switchSay() {
    canSay_ = true;
}

void SKPractice::backPress(MenuItem*) {
    AudioPlayer::shared().stopMusic();
    Director::shared().replaceScene(VTMainScene::scene());
}

void SKPractice::setShown(int tag, bool shown) {
    if (Node* node = sheet_->getChildByTag(tag)) node->setVisible(shown);
}

void SKPractice::playWord(int word) {
    if (word >= 1 && word <= kWordCount) AudioPlayer::shared().playEffect(kWordSounds[word - 1]);
}

// A finger on the prompt hears the word again (at most once every 2 s); a finger on a card picks it up.
bool SKPractice::touchBegan(Touch* touch) {
    Point p = convertToNodeSpace(touch->location());
    if (canSay_ && kPromptArea.containsPoint(p)) {
        canSay_ = false;
        runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create(this, &SKPractice::switchSay)));
        playWord(answer_);
    }
    if (canPick_) {
        for (int word = 1; word <= kWordCount; ++word) {
            Node* card = sheet_->getChildByTag(kCard + word);
            if (!card || !card->boundingBox().containsPoint(p)) continue;
            pickPosition_ = card->position();
            draggedCard_ = card;
            sheet_->reorderChild(card, kDraggedCardZ);
        }
    }
    return true;
}

// The card follows the finger.
void SKPractice::touchMoved(Touch* touch) {
    if (draggedCard_) draggedCard_->setPosition(convertToNodeSpace(touch->location()));
}

// The answer's card let go in the slot stays there, full size, with a sparkle and the word again; the
// next question follows 2 s later. Any other drop sends the card straight back with a buzz.
void SKPractice::touchEnded(Touch* touch) {
    if (!draggedCard_) return;
    RefPtr<Node> card = draggedCard_;
    draggedCard_.reset();
    Point p = convertToNodeSpace(touch->location());
    if (kAnswerSlot.containsPoint(p) && card->tag() == kCard + answer_) {
        canPick_ = false;
        for (int word = 1; word <= kWordCount; ++word) setShown(kFirstRoundPrompt + word, false);
        card->setPosition(kCardPlace);
        card->setScale(1.0f);
        runAction(
            Sequence::create(DelayTime::create(2.0f), CallFunc::create(this, &SKPractice::initQuestion)));
        ParticleSystem* sparkle = ParticleSystem::create("practise_par.plist");
        sparkle->setAutoRemoveOnFinish(true);
        sparkle->setPosition(kCardPlace);
        addChild(sparkle, 1000);
        AudioPlayer::shared().playEffect("s88right.mp3");
        playWord(answer_);
        return;
    }
    sheet_->reorderChild(card.get(), kCardZ);
    card->setPosition(pickPosition_);
    AudioPlayer::shared().playEffect("s88wrong.wav");
}
