// The flashcards' letter puzzle: the scatter, the drag and drop, the judging and the finished word.
#include <algorithm>
#include <cstdlib>

#include "engine/actions/actions.h"
#include "engine/audio/audio_player.h"
#include "engine/scene/particle_system.h"
#include "words/FlashCardTags.h"
#include "words/SCFlashCard.h"

using namespace engine;
using namespace flashcard;

namespace {

constexpr const char* kWrongSound = "wrongback.mp3";
constexpr Point kWordDoneAt{640, 170};

// One tilt for every letter: a whole number of degrees from -9 to 9.
float drawTilt() {
    long magnitude = lrand48() % 10;
    return static_cast<float>(lrand48() % 2 == 1 ? -magnitude : magnitude);
}

// `count` distinct indices from 0 … range - 1, each drawn at random, in drawing order.
std::vector<int> distinctIndices(int count, int range) {
    std::vector<int> drawn;
    count = std::min(count, range);
    while (static_cast<int>(drawn.size()) < count) {
        int index = static_cast<int>(lrand48() % range);
        if (std::find(drawn.begin(), drawn.end(), index) == drawn.end()) drawn.push_back(index);
    }
    return drawn;
}

template <class T>
int indexOfTag(const std::vector<RefPtr<T>>& nodes, int tag) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]->tag() == tag) return static_cast<int>(i);
    return -1;
}

template <class T>
void eraseAt(std::vector<T>& list, int index) {
    list.erase(list.begin() + index);
}

}  // namespace

// The scatter places of this card: the left ones first, then the right ones; gaps take a place too.
void SCFlashCard::selectColorWordsPosition() {
    letterPositions_.clear();
    int total = wordCount_ + wordCount2_;
    int right = total / 2;
    int left = total - right;
    const PlistValue& leftPlaces = cardList_["PositionLeft"];
    const PlistValue& rightPlaces = cardList_["PositionRight"];
    auto place = [](const PlistValue& at) {
        return Point(static_cast<float>(at["w_x"].intValue()), static_cast<float>(at["w_y"].intValue()));
    };
    for (int i : distinctIndices(left, kLeftPlaces)) letterPositions_.push_back(place(leftPlaces.at(i)));
    for (int i : distinctIndices(right, kRightPlaces)) letterPositions_.push_back(place(rightPlaces.at(i)));
}

// The letters fly off their slots to their places in a random order, grow and wobble.
void SCFlashCard::chageWordPosition() {
    shuffledLetters_.clear();
    shuffledAll_.clear();
    shuffledLetterTexts_.clear();
    while (!shuffleSource_.empty()) {
        int a = static_cast<int>(lrand48() % static_cast<long>(shuffleSource_.size()));
        shuffledLetters_.push_back(shuffleSource_[a]);
        shuffledAll_.push_back(shuffleSource_[a]);
        shuffledLetterTexts_.push_back(shuffleSourceLetters_[a]);
        eraseAt(shuffleSource_, a);
        eraseAt(shuffleSourceLetters_, a);
    }
    float tilt = drawTilt();
    for (std::size_t i = 0; i < shuffledLetters_.size() && i < letterPositions_.size(); ++i) {
        shuffledLetters_[i]->runAction(
            Sequence::create(MoveTo::create(0.3f, letterPositions_[i]), ScaleTo::create(0.1f, 1.0f),
                             RotateTo::create(0.1f, tilt), RotateTo::create(0.1f, -tilt)));
    }
    AudioPlayer::shared().playEffect("FcSankai.mp3");
}

// Every letter still out goes back to its place at a new common tilt. Letters already matched have
// left the stage and keep their entry, so each letter stays paired with its own place.
void SCFlashCard::reflashWordPosition() {
    float tilt = drawTilt();
    for (std::size_t i = 0; i < shuffledAll_.size() && i < letterPositions_.size(); ++i) {
        Sprite* letter = shuffledAll_[i].get();
        if (!letter->isRunning()) continue;
        letter->runAction(Sequence::create(MoveTo::create(0.3f, letterPositions_[i]),
                                           ScaleTo::create(0.1f, 1.0f), RotateTo::create(0.1f, tilt)));
    }
}

// The held letter follows the finger that picked it up.
void SCFlashCard::touchMoved(Touch* touch) {
    if (selectedTag_ < 0 || touch->id() != dragTouchId_) return;
    if (Node* letter = sheet()->getChildByTag(selectedTag_))
        letter->setPosition(convertToNodeSpace(touch->location()));
}

// Let go over a slot, the letter is judged there; anywhere else it is wrong. Either way the letters
// still out go back to their places and touches rest for half a second. A touch that picked up no
// letter ends with nothing.
void SCFlashCard::touchEnded(Touch* touch) {
    if (selectedTag_ < 0 || touch->id() != dragTouchId_) return;
    Point p = convertToNodeSpace(touch->location());
    touchReady_ = false;
    Sprite* target = nullptr;
    for (const RefPtr<Sprite>& slot : graySlots_) {
        if (slot->boundingBox().containsPoint(p)) {
            target = slot.get();
            break;
        }
    }
    if (target)
        compearWords(selectedTag_, target->tag());
    else
        AudioPlayer::shared().playEffect(kWrongSound);
    reflashWordPosition();
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(this, &SCFlashCard::canTouch)));
    selectedTag_ = -1;
    dragTouchId_ = -1;
}

// The letter lands on the slot. The same letter fills the slot with a small coloured letter, says its
// name and sparkles; another letter is wrong and goes back with the rest.
void SCFlashCard::compearWords(int letterTag, int slotTag) {
    Node* letter = batchNode_->getChildByTag(letterTag);
    Node* slot = batchNode_->getChildByTag(slotTag);
    if (letter && slot) letter->setPosition(slot->position());

    int colour = indexOfTag(colorLetters_, letterTag);
    int j = indexOfTag(graySlots_, slotTag);
    int k = indexOfTag(shuffledLetters_, letterTag);
    if (colour < 0 || j < 0 || k < 0 || slotLetters_[j] != shuffledLetterTexts_[k]) {
        AudioPlayer::shared().playEffect(kWrongSound);
        return;
    }
    std::string mark = slotLetters_[j];
    playChatSound(mark);
    Point at = graySlots_[j]->position();
    batchNode_->removeChild(graySlots_[j].get());
    Sprite* filled = Sprite::createWithFrameName(letterFrame("letterSmall%s.png", mark));
    filled->setPosition(at);
    filled->setScale(1.2f);
    batchNode_->addChild(filled, 50, slotTag);
    filled->runAction(ScaleTo::create(0.3f, 1.0f));
    touchReady_ = false;
    addFlash(letterTag);
    eraseAt(graySlots_, j);
    eraseAt(slotLetters_, j);
    eraseAt(colorLetters_, colour);
    eraseAt(shuffledLetters_, k);
    eraseAt(shuffledLetterTexts_, k);
}

// Sparkles where the letter landed; the letter itself goes, and half a second later the word is checked.
void SCFlashCard::addFlash(int letterTag) {
    Node* letter = batchNode_->getChildByTag(letterTag);
    ParticleSystem* sparkle = ParticleSystem::create("flashFC.plist");
    sparkle->setBlendAdditive(true);
    sparkle->setAutoRemoveOnFinish(true);
    if (letter) sparkle->setPosition(letter->position());
    addChild(sparkle, 100);
    AudioPlayer::shared().playEffect("fcwordRight.wav");
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(this, &SCFlashCard::removeFlash)));
    batchNode_->removeChildByTag(letterTag);
}

// Every letter in place: the word again, stars over the tray and the page buttons pulsing.
void SCFlashCard::removeFlash() {
    if (!shuffledLetters_.empty() || cardState_ < 1) return;
    playSound();
    ParticleSystem* stars = ParticleSystem::create("fcRight.plist");
    stars->setBlendAdditive(true);
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(kWordDoneAt);
    addChild(stars, 500, kWordDoneTag);
    preAndNexBtnFlash();
}

void SCFlashCard::playChatSound(const std::string& letter) {
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') return;
    AudioPlayer::shared().playEffect(std::string(1, static_cast<char>(letter[0] - 'A' + 'a')) + ".mp3");
}
