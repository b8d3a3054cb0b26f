#include <gtest/gtest.h>

#include <utility>

#include "engine/scene/particle_system.h"
#include "flashcard_stage.h"

using namespace flashcard;
using engine::Node;
using engine::ParticleSystem;
using engine::Point;
using engine::Sprite;
using flashtest::FlashCards;

namespace {

// The sparkles among the layer's children at z, newest last.
std::vector<ParticleSystem*> sparklesAt(Node* layer, int z) {
    std::vector<ParticleSystem*> out;
    for (const auto& child : layer->children())
        if (auto* p = dynamic_cast<ParticleSystem*>(child.get()); p && child->zOrder() == z) out.push_back(p);
    return out;
}

class LetterPuzzle : public FlashCards {
protected:
    // The scatter place of a letter.
    Point placeOf(const Sprite* letter) {
        const auto& letters = cards()->scatteredLetters();
        for (std::size_t i = 0; i < letters.size(); ++i)
            if (letters[i].get() == letter) return cards()->letterPositions()[i];
        ADD_FAILURE() << "not a scattered letter";
        return {};
    }
    // Every letter still out stands on its own scatter place at one common tilt.
    void expectLettersHome() {
        const auto& letters = cards()->scatteredLetters();
        const auto& places = cards()->letterPositions();
        float tilt = 0;
        bool first = true;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            if (!letters[i]->isRunning()) continue;
            EXPECT_EQ(letters[i]->position(), places[i]) << letters[i]->sourceName();
            EXPECT_FLOAT_EQ(letters[i]->scale(), 1.0f);
            if (!first) {
                EXPECT_FLOAT_EQ(letters[i]->rotation(), tilt);
            }
            tilt = letters[i]->rotation();
            first = false;
        }
    }
};

// Spelling "balloon": each right letter says its name, fills its slot with the small letter and
// sparkles; half a second after the last one the word is said, stars burst over the tray and the
// next button pulses.
TEST_F(LetterPuzzle, ACardSpeltRightSaysEachLetterAndCelebratesTheWord) {
    waitUntilReady();
    Sprite* slot = emptySlots("B").front();
    int slotTag = slot->tag();
    Point slotAt = slot->position();
    drop(lettersOut("B").front(), slotAt);
    EXPECT_EQ(played("b.mp3"), 1);
    EXPECT_EQ(played("fcwordRight.wav"), 1);
    EXPECT_EQ(frameOf(slotTag), "letterSmallB.png");
    EXPECT_EQ(inSheet(slotTag)->position(), slotAt);
    EXPECT_EQ(inSheet(slotTag)->zOrder(), 50);
    EXPECT_FLOAT_EQ(inSheet(slotTag)->scale(), 1.2f);
    EXPECT_TRUE(lettersOut("B").empty()) << "the letter itself is gone";
    std::vector<ParticleSystem*> sparkles = sparklesAt(cards(), 100);
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_EQ(sparkles[0]->position(), slotAt);
    EXPECT_TRUE(sparkles[0]->isBlendAdditive());
    EXPECT_TRUE(sparkles[0]->autoRemoveOnFinish());
    stage.wait(0.35);
    EXPECT_FLOAT_EQ(inSheet(slotTag)->scale(), 1.0f);

    spellCard();
    for (auto [letter, times] : {std::pair{"a.mp3", 1}, {"l.mp3", 2}, {"o.mp3", 2}, {"n.mp3", 1}})
        EXPECT_EQ(played(letter), times) << letter;
    EXPECT_EQ(played("fcwordRight.wav"), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(frameOf(kSlotBase + i).rfind("letterSmall", 0), 0u) << i;

    int said = played("pubballoon.wav");
    stage.wait(0.4);
    EXPECT_EQ(cards()->getChildByTag(kWordDoneTag), nullptr);
    stage.wait(0.15);
    EXPECT_EQ(played("pubballoon.wav"), said + 1);
    auto* stars = dynamic_cast<ParticleSystem*>(cards()->getChildByTag(kWordDoneTag));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->position(), Point(640, 170));
    EXPECT_EQ(stars->zOrder(), 500);
    EXPECT_TRUE(stars->isBlendAdditive());
    stage.wait(0.5);
    EXPECT_GT(inSheet(kNextTag)->scale(), 1.0f) << "the next button pulses";
    stage.wait(3);
    EXPECT_EQ(cards()->getChildByTag(kWordDoneTag), nullptr) << "the stars remove themselves";
    EXPECT_TRUE(sparklesAt(cards(), 100).empty());
}

// Every one of the twelve cards can be spelt to its end, each ending with its stars.
TEST_F(LetterPuzzle, EveryCardCanBeSpelt) {
    for (int page = 0; page < 12; ++page) {
        SCOPED_TRACE(page);
        if (page > 0) press(kNextTag);
        ASSERT_EQ(cards()->pageIndex(), page);
        ASSERT_FALSE(cards()->slotsLeft().empty());
        spellCard();
        stage.wait(0.55);
        EXPECT_NE(cards()->getChildByTag(kWordDoneTag), nullptr);
        for (const auto& letter : cards()->scatteredLetters()) EXPECT_FALSE(letter->isRunning());
    }
    EXPECT_EQ(played("wrongback.mp3"), 0);
}

// A letter let go on another letter's slot jumps there and flies back; one let go beside every slot
// flies back too. Both say "wrong", rest touches for half a second and tilt every letter anew.
TEST_F(LetterPuzzle, AWrongDropAndADropOutsideEverySlotSendTheLetterBack) {
    waitUntilReady();
    struct Case {
        const char* what;
        bool onWrongSlot;
    };
    for (const Case& c : {Case{"on the A slot", true}, Case{"beside the slots", false}}) {
        SCOPED_TRACE(c.what);
        waitUntilReady();
        Sprite* letter = lettersOut("B").front();
        Point home = placeOf(letter);
        Point to = c.onWrongSlot ? emptySlots("A").front()->position() : Point(640, 300);
        int wrong = played("wrongback.mp3");
        drop(letter, to);
        EXPECT_EQ(played("wrongback.mp3"), wrong + 1);
        EXPECT_EQ(played("b.mp3"), 0);
        EXPECT_EQ(letter->position(), to) << "it is still where it was let go";
        EXPECT_EQ(cards()->slotsLeft().size(), 7u);
        stage.down(GameStage::centreOf(lettersOut("O").front()));
        EXPECT_EQ(cards()->selectedTag(), -1) << "touches rest after a drop";
        stage.up(GameStage::centreOf(lettersOut("O").front()));
        stage.wait(0.4);
        EXPECT_EQ(letter->position(), home);
        expectLettersHome();
        stage.wait(0.15);
        EXPECT_TRUE(cards()->isTouchReady());
    }
}

// A word's repeated letters are interchangeable: each "L" and each hyphen fits either of its slots;
// the hyphen says no letter but still chimes.
TEST_F(LetterPuzzle, RepeatedLettersFitEitherOfTheirSlots) {
    waitUntilReady();
    std::vector<Sprite*> slots = emptySlots("L");
    ASSERT_EQ(slots.size(), 2u);
    drop(lettersOut("L").back(), slots[0]->position());
    EXPECT_EQ(played("l.mp3"), 1);
    waitUntilReady();
    drop(lettersOut("L").front(), slots[1]->position());
    EXPECT_EQ(played("l.mp3"), 2);
    EXPECT_TRUE(emptySlots("L").empty());

    for (int page = 0; page < 3; ++page) press(kNextTag);  // MERRY- / GO-ROUND
    waitUntilReady();
    std::vector<Sprite*> hyphens = emptySlots("0");
    ASSERT_EQ(hyphens.size(), 2u);
    int chimes = played("fcwordRight.wav");
    int sounds = static_cast<int>(stage.effectsPlayed().size());
    drop(lettersOut("0").back(), hyphens.front()->position());
    EXPECT_EQ(played("fcwordRight.wav"), chimes + 1);
    EXPECT_EQ(static_cast<int>(stage.effectsPlayed().size()), sounds + 1) << "no letter name for the hyphen";
    EXPECT_EQ(emptySlots("0").size(), 1u);
}

// Letters already in their slots stay put when the others fly back: they are off the stage and get no
// action, and every letter still out keeps its own place.
TEST_F(LetterPuzzle, MatchedLettersAreLeftAloneWhenTheOthersFlyBack) {
    waitUntilReady();
    Sprite* matched = lettersOut("N").front();
    drop(matched, emptySlots("N").front()->position());
    ASSERT_FALSE(matched->isRunning());
    waitUntilReady();
    drop(lettersOut("B").front(), Point(640, 300));
    EXPECT_EQ(matched->numberOfRunningActions(), 0);
    stage.wait(0.4);
    expectLettersHome();
}

// A second finger while a letter is held neither picks anything up nor spoils the first finger's drop.
TEST_F(LetterPuzzle, ASecondFingerDuringADragDoesNotSpoilTheDrop) {
    waitUntilReady();
    Sprite* letter = lettersOut("B").front();
    Sprite* other = lettersOut("A").front();
    Point otherHome = other->position();
    Point slot = emptySlots("B").front()->position();
    stage.down(GameStage::centreOf(letter), 1);
    int held = cards()->selectedTag();
    EXPECT_EQ(held, letter->tag());
    stage.down(GameStage::centreOf(other), 2);
    EXPECT_EQ(cards()->selectedTag(), held);
    stage.move({700, 400}, 2);
    EXPECT_EQ(other->position(), otherHome) << "the second finger moves nothing";
    stage.move(slot, 1);
    EXPECT_EQ(letter->position(), slot);
    stage.up({700, 400}, 2);
    EXPECT_EQ(played("wrongback.mp3"), 0) << "the second finger's end is ignored";
    stage.up(slot, 1);
    EXPECT_EQ(played("b.mp3"), 1);
    EXPECT_EQ(played("wrongback.mp3"), 0);
    EXPECT_EQ(frameOf(kSlotBase), "letterSmallB.png");
}

}  // namespace
