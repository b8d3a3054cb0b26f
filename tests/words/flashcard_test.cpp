/*
 * Checks how the flashcard screen lays out, scatters, speaks and pages its cards, by running the
 * real scene on a headless stage and reading back sprites, sounds and positions. Sprites are found
 * by tag, a base number plus the slot index or page, and sounds by counting plays. Time moves only
 * when a test advances the stage, so a delay is proved by looking just before and just after it is
 * due. Page buttons are pressed through a helper that first waits until touches are accepted, so
 * paging also uses up stage time. Two tests do without the shared fixture: one needs only the
 * static slot arithmetic, the other a stage with its own card list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "engine/assets/plist.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/director.h"
#include "engine/scene/menu.h"
#include "flashcard_stage.h"
#include "voice/voice_test_support.h"

using namespace flashcard;
using engine::Point;
using flashtest::FlashCards;

namespace {

// Expected places are literals, so the arithmetic is checked against fixed numbers. Odd rows step
// 60 points either side of 640: slot 0 of 7 is at 640 - 3 * 60 = 460. In even rows slot count / 2
// is at 665 and the slots after it move 5 further: slot 5 of 6 is at 665 + 2 * 60 + 5 = 790.
TEST(FlashCardLayout, WordPositionPlacesEverySlotOfARow) {
    struct Case {
        int layout, row, count, index, raise;
        Point at;
    };
    const Case cases[] = {
        {1, 1, 7, 0, 0, {460, 170}},  // one row, odd: centred on 640
        {1, 1, 7, 3, 0, {640, 170}}, {1, 1, 7, 6, 0, {820, 170}},
        {1, 1, 4, 0, 0, {545, 170}},  // one row, even: the gap after the middle is 65
        {1, 1, 4, 2, 0, {665, 170}}, {1, 1, 4, 3, 0, {730, 170}},
        {2, 1, 6, 5, 0, {790, 205}},                               // upper of two rows
        {2, 2, 8, 4, 0, {665, 138}},                               // lower row
        {2, 2, 8, 5, 0, {730, 138}}, {2, 1, 6, 5, 1, {790, 215}},  // the hyphen mark stands 10 higher
        {1, 1, 9, 3, 1, {580, 180}}, {1, 2, 3, 1, 0, {640, 138}},  // row 2 ignores the layout
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << "/" << c.row << "/" << c.count << "/" << c.index);
        EXPECT_EQ(SCFlashCard::wordPosition(c.layout, c.row, c.count, c.index, c.raise), c.at);
    }
}

// No stage time is advanced before the first block of checks, so it sees the card as built. The
// two later looks, at 0.55 and 0.65 s, bracket the moment the word is said.
TEST_F(FlashCards, TheFirstCardIsSilentThenBalloonIsSaidAfterASecondOfTheScene) {
    EXPECT_EQ(cards()->pageIndex(), 0);
    EXPECT_EQ(frameOf(kPictureBase), "fcPicture_balloon.png");
    EXPECT_EQ(inSheet(kPictureBase)->position(), Point(659, 508));
    EXPECT_EQ(inSheet(kPreviousTag), nullptr) << "no previous button on the first card";
    EXPECT_EQ(frameOf(kNextTag), "Flashcard_buttonR.png");
    EXPECT_EQ(inSheet(kNextPlateTag)->scaleX(), -1);
    EXPECT_EQ(frameOf(kToggleTag), "Flashcard_button1.png");
    EXPECT_EQ(stage.pictureOf(cards(), kBackgroundTag), "Flashcard_Bj.jpg");
    const char* word = "BALLOON";
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        std::string mark(1, word[i]);
        // Slot and letter are expected at the same point: until the scatter, each letter lies on
        // its own slot and the word can be read.
        Point at = SCFlashCard::wordPosition(1, 1, 7, i, 0);
        EXPECT_EQ(frameOf(kSlotBase + i), "grayletter" + mark + ".png");
        EXPECT_EQ(inSheet(kSlotBase + i)->position(), at);
        EXPECT_EQ(frameOf(kLetterBase + i), "letter" + mark + ".png");
        EXPECT_EQ(inSheet(kLetterBase + i)->position(), at);
        EXPECT_FLOAT_EQ(inSheet(kLetterBase + i)->scale(), 0.7f);
        EXPECT_EQ(inSheet(kLetterBase + i)->zOrder(), 55);
    }
    // Loading and playing are separate here: the sounds are already in memory while the list of
    // played effects is still empty.
    EXPECT_TRUE(stage.effectsPlayed().empty());
    EXPECT_TRUE(stage.audio().isEffectLoaded("fcECbtnMusic.mp3"));
    EXPECT_TRUE(stage.audio().isEffectLoaded("z.mp3"));
    EXPECT_TRUE(stage.audio().isEffectLoaded("unittitleC.mp3"));

    stage.at(0.55);
    EXPECT_TRUE(stage.effectsPlayed().empty());
    stage.at(0.65);
    EXPECT_EQ(stage.effectsPlayed(), std::vector<std::string>{"pubballoon.wav"});
}

// Seven slots scatter after 2 s and take touches at 2.3 s; the five of "slide" after 1 s and 1.3 s.
TEST_F(FlashCards, LettersScatterAfterTwoSecondsOnALongWordAndOneOnAShortOne) {
    stage.at(1.95);
    EXPECT_EQ(inSheet(kLetterBase)->position(), SCFlashCard::wordPosition(1, 1, 7, 0, 0));
    EXPECT_EQ(played("FcSankai.mp3"), 0);
    stage.at(2.05);
    EXPECT_EQ(played("FcSankai.mp3"), 1);
    EXPECT_FALSE(cards()->isTouchReady());
    stage.at(2.35);
    EXPECT_TRUE(cards()->isTouchReady());

    for (int page = 0; page < 9; ++page) press(kNextTag);
    ASSERT_EQ(cards()->pageIndex(), 9);
    // The delays count from the moment a card is shown, and nine presses have used an unknown
    // amount of time, so the clock is read here and the later looks are relative to it.
    double shown = stage.elapsed();
    EXPECT_EQ(frameOf(kPictureBase + 9), "fcPicture_slide.png");
    // Cards passed on the way may have scattered too, so only the increase over this count is
    // compared.
    int scatters = played("FcSankai.mp3");
    stage.at(shown + 0.95);
    EXPECT_EQ(played("FcSankai.mp3"), scatters);
    stage.at(shown + 1.05);
    EXPECT_EQ(played("FcSankai.mp3"), scatters + 1);
    EXPECT_FALSE(cards()->isTouchReady());
    stage.at(shown + 1.35);
    EXPECT_TRUE(cards()->isTouchReady());
}

// Every letter gets its own scatter place, the left ones first, all from the card list's places.
TEST_F(FlashCards, ScatterPlacesAreDistinctAndComeFromTheCardListLeftFirst) {
    engine::PlistValue list = engine::readPlistFile("PGFlashcardList.plist");
    // Reads just the first `count` entries under a key. A letter standing on a later entry of the
    // list would therefore fail the membership check below.
    auto places = [&](const char* key, std::size_t count) {
        std::vector<Point> out;
        for (std::size_t i = 0; i < count; ++i)
            out.emplace_back(static_cast<float>(list[key].at(i)["w_x"].intValue()),
                             static_cast<float>(list[key].at(i)["w_y"].intValue()));
        return out;
    };
    std::vector<Point> left = places("PositionLeft", kLeftPlaces),
                       right = places("PositionRight", kRightPlaces);
    auto among = [](const std::vector<Point>& pool, Point p) {
        return std::find(pool.begin(), pool.end(), p) != pool.end();
    };
    // "balloon" has 7 slots: 4 left, 3 right; "ice cream" 9 with its gap: 5 left, 4 right.
    for (auto [page, leftCount] : {std::pair{0, 4}, std::pair{4, 5}}) {
        while (cards()->pageIndex() < page) press(kNextTag);
        const std::vector<Point>& chosen = cards()->letterPositions();
        SCOPED_TRACE(page);
        // The count from the list includes gaps, so "ice cream" must get nine places although it
        // has eight letters.
        std::size_t total = static_cast<std::size_t>(list["info"].at(page)["wCount"].intValue());
        ASSERT_EQ(chosen.size(), total);
        // Points are stored as coordinate pairs because a set needs an ordering; a place given out
        // twice would make the set smaller than the total.
        std::set<std::pair<float, float>> distinct;
        for (Point p : chosen) distinct.insert({p.x, p.y});
        EXPECT_EQ(distinct.size(), total);
        for (std::size_t i = 0; i < chosen.size(); ++i)
            EXPECT_TRUE(among(static_cast<int>(i) < leftCount ? left : right, chosen[i])) << i;
        waitUntilReady();
        stage.wait(0.35);
        // After the scatter each letter stands on the place of its scatter order.
        const auto& letters = cards()->scatteredLetters();
        // Letters and places are matched by index, so both must keep the same order. The loop is
        // bounded by the letters because a card with a gap has more places than slots.
        for (std::size_t i = 0; i < letters.size(); ++i) EXPECT_EQ(letters[i]->position(), chosen[i]) << i;
    }
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x =
// 100 and another starting at x = 100 are clear of each other.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The packaged art and places fit together: slots at most 60 points wide and letters at most 66 (wide
// enough for a finger, small enough for their places); every scatter place at least 70 points from
// the others, and a letter there (tilted up to 9 degrees, so a little larger) clear of every card's
// slots and picture, the page buttons and their plates, the toggle and the back button.
TEST_F(FlashCards, TheScatterPlacesKeepClearOfEverythingOnTheCards) {
    struct Art {
        const char* stem;
        float widest;
    };
    // The greatest width and the greatest height are gathered separately and may come from two
    // different letters. The result is a box that holds any of them, so one size can stand for the
    // whole alphabet and the hyphen mark. Only the "letter" art counts, since the other two stems
    // are not scattered.
    engine::Size largestLetter;
    for (const Art& art : {Art{"letter", 66}, Art{"grayletter", 60}, Art{"letterSmall", 60}})
        for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0")) {
            auto* frame =
                engine::SpriteFrameCache::shared().spriteFrameByName(art.stem + std::string(1, c) + ".png");
            ASSERT_NE(frame, nullptr) << art.stem << c;
            EXPECT_LE(frame->originalSize().width, art.widest) << art.stem << c;
            if (art.stem == std::string("letter"))
                largestLetter = {std::max(largestLetter.width, frame->originalSize().width),
                                 std::max(largestLetter.height, frame->originalSize().height)};
        }
    const float tilt = 9 * static_cast<float>(M_PI) / 180;
    // The upright box around a turned rectangle is w * cos + h * sin wide and w * sin + h * cos
    // high. A 66 by 66 letter at 9 degrees needs about 65.2 + 10.3 = 75.5 points each way.
    const engine::Size tilted{largestLetter.width * std::cos(tilt) + largestLetter.height * std::sin(tilt),
                              largestLetter.width * std::sin(tilt) + largestLetter.height * std::cos(tilt)};

    engine::PlistValue list = engine::readPlistFile("PGFlashcardList.plist");
    std::vector<Point> places;
    for (const char* key : {"PositionLeft", "PositionRight"})
        for (const engine::PlistValue& at : list[key].items())
            places.emplace_back(static_cast<float>(at["w_x"].intValue()),
                                static_cast<float>(at["w_y"].intValue()));
    ASSERT_GE(list["PositionLeft"].size(), 10u);
    ASSERT_GE(list["PositionRight"].size(), 9u);
    // Starting j after i compares each pair once and never a place with itself. The distance is
    // the straight line, so an offset of 42 across and 56 down is exactly 70 and passes.
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j)
            EXPECT_GE(std::hypot(places[i].x - places[j].x, places[i].y - places[j].y), 70) << i << " " << j;

    std::vector<std::pair<std::string, engine::Rect>> keepClear;
    // A failed ASSERT inside a lambda returns from the lambda only. A missing node is reported and
    // its box left out, while the test goes on with the others.
    auto add = [&](const std::string& what, engine::Node* node) {
        ASSERT_NE(node, nullptr) << what;
        keepClear.emplace_back(what, node->boundingBox());
    };
    for (const auto& child : cards()->children()) {
        if (!dynamic_cast<engine::Menu*>(child.get())) continue;
        // The back button is nested inside a menu, so its own bounding box would be relative to
        // that menu. Its size is carried through the world transform instead.
        engine::Node* item = child->children().front().get();
        engine::Size size = item->contentSize();
        keepClear.emplace_back("the back button", item->nodeToWorldTransform().applyToRect(
                                                      engine::Rect(0, 0, size.width, size.height)));
    }
    add("the toggle", inSheet(kToggleTag));
    for (int page = 0; page < 12; ++page) {
        // Turning the page directly needs no wait for touches and spells nothing, so the slots
        // left are all the slots of the card.
        if (page > 0) cards()->jumpNxtPage();
        std::string card = "card " + std::to_string(page);
        add(card + " picture", inSheet(kPictureBase + page));
        for (const auto& slot : cards()->slotsLeft())
            keepClear.emplace_back(card + " slot", slot->boundingBox());
        // The second card is the first to have both page buttons; the first card lacks the
        // previous one and the last card the next one.
        if (page == 1)
            for (int tag : {kPreviousTag, kPreviousPlateTag, kNextTag, kNextPlateTag})
                add("page button " + std::to_string(tag), inSheet(tag));
    }
    // Each place is tested against the boxes of all twelve cards, whichever card they came from,
    // because a place can be drawn for any card.
    for (Point p : places) {
        engine::Rect letter(p.x - tilted.width / 2, p.y - tilted.height / 2, tilted.width, tilted.height);
        for (const auto& [what, box] : keepClear)
            EXPECT_FALSE(overlap(letter, box))
                << "a letter at (" << p.x << ", " << p.y << ") covers " << what;
    }
}

// A gap keeps its place and shows nothing; the hyphen stands 10 points higher than the letters.
TEST_F(FlashCards, AGapShowsNothingAndTheHyphenIsRaised) {
    for (int page = 0; page < 3; ++page) press(kNextTag);
    ASSERT_EQ(cards()->pageIndex(), 3);  // MERRY- / GO-ROUND
    EXPECT_EQ(frameOf(kSlotBase + 5), "grayletter0.png");
    EXPECT_EQ(inSheet(kSlotBase + 5)->position(), SCFlashCard::wordPosition(2, 1, 6, 5, 1));
    EXPECT_EQ(inSheet(kLetterBase + 5)->position(), Point(790, 215));
    EXPECT_EQ(frameOf(kSlot2Base + 2), "grayletter0.png");
    // The lower row has its own tag bases and its index starts again at 0. Slot 2 of 8 is at 665 -
    // 2 * 60 = 545, and the hyphen raises 138 to 148.
    EXPECT_EQ(inSheet(kLetter2Base + 2)->position(), Point(545, 148));
    EXPECT_EQ(inSheet(kLetter2Base + 3)->position(), Point(605, 138));
    // Both rows count, hyphens included: 6 + 8 = 14.
    EXPECT_EQ(cards()->slotsLeft().size(), 14u);

    press(kNextTag);  // ICE CREAM: nine places, the fourth empty
    EXPECT_EQ(frameOf(kSlotBase + 2), "grayletterE.png");
    // The gap uses up index 3 without creating a sprite, so the tags after it still match the
    // position in the word.
    EXPECT_EQ(inSheet(kSlotBase + 3), nullptr);
    EXPECT_EQ(inSheet(kLetterBase + 3), nullptr);
    EXPECT_EQ(inSheet(kSlotBase + 4)->position(), SCFlashCard::wordPosition(1, 1, 9, 4, 0));
    EXPECT_EQ(cards()->slotsLeft().size(), 8u);
    EXPECT_EQ(cards()->letterPositions().size(), 9u) << "the gap takes a scatter place too";
}

// The pages run from balloon to trampoline and back, each saying its word; the ends have one button.
TEST_F(FlashCards, PagingRunsToBothEndsSayingEachWord) {
    const char* words[] = {"pubballoon.wav",      "pubbumpercars.wav",    "pubferriswheel.wav",
                           "pubmerrygoround.wav", "pubicecream.wav",      "unittitle.wav",
                           "pubpopcorn.wav",      "pubrollercoaster.wav", "pubseesaw.wav",
                           "pubslide.wav",        "pubswing.wav",         "pubtrampoline.wav"};
    for (int page = 1; page <= 11; ++page) {
        press(kNextTag);
        ASSERT_EQ(cards()->pageIndex(), page);
        // Being the last effect right after the tap, the word must follow the button sound at
        // once, without the delay of the first card.
        EXPECT_EQ(stage.effectsPlayed().back(), words[page]);
        EXPECT_NE(inSheet(kPictureBase + page), nullptr);
        EXPECT_EQ(inSheet(kPictureBase + page - 1), nullptr) << "the last card's picture is gone";
        EXPECT_NE(inSheet(kPreviousTag), nullptr);
    }
    EXPECT_EQ(frameOf(kPictureBase + 11), "fcPicture_trampoline.png");
    EXPECT_EQ(inSheet(kNextTag), nullptr) << "no next button on the last card";
    EXPECT_EQ(inSheet(kNextPlateTag), nullptr);
    EXPECT_EQ(played("fcBtnMusic.mp3"), 11);

    for (int page = 10; page >= 0; --page) {
        press(kPreviousTag);
        ASSERT_EQ(cards()->pageIndex(), page);
        EXPECT_EQ(stage.effectsPlayed().back(), words[page]);
    }
    EXPECT_EQ(inSheet(kPreviousTag), nullptr);
    EXPECT_EQ(inSheet(kPreviousPlateTag), nullptr);
    EXPECT_EQ(frameOf(kSlotBase), "grayletterB.png");
}

// A touch on the word picture says the word again and rests touches for a second.
TEST_F(FlashCards, TouchingThePictureSaysTheWordAgain) {
    waitUntilReady();
    int said = played("pubballoon.wav");
    stage.tap({659, 508});
    EXPECT_EQ(played("pubballoon.wav"), said + 1);
    EXPECT_FALSE(cards()->isTouchReady());
    stage.tap({659, 508});
    EXPECT_EQ(played("pubballoon.wav"), said + 1) << "refused within the second";
    stage.wait(1.05);
    EXPECT_TRUE(cards()->isTouchReady());
    // The point is 120 to the right of the picture's centre. Touches are ready again by now, so
    // silence here is due to the place and not to the rest period.
    stage.tap({659 + 120, 508});  // on the picture but outside its band
    EXPECT_EQ(played("pubballoon.wav"), said + 1);
}

// The toggle shows the Chinese word on the warm background and says it (twice at once, as the card is
// shown and again after); the page buttons pulse 2 s later. Back to English the puzzle starts anew.
TEST_F(FlashCards, TheToggleSwitchesToTheChineseWordAndBack) {
    press(kToggleTag);
    EXPECT_TRUE(cards()->isChineseMode());
    EXPECT_EQ(stage.pictureOf(cards(), kBackgroundTag), "Flashcard_CBj.jpg");
    EXPECT_FLOAT_EQ(cards()->getChildByTag(kBackgroundTag)->scaleX(), 1.25f);
    EXPECT_EQ(cards()->getChildByTag(kBackgroundTag)->zOrder(), -1);
    EXPECT_EQ(played("pubballoonC.mp3"), 2);
    EXPECT_EQ(played("fcBtnMusic.mp3"), 1);
    EXPECT_EQ(frameOf(kChineseWordTag), "fcChinese_balloon.png");
    EXPECT_EQ(inSheet(kChineseWordTag)->position(), Point(640, 177));
    EXPECT_FLOAT_EQ(inSheet(kChineseWordTag)->scale(), 0.65f);
    EXPECT_EQ(inSheet(kSlotBase), nullptr);
    EXPECT_TRUE(cards()->slotsLeft().empty());
    stage.frames(2);
    EXPECT_EQ(frameOf(kToggleTag), "Flashcard_button2.png");

    stage.wait(0.6);
    EXPECT_TRUE(cards()->isTouchReady()) << "the Chinese card takes touches after 0.5 s";
    // Together with the 0.6 s above this makes 2.1 s and two frames since the toggle, just past
    // the start of the pulse.
    stage.wait(1.5);
    EXPECT_GT(inSheet(kNextTag)->scale(), 1.0f) << "the next button pulses";

    press(kNextTag);
    EXPECT_EQ(played("pubbumpercarsC.mp3"), 1);
    EXPECT_EQ(frameOf(kChineseWordTag), "fcChinese_bumpercars.png");

    press(kToggleTag);
    stage.frames(2);
    EXPECT_FALSE(cards()->isChineseMode());
    EXPECT_EQ(frameOf(kToggleTag), "Flashcard_button1.png");
    EXPECT_EQ(stage.pictureOf(cards(), kBackgroundTag), "Flashcard_Bj.jpg");
    // This card was reached in Chinese mode, so its English word had not been said before and both
    // plays belong to the toggle.
    EXPECT_EQ(played("pubbumpercars.wav"), 2);
    // The Chinese word and a letter share a tag number, so the same lookup finds a letter once the
    // card is English again.
    EXPECT_EQ(frameOf(kChineseWordTag), "letterB.png") << "the letters are back in place of the Chinese word";
    EXPECT_EQ(frameOf(kSlotBase), "grayletterB.png");
    EXPECT_EQ(cards()->slotsLeft().size(), 10u);
    EXPECT_EQ(played("fcECbtnMusic.mp3"), 0);
}

TEST_F(FlashCards, TheBackButtonAndTheBackKeyGoHome) {
    stage.wait(1);
    stage.back();
    stage.frames(2);
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");
    EXPECT_FALSE(stage.audio().isEffectLoaded("a.mp3")) << "the effects are unloaded on leaving";

    // The first half has left the flashcards, so the scene is started again to try the other way
    // out.
    stage.start(SCFlashCard::scene());
    stage.wait(1);
    stage.tap({64, 719});
    stage.frames(2);
    EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");
}

// A card list that promises more than it holds: a row of 30 slots, a second row counted but empty, and
// three scatter places on the left. The card is built from what is there, with a log line for each
// overstatement, and the letters still scatter and take touches.
TEST(FlashCardList, ACardListThatOverstatesItsSlotsIsReadWithinItsBounds) {
    // Declared before the stage, so the folder is removed only after the stage is gone. The
    // resources are linked rather than copied, and removing the folder deletes the links, not
    // their targets.
    voicetest::TempDir resources;
    for (const auto& entry : std::filesystem::directory_iterator(MERRIVALE_SOURCE_DIR "/Resources"))
        if (entry.path().filename() != "PGFlashcardList.plist")
            std::filesystem::create_symlink(entry.path(), resources.file(entry.path().filename().string()));
    std::string row;
    for (int i = 0; i < 30; ++i) row += "<string>A</string>";
    // The stream is a temporary that closes at the end of this statement, so the list is complete
    // on disk before the stage starts.
    std::ofstream(resources.file("PGFlashcardList.plist"))
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>info</key><array><dict>"
           "<key>wordImg</key><string>fcPicture_balloon.png</string><key>lineNum</key><integer>2</integer>"
           "<key>wCount</key><integer>40</integer><key>wCount2</key><string>5</string>"
           "<key>wordStr</key><array>"
        << row
        << "</array><key>wordStr2</key><array/><key>wordC</key><string>fcChinese_balloon.png</string></dict>"
           "</array><key>PositionLeft</key><array><dict><key>w_x</key><integer>80</integer><key>w_y</key>"
           "<integer>300</integer></dict><dict><key>w_x</key><integer>180</integer><key>w_y</key>"
           "<integer>300</integer></dict><dict><key>w_x</key><integer>280</integer><key>w_y</key>"
           "<integer>300</integer></dict></array><key>PositionRight</key><array/></dict></plist>";

    GameStage::Options options = GameStage::defaults();
    options.resourceRoot = resources.path();
    GameStage stage(options);
    engine::Director::shared().runWithScene(SCFlashCard::scene());
    auto* cards = stage.layer<SCFlashCard>();
    ASSERT_NE(cards, nullptr);
    // The limits apply in turn: the claimed 40 falls to the 30 slots present, then to 19 for the
    // scatter places. The second count is written as a string in the list and is still read as the
    // number 5.
    EXPECT_TRUE(stage.logged("PGFlashcardList.plist: \"wCount\" is 40 but \"wordStr\" holds 30 slots"));
    EXPECT_TRUE(stage.logged("PGFlashcardList.plist: \"wCount2\" is 5 but \"wordStr2\" holds 0 slots"));
    EXPECT_TRUE(stage.logged("PGFlashcardList.plist: card 0 has 30 slots, more than the 19 scatter places"));
    EXPECT_EQ(cards->slotsLeft().size(), 19u);
    // There are 19 positions although this list supplies just three places, so the number of
    // positions does not depend on how many entries the list holds.
    EXPECT_EQ(cards->letterPositions().size(), 19u);
    stage.wait(2.5);
    EXPECT_TRUE(cards->isTouchReady());
    EXPECT_EQ(cards->scatteredLetters().size(), 19u);
}

}  // namespace
