/*
 * Checks how touches travel from the director to a layer that claims whatever reaches it and to a
 * one-item menu lying above it. SetUp builds the scene but does not run it, so a test calls
 * runWithScene before it expects touches to arrive. The layer and the item's callback write to one
 * shared journal, whose exact contents show who got a touch and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// A scene layer that claims every touch and notes what it sees.
class TouchLayer : public Layer {
public:
    // Touch is switched on here, before the layer is on a stage, so the first test can check that
    // registration waits for the enter.
    explicit TouchLayer(std::vector<std::string>& journal) : journal_(journal) { setTouchEnabled(true); }
    bool touchBegan(Touch* touch) override {
        journal_.push_back("layer began");
        // Drops and renews the registration while the dispatcher is still delivering this layer's
        // own touch.
        if (offInBegan) {
            setTouchEnabled(false);
            setTouchEnabled(true);
        }
        (void)touch;
        return true;
    }
    void touchEnded(Touch*) override { journal_.push_back("layer ended"); }
    bool offInBegan = false;

private:
    std::vector<std::string>& journal_;
};

Sprite* picture(float w, float h) {
    Sprite* s = make<Sprite>();
    s->setContentSize({w, h});
    return s;
}

class LayerMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        Director::shared().attachView({1280, 768});
        scene = make<Scene>();
        layer = make<TouchLayer>(journal);
        scene->addChild(layer);
        item = MenuItem::createWithSprites(picture(90, 90), picture(90, 90),
                                           [this](MenuItem*) { journal.push_back("item activated"); });
        menu = Menu::createWithItem(item);
        // Design y 719 lies 49 points below the top of the 768-point view, so a press there
        // reaches the director as y 49.
        menu->setPosition(64, 719);
        layer->addChild(menu, 100);
    }
    void TearDown() override { Director::shared().reset(); }
    // Touches in design points; the view is 1280 x 768, so screen y is flipped.
    void down(float x, float y) { Director::shared().touchBegan(1, {x, 768 - y}); }
    void move(float x, float y) { Director::shared().touchMoved(1, {x, 768 - y}); }
    void up(float x, float y) { Director::shared().touchEnded(1, {x, 768 - y}); }

    std::vector<std::string> journal;
    Scene* scene;
    TouchLayer* layer;
    MenuItem* item;
    Menu* menu;
};

TEST_F(LayerMenuTest, TouchesOnlyReachALayerOnTheStage) {
    down(640, 384);
    up(640, 384);
    EXPECT_TRUE(journal.empty()) << "registration waits for the enter";
    Director::shared().runWithScene(scene);
    down(640, 384);
    up(640, 384);
    EXPECT_EQ(journal, (std::vector<std::string>{"layer began", "layer ended"}));
}

TEST_F(LayerMenuTest, AMenuClaimsAndSwallowsATouchOnItsItem) {
    Director::shared().runWithScene(scene);
    // The layer under the menu would claim this touch too; the missing "layer began" shows that
    // the menu swallowed it.
    down(64, 719);
    EXPECT_TRUE(item->isSelected()) << "the pressed picture shows while held";
    up(70, 715);
    EXPECT_EQ(journal, (std::vector<std::string>{"item activated"}));
    EXPECT_FALSE(item->isSelected());
}

TEST_F(LayerMenuTest, ReleasingOutsideTheItemDoesNotActivateIt) {
    Director::shared().runWithScene(scene);
    down(64, 719);
    move(400, 400);
    EXPECT_FALSE(item->isSelected());
    up(400, 400);
    EXPECT_TRUE(journal.empty());
}

TEST_F(LayerMenuTest, AHiddenOrDisabledMenuLetsTheTouchThrough) {
    Director::shared().runWithScene(scene);
    menu->setVisible(false);
    down(64, 719);
    up(64, 719);
    menu->setVisible(true);
    menu->setTouchEnabled(false);
    down(64, 719);
    up(64, 719);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"layer began", "layer ended", "layer began", "layer ended"}));
}

TEST_F(LayerMenuTest, AMenuInsideAMovedParentHitsWhereItShows) {
    Director::shared().runWithScene(scene);
    // The shifts cancel out: -200 + 264 = 64 and -33 + 752 = 719, so the same press must still
    // find the item.
    layer->setPosition(-200, -33);
    menu->setPosition(264, 752);  // moved against the pan: same spot on screen
    down(64, 719);
    up(64, 719);
    EXPECT_EQ(journal, (std::vector<std::string>{"item activated"}));
}

TEST_F(LayerMenuTest, SwitchingTouchesOffAndOnInAHandlerKeepsOneRegistration) {
    Director::shared().runWithScene(scene);
    layer->offInBegan = true;
    down(640, 384);
    up(640, 384);
    layer->offInBegan = false;
    down(640, 384);
    up(640, 384);
    // A second registration would add further lines to the journal for one touch, and a lost one
    // would leave out the second pair.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"layer began", "layer ended", "layer began", "layer ended"}));
}

TEST_F(LayerMenuTest, LeavingTheStageUnregistersAndADoubleRemovalIsHarmless) {
    Director::shared().runWithScene(scene);
    // Takes the layer out by hand first, so leaving the stage in end() meets a delegate that is
    // already gone.
    Director::shared().touchDispatcher().removeDelegate(layer);
    Director::shared().end();
    EXPECT_FALSE(Director::shared().touchDispatcher().isRegistered(layer));
}

}  // namespace
}  // namespace engine
