#pragma once

#include <string>
#include <vector>

#include "engine/assets/plist.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch_node.h"

// The flashcards: twelve park words, one card at a time. In English mode the word stands in coloured
// letters over grey slots; the letters scatter and the child drags each back onto a slot of the same
// letter. In Chinese mode the card shows the word in Chinese. Previous and next buttons page through
// the cards, a toggle switches the language, the back button or key returns home.
class SCFlashCard : public engine::Layer {
public:
    static engine::Scene* scene();

    SCFlashCard();
    ~SCFlashCard() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void keyBackClicked() override { backMainSence(nullptr); }

    // The card of pageIndex in the current language, built afresh from the card list read with the scene.
    void showWordCard();
    // The previous and next buttons for pageIndex.
    void setAllBtn();
    // Where slot `index` of a row of `count` slots stands; `layout` 1 is a one-row card, `row` 1 the
    // upper row, `raise` 1 lifts the hyphen mark by 10 points.
    static engine::Point wordPosition(int layout, int row, int count, int index, int raise);

    // The letter puzzle.
    void selectColorWordsPosition();
    void chageWordPosition();
    void reflashWordPosition();
    void compearWords(int letterTag, int slotTag);
    void addFlash(int letterTag);
    void removeFlash();
    void playChatSound(const std::string& letter);

    // The page buttons pulse once the card is done.
    void preAndNexBtnFlash();
    void jumpPerPage();
    void jumpNxtPage();
    void changeECcard(int);
    void changeEnglishAndChinese();
    // The frames "<name>1.png" … "<name><count>.png" played on node, forwards (forward 1) or backwards.
    void init_Action_Rest(const char* name, int count, engine::Node* node, bool forever, float delay,
                          int forward);

    void playSound();
    void playBalloonSound();
    void canTouch();
    void preload();
    void unloadAudioV();
    void backMainSence(engine::MenuItem* item);

    // What tests look at.
    engine::SpriteBatchNode* sheet() const { return batchNode_; }
    int pageIndex() const { return pageIndex_; }
    bool isChineseMode() const { return isChinese_ != 0; }
    bool isTouchReady() const { return touchReady_; }
    int selectedTag() const { return selectedTag_; }
    const std::vector<engine::Point>& letterPositions() const { return letterPositions_; }
    const std::vector<engine::RefPtr<engine::Sprite>>& scatteredLetters() const { return shuffledAll_; }
    const std::vector<engine::RefPtr<engine::Sprite>>& slotsLeft() const { return graySlots_; }

private:
    // A frame name from a format such as "grayletter%s.png" and a slot string.
    static std::string letterFrame(const char* format, const std::string& mark);
    // The background picture at the window centre, stretched to the width.
    void addBackground(const char* file);
    void turnPage(int step);
    void addLetterRow(int layout, int row, int count, const engine::PlistValue& slots, int slotBase,
                      int letterBase);
    engine::Node* hit(int tag, engine::Point p) const;

    bool soundOnShow_ = false;
    int wordCount_ = 0;
    int wordCount2_ = 0;
    engine::SpriteBatchNode* batchNode_ = nullptr;
    int isChinese_ = 0;
    engine::PlistValue cardList_;
    bool canSwitch_ = true;
    int pageIndex_ = 0;
    engine::PlistValue currentCard_;
    bool touchReady_ = false;
    std::vector<engine::RefPtr<engine::Sprite>> colorLetters_;
    std::vector<engine::RefPtr<engine::Sprite>> shuffleSource_;
    int selectedTag_ = -1;
    int dragTouchId_ = -1;  // the touch that holds the selected letter
    std::vector<engine::RefPtr<engine::Sprite>> shuffledLetters_;
    std::vector<engine::RefPtr<engine::Sprite>> shuffledAll_;
    std::vector<std::string> slotLetters_;
    std::vector<std::string> shuffleSourceLetters_;
    std::vector<std::string> shuffledLetterTexts_;
    std::vector<engine::RefPtr<engine::Sprite>> graySlots_;
    int cardState_ = -1;
    std::vector<engine::Point> letterPositions_;
};
