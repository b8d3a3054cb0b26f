#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rides/ride_stage.h"
#include "words/FlashCardTags.h"
#include "words/SCFlashCard.h"

namespace flashtest {

using engine::Node;
using engine::Point;
using engine::Sprite;

// The flashcards run directly on the headless stage, with helpers that find letters and slots by the
// letter they show and drag letters about.
class FlashCards : public ridetest::RideSceneTest<SCFlashCard> {
protected:
    SCFlashCard* cards() { return ride(); }
    Node* sheet() { return cards()->sheet(); }
    Node* inSheet(int tag) { return sheet()->getChildByTag(tag); }
    std::string frameOf(int tag) { return stage.pictureOf(sheet(), tag); }

    // Waits (at most 5 s) until the card takes touches.
    void waitUntilReady() {
        for (int i = 0; i < 5 * 60 && !cards()->isTouchReady(); ++i) stage.frames(1);
        ASSERT_TRUE(cards()->isTouchReady()) << "the card never took touches";
    }
    // The letter a frame name like "letterL.png" or "grayletterL.png" shows.
    static std::string markOf(const Sprite* sprite, const std::string& prefix) {
        const std::string& name = sprite->sourceName();
        return name.substr(prefix.size(), name.size() - prefix.size() - 4);
    }
    // The scattered letters still on the card showing `mark`, in scatter order.
    std::vector<Sprite*> lettersOut(const std::string& mark) {
        std::vector<Sprite*> out;
        for (const auto& letter : cards()->scatteredLetters())
            if (letter->isRunning() && markOf(letter.get(), "letter") == mark) out.push_back(letter.get());
        return out;
    }
    std::vector<Sprite*> emptySlots(const std::string& mark) {
        std::vector<Sprite*> out;
        for (const auto& slot : cards()->slotsLeft())
            if (markOf(slot.get(), "grayletter") == mark) out.push_back(slot.get());
        return out;
    }
    // Drags a letter to a point and lets go.
    void drop(const Node* letter, Point to) { stage.drag(GameStage::centreOf(letter), to, 0.2); }
    // Fills every slot with a letter of its own, each drop once touches are back.
    void spellCard() {
        while (!cards()->slotsLeft().empty()) {
            waitUntilReady();
            Sprite* slot = cards()->slotsLeft().front().get();
            std::vector<Sprite*> letters = lettersOut(markOf(slot, "grayletter"));
            ASSERT_FALSE(letters.empty()) << "no letter for " << slot->sourceName();
            drop(letters.front(), slot->position());
        }
    }
    // Taps a page button or the toggle once the card takes touches.
    void press(int tag) {
        waitUntilReady();
        ASSERT_NE(inSheet(tag), nullptr) << "no button " << tag;
        stage.tap(GameStage::centreOf(inSheet(tag)));
    }
    int played(const std::string& effect) const { return stage.timesPlayed(effect); }
};

}  // namespace flashtest
