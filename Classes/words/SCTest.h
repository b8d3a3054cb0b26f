#pragma once

#include <string>
#include <vector>

#include "engine/assets/plist.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_batch_node.h"
#include "shell/GameBaseLayer.h"

// The test game: a lion asks for a word and three or four gifts on sticks drop in; the child
// touches the gift that shows it, with two tries a question. Six words are asked twice: first with
// the word on a card beside the lion, then by ear only. After the twelfth question the win
// celebration follows, whatever the score.
class SCTest : public GameBaseLayer {
public:
    // The lion's moods, by number.
    enum LionStyle { kWaiting, kSaying, kPointing, kHappy, kNo, kSad };

    static engine::Scene* scene();

    SCTest();
    ~SCTest() override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    void keyBackClicked() override { backMainSence(); }
    // This game's rewards carry no stickers.
    void addReward(std::vector<std::string>& stickers) override;

    // Home, without the loader.
    virtual void backMainSence();
    // The background of the current variant.
    virtual void addBgView();
    virtual void setInterface();
    // The lion takes on `lionStyle`: its frames, its sound, and when it may be touched again.
    virtual void changeLionStyle();
    virtual void canTouchLion();
    // Back to waiting, unless the mood now held is the waiting one.
    virtual void lionNomal();
    // The twelve words in a new order.
    virtual void selectLevelGifts();
    // One question: the gifts drop in, then the lion asks.
    virtual void showBrand();
    // The word asked and the words on `count` gifts, the answer among them once.
    virtual void selectNowGifts(int count);
    virtual void lionSayWantGifts();
    // The lion says the word, while it waits or points and the question is still open to try.
    virtual void playWordSounds();
    virtual void canTouchBrand();
    // Says the word again if its question is still open.
    virtual void ifRepeatSound();
    // Judges the gift picture with that tag.
    virtual void compearGifts(int tag);
    // The gifts fly away; the next question, the next phase, or the end.
    virtual void nextStep();
    // The first six words of the order, in a new order.
    virtual void selectLevelGiftsTwo();
    virtual void lionSad();

    void showWordBrand();
    void showRewardView();
    void WinGames();

    // The number of rewards a score earns.
    static int rewardCountFor(int score);

    engine::Sprite* signButton() const { return signButton_; }
    engine::Label* scoreLabel() const { return scoreLabel_; }
    int lionTouchable() const { return lionTouchable_; }
    int giftsTouchable() const { return giftsTouchable_; }
    int score() const { return score_; }
    int tries() const { return tries_; }
    const std::vector<int>& wordOrder() const { return wordOrder_; }
    int bgVariant() const { return bgVariant_; }
    int phase() const { return phase_; }
    int questionInPhase() const { return questionInPhase_; }
    float lionHold() const { return lionHold_; }
    int currentWord() const { return currentWord_; }
    int rightTag() const { return rightTag_; }
    const std::vector<int>& giftWords() const { return giftWords_; }
    int lionStyle() const { return lionStyle_; }
    int askedWord() const { return askedWord_; }

private:
    std::vector<std::string> countRewards();
    void removeWordCard();
    void after(float seconds, void (SCTest::*step)());
    engine::Sprite* addFrameSprite(const std::string& frame, engine::Point at, int z, int tag);

    engine::Sprite* signButton_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    engine::PlistValue testInfo_;
    engine::Size winSize_;
    std::string lionStyleName_;
    int lionTouchable_ = 1;
    int giftsTouchable_ = 0;
    int score_ = 0;
    int tries_ = 0;
    std::vector<int> wordOrder_;
    int bgVariant_ = 1;
    int phase_ = 1;
    int questionInPhase_ = 0;
    float lionHold_ = 0;
    int currentWord_ = 0;
    int rightTag_ = 0;
    std::vector<int> giftWords_;
    int lionStyle_ = kWaiting;
    int askedWord_ = 100;
    int rewardCount_ = 0;
    engine::SpriteBatchNode* sheetBack_ = nullptr;
    engine::SpriteBatchNode* sheetFront_ = nullptr;
};
