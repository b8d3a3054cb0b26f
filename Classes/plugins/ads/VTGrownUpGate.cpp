#include "plugins/ads/VTGrownUpGate.h"

#include <cstdlib>
#include <iterator>

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "plugins/ads/VTCommendSprite.h"

using namespace engine;

namespace {

constexpr const char* kPanel = "plugs/ads/images/Gate_bg.png";
constexpr const char* kKeyFrames = "plugs/ads/images/GateKeys.plist";
constexpr const char* kCloseButton = "plugs/ads/images/Ad_no.png";
constexpr const char* kFont = "ArialRoundedMTBold";
constexpr Color4B kDimmed{40, 45, 80, 150};
constexpr Color3B kInk{40, 45, 80};

// The numbers asked for, 3 to 9 each; 3 × 3 is drawn again, so every answer has two digits.
constexpr int kSmallest = 3, kLargest = 9;
constexpr std::size_t kAnswerDigits = 2;

// In the panel's own space (720 × 600, origin at its lower left): the question and the two answer
// boxes drawn on the panel in its top part, then the keys 1 to 5 above 6 to 9 and 0.
constexpr Point kQuestionAt{270, 430};
constexpr float kQuestionSize = 84;
constexpr Point kSlotsAt[kAnswerDigits] = {{510, 430}, {616, 430}};
constexpr float kSlotDigitSize = 76;
constexpr Point kCloseAt{672, 552};
constexpr float kClosePressedScale = 1.1f;
constexpr float kKeyColumns[] = {104, 232, 360, 488, 616};
constexpr float kKeyRows[] = {272, 136};
constexpr int kKeyOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};  // left to right, top row first

int drawNumber() {
    return static_cast<int>(lrand48() % (kLargest - kSmallest + 1)) + kSmallest;
}

std::string keyFrame(int digit, bool pressed) {
    return "gate_key" + std::to_string(digit) + (pressed ? "_down.png" : ".png");
}

}  // namespace

// The gate as it opens: new numbers, the page dimmed, the panel with its question, its answer
// boxes, its keys and its close button; after 20 s without an answer it closes by itself.
VTGrownUpGate* VTGrownUpGate::open(Node* page, Passed passed) {
    if (!page) {
        log("VTGrownUpGate: no page to open on");
        return nullptr;
    }
    auto* gate = make<VTGrownUpGate>();
    if (!gate->build()) {
        log("VTGrownUpGate: the gate cannot be drawn; nothing is sent");
        return nullptr;
    }
    gate->passed_ = std::move(passed);
    page->addChild(gate, kZOrder, kTag);
    gate->runAction(
        Sequence::create(DelayTime::create(kTimeout), CallFunc::create(gate, &VTGrownUpGate::timeOut)));
    log("VTGrownUpGate: open, %d x %d", gate->first_, gate->second_);
    return gate;
}

VTGrownUpGate::VTGrownUpGate()
    : ColorLayer(kDimmed, Director::shared().winSize().width, Director::shared().winSize().height) {
    do {
        first_ = drawNumber();
        second_ = drawNumber();
    } while (first_ * second_ < 10);
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

VTGrownUpGate::~VTGrownUpGate() {
    SpriteFrameCache::shared().removeSpriteFramesFromFile(kKeyFrames);
}

bool VTGrownUpGate::build() {
    Texture* panelTexture = TextureCache::shared().addImage(kPanel);
    if (!panelTexture || !SpriteFrameCache::shared().addSpriteFramesWithFile(kKeyFrames)) return false;
    panel_ = Sprite::createWithTexture(panelTexture);
    panel_->setPosition(contentSize().width / 2, contentSize().height / 2);
    addChild(panel_);

    Label* question =
        Label::create(std::to_string(first_) + " × " + std::to_string(second_) + " =", kFont, kQuestionSize);
    question->setColor(kInk);
    question->setPosition(kQuestionAt);
    panel_->addChild(question);
    for (Point at : kSlotsAt) {
        Label* slot = Label::create("", kFont, kSlotDigitSize);
        slot->setColor(kInk);
        slot->setPosition(at);
        panel_->addChild(slot);
        slots_.push_back(slot);
    }

    constexpr std::size_t kColumns = std::size(kKeyColumns);
    keys_.resize(std::size(kKeyOrder));
    for (std::size_t i = 0; i < std::size(kKeyOrder); ++i) {
        int digit = kKeyOrder[i];
        MenuItem* key = MenuItem::createWithFrames(keyFrame(digit, false), keyFrame(digit, true),
                                                   [this, digit](MenuItem*) { enterDigit(digit); });
        key->setPosition(kKeyColumns[i % kColumns], kKeyRows[i / kColumns]);
        panel_->addChild(key, 1, kKeyTagBase + digit);
        keys_[digit] = key;
    }

    Sprite* pressedClose = Sprite::createWithFile(kCloseButton);
    pressedClose->setScale(kClosePressedScale);
    closeButton_ = MenuItem::createWithSprites(Sprite::createWithFile(kCloseButton), pressedClose,
                                               [this](MenuItem*) { close("close button"); });
    closeButton_->setPosition(kCloseAt);
    panel_->addChild(closeButton_, 1, kCloseTag);
    return true;
}

// On screen the gate takes over from the fingers already down, so a finger that went down on a
// button of the page before the gate opened cannot press it by being lifted.
void VTGrownUpGate::onEnter() {
    ColorLayer::onEnter();
    Director::shared().touchDispatcher().cancelAllTouches();
}

// Leaving with the page (the gate still up) closes it too, and says so.
void VTGrownUpGate::onExit() {
    if (!closed_) {
        closed_ = true;
        log("VTGrownUpGate: closed, the page left");
    }
    ColorLayer::onExit();
}

int VTGrownUpGate::touchPriority() const {
    return VTCommendSprite::kTouchPriority;
}

// Every touch is the gate's. A key or the close button works as a button does: it shows pressed
// while the finger holds it and acts when the finger is lifted on it. One finger at a time.
bool VTGrownUpGate::touchBegan(Touch* touch) {
    if (closed_ || tracked_) return true;
    tracked_ = itemAt(touch);
    if (tracked_) {
        trackedTouch_ = touch->id();
        tracked_->selected();
    }
    return true;
}

void VTGrownUpGate::touchMoved(Touch* touch) {
    if (!tracked_ || touch->id() != trackedTouch_) return;
    if (itemAt(touch) == tracked_)
        tracked_->selected();
    else
        tracked_->unselected();
}

void VTGrownUpGate::touchEnded(Touch* touch) {
    if (!tracked_ || touch->id() != trackedTouch_) return;
    RefPtr<MenuItem> item(tracked_);
    tracked_ = nullptr;
    item->unselected();
    if (!closed_ && itemAt(touch) == item.get()) item->activate();
}

// A finger taken away by the system presses nothing.
void VTGrownUpGate::touchCancelled(Touch* touch) {
    if (!tracked_ || touch->id() != trackedTouch_) return;
    tracked_->unselected();
    tracked_ = nullptr;
}

MenuItem* VTGrownUpGate::itemAt(Touch* touch) const {
    Point at = panel_->convertToNodeSpace(touch->location());
    if (closeButton_->rect().containsPoint(at)) return closeButton_;
    for (MenuItem* key : keys_)
        if (key->rect().containsPoint(at)) return key;
    return nullptr;
}

void VTGrownUpGate::keyBackClicked() {
    close("back key");
}

// A digit goes into the next answer box; the second one decides: the right product lets the
// grown-up through, anything else closes the gate.
void VTGrownUpGate::enterDigit(int digit) {
    if (closed_ || entered_.size() >= kAnswerDigits) return;
    slots_[entered_.size()]->setText(std::to_string(digit));
    entered_ += static_cast<char>('0' + digit);
    if (entered_.size() == kAnswerDigits) judge();
}

void VTGrownUpGate::judge() {
    if (std::atoi(entered_.c_str()) != first_ * second_) {
        close("wrong answer");
        return;
    }
    Passed passed = std::move(passed_);
    close("passed");
    if (passed) passed();
}

void VTGrownUpGate::timeOut() {
    close("timed out");
}

void VTGrownUpGate::close(const char* outcome) {
    if (closed_) return;
    closed_ = true;
    log("VTGrownUpGate: closed, %s", outcome);
    stopAllActions();
    removeFromParent(true);
}
