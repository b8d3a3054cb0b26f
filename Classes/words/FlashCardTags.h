#pragma once

// The flashcards' node tags and slot strings, shared by the card display and the letter puzzle.
namespace flashcard {

// Layer children.
constexpr int kBackgroundTag = 0;
constexpr int kWordDoneTag = 500;  // the sparkle of a spelt word
// Sheet children.
constexpr int kPreviousTag = 11;
constexpr int kNextTag = 12;
constexpr int kPreviousPlateTag = 16;
constexpr int kNextPlateTag = 17;
constexpr int kToggleTag = 21;
constexpr int kPictureBase = 201;  // + page
constexpr int kSlotBase = 51;      // + slot of row 1; a filled slot keeps the tag
constexpr int kSlot2Base = 81;     // + slot of row 2
constexpr int kLetterBase = 101;   // + slot of row 1
constexpr int kLetter2Base = 131;  // + slot of row 2
constexpr int kChineseWordTag = 101;
// A card's tags: 50 … 74 and the same range moved by 30, 50, 80 and 150.
constexpr int kCardTagRange = 25;

// Scatter places the puzzle draws from.
constexpr int kLeftPlaces = 10;
constexpr int kRightPlaces = 9;

// Slot strings besides the letters "A" … "Z".
constexpr const char* kHyphen = "0";  // a raised hyphen mark
constexpr const char* kGap = "1";     // a place in the row with nothing in it

}  // namespace flashcard
