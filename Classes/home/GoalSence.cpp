#include "home/GoalSence.h"

#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "home/VTMainScene.h"
#include "shell/PersonalApi.h"

using namespace engine;

namespace {
constexpr int kPageTag = 8;
// The page starts with its lowest 296 points below the screen and scrolls up until its lower edge
// meets the bottom of the screen.
constexpr float kLowest = -296;
constexpr float kHighest = 0;
}  // namespace

Scene* GoalSence::scene() {
    return Scene::withLayer<GoalSence>();
}

GoalSence::GoalSence() {
    backMenu_ = PersonalApi::unitBackButton(this, MenuItem::bind(this, &GoalSence::backSence));

    Sprite* page = Sprite::createWithFile("goalS.jpg");
    page->setAnchorPoint({0, 0});
    page->setScaleX(1.25f);
    page->setPosition(0, kLowest);
    addChild(page, 0, kPageTag);
}

void GoalSence::onEnter() {
    Layer::onEnter();
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

void GoalSence::onExit() {
    Director::shared().touchDispatcher().removeDelegate(this);
    removeAllChildren();
    Layer::onExit();
}

bool GoalSence::touchBegan(Touch* touch) {
    lastTouch_ = touch->location();
    return true;
}

// The page follows the finger up and down, within its limits.
void GoalSence::touchMoved(Touch* touch) {
    Point now = touch->location();
    float dy = now.y - lastTouch_.y;
    lastTouch_ = now;
    Node* page = getChildByTag(kPageTag);
    if (!page) return;
    float y = page->position().y + dy;
    if (y > kHighest) y = kHighest;
    if (y < kLowest) y = kLowest;
    page->setPosition(0, y);
}

void GoalSence::backSence(MenuItem*) {
    Director::shared().replaceScene(VTMainScene::scene());
}
