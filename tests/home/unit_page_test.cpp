#include "home/UnitSence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/director.h"
#include "engine/scene/menu.h"
#include "host/HostClasses.h"
#include "plugins/ads/PublicADS.h"
#include "plugins/ads/VTCommendSprite.h"
#include "plugins/ads/VTGrownUpGate.h"
#include "rides/ride_stage.h"
#include "shell/SKLoading.h"

using engine::Menu;
using engine::Node;
using engine::Point;

namespace {

constexpr Point kBigBiscuit{529, 422};

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The biscuits along the bottom, left to right, and the activity each one opens.
struct Biscuit {
    Point at;
    const char* frame;
    SCENE_VALUE value;
};
constexpr Biscuit kBiscuits[] = {
    {{187, 156}, "biscuit1.png", SCENE_FLASHCARD},
    {{390, 156}, "biscuit2.png", SCENE_FOLLOWREAD_MENU},
    {{610, 156}, "biscuit3.png", SCENE_PRACTICE},
    {{822, 156}, "biscuit4.png", SCENE_TEST},
};

// An online device: the feed's banner may show.
void goOnline(GameStage& stage) {
    stage.host().registerMethod(host::kActivityClass, "isNetWork", "()Z", [](const auto&) { return true; });
}

VTCommendSprite* bannerOn(Node* page) {
    return page ? dynamic_cast<VTCommendSprite*>(page->getChildByTag(PublicADS::kBannerTag)) : nullptr;
}

class UnitPage : public ridetest::RideSceneTest<UnitSence> {
protected:
    Node* hotspot() { return ride()->pictureLayer()->getChildByTag(2); }
    // The kinds of the page-view reports for "unit" (1 begin, 2 end), in order.
    std::vector<int> pageViews() const {
        std::vector<int> kinds;
        for (const engine::HostCall& call : stage.hostCalls()) {
            if (call.method != "sendMSG_UmengAnalytics") continue;
            EXPECT_EQ(std::get<std::string>(call.args.at(0)), "unit");
            kinds.push_back(std::get<int>(call.args.at(1)));
        }
        return kinds;
    }
    // The page's menus in child order, each with the frame its button shows.
    std::vector<std::pair<Point, std::string>> buttons() {
        std::vector<std::pair<Point, std::string>> found;
        for (auto& child : ride()->children()) {
            auto* menu = dynamic_cast<Menu*>(child.get());
            if (!menu || menu->children().empty()) continue;
            auto* item = static_cast<engine::MenuItem*>(menu->children().front().get());
            found.emplace_back(menu->position(), item->normalImage()->sourceName());
        }
        return found;
    }
};

TEST_F(UnitPage, TheBigBiscuitPulsesAboveTheFourBiscuitsInTheirOrder) {
    std::vector<std::pair<Point, std::string>> expected{{kBigBiscuit, "biscuitBigbutton.png"}};
    for (const Biscuit& b : kBiscuits) expected.emplace_back(b.at, b.frame);
    EXPECT_EQ(buttons(), expected);

    Node* big = ride()->getChildByTag(9);
    ASSERT_NE(big, nullptr);
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        stage.frames(1);
        largest = std::max(largest, big->children().front()->scale());
    }
    EXPECT_NEAR(largest, 1.1f, 0.01f);
    EXPECT_EQ(stage.effectsPlayed(), std::vector<std::string>{"unittitle.wav"});
}

// The page view begins as the page is built, before it is on screen, and ends when it leaves,
// with the effects it loaded.
TEST(UnitPageView, BeginsAtBuildingAndEndsAtLeaving) {
    ridetest::RideStage stage;
    engine::RefPtr<engine::Scene> page(UnitSence::scene());
    ASSERT_EQ(stage.hostCallCount("sendMSG_UmengAnalytics"), 1);
    EXPECT_EQ(std::get<int>(stage.hostCalls().back().args.at(1)), 1);
    EXPECT_TRUE(stage.effectsPlayed().empty()) << "not on screen yet";

    stage.start(page.get());
    stage.wait(0.5);
    stage.tap(kBigBiscuit);
    stage.frames(2);
    ASSERT_NE(stage.layer<SKLoading>(), nullptr);
    EXPECT_EQ(stage.hostCallCount("sendMSG_UmengAnalytics"), 2);
    EXPECT_EQ(std::get<int>(stage.hostCalls().back().args.at(1)), 2);
    int unloaded = 0;
    for (const auto& event : stage.audio().events()) unloaded += event.op == "unloadEffect";
    EXPECT_EQ(unloaded, 4);
}

// A page the loader has built but never shows (the loader is replaced before its fade ends) still
// ends the page view it began.
TEST(UnitPageView, APageThatNeverCameOnEndsItsViewAsItGoes) {
    ridetest::RideStage stage;
    stage.start(engine::make<engine::Scene>());
    SKLoading::replaceRunningScene(SCENE_UNIT);
    stage.frames(2);
    ASSERT_NE(stage.layer<SKLoading>(), nullptr);
    ASSERT_EQ(stage.hostCallCount("sendMSG_UmengAnalytics"), 1) << "the loader built the page";
    stage.start(engine::make<engine::Scene>());
    stage.frames(2);
    ASSERT_EQ(stage.hostCallCount("sendMSG_UmengAnalytics"), 2);
    EXPECT_EQ(std::get<std::string>(stage.hostCalls().back().args.at(0)), "unit");
    EXPECT_EQ(std::get<int>(stage.hostCalls().back().args.at(1)), 2);
}

// Each biscuit clicks once and goes to its activity's loader; while this build lacks the
// activity's scene it logs so and the page stays. The big biscuit starts the park adventure.
TEST(UnitPageBiscuits, EachOpensItsActivitysLoaderWithOneClick) {
    std::vector<Biscuit> cases(std::begin(kBiscuits), std::end(kBiscuits));
    cases.push_back({kBigBiscuit, "biscuitBigbutton.png", SCENE_TAKEPHOTO});
    for (const Biscuit& c : cases) {
        SCOPED_TRACE(c.frame);
        ridetest::RideStage stage;
        stage.start(UnitSence::scene());
        stage.wait(0.3);
        stage.tap(c.at);
        stage.frames(2);
        EXPECT_EQ(stage.timesPlayed("pubBtnClickAudio.mp3"), 1);
        EXPECT_EQ(stage.logged("-----TestGame------"), c.value == SCENE_TEST);
        std::string unavailable =
            "SKLoading: scene " + std::to_string(c.value) + " is not available in this build";
        if (SKLoading::canBuild(c.value)) {
            ASSERT_NE(stage.layer<SKLoading>(), nullptr);
            EXPECT_EQ(stage.layer<SKLoading>()->sceneValue(), c.value);
        } else {
            EXPECT_TRUE(stage.logged(unavailable));
            EXPECT_EQ(stage.runningLayerClass(), "UnitSence");
        }
        EXPECT_TRUE(stage.missing().empty());
    }
}

TEST_F(UnitPage, TheHotspotClicksSwellsAndOpensTheGoalPage) {
    ASSERT_NE(hotspot(), nullptr);
    engine::RefPtr<Node> spot(hotspot());
    stage.tap(GameStage::centreOf(spot.get()));
    EXPECT_EQ(stage.timesPlayed("pubclick.mp3"), 1);
    stage.wait(0.05);
    EXPECT_GT(spot->scale(), 1.0f);
    EXPECT_EQ(stage.runningLayerClass(), "UnitSence");
    stage.wait(0.1);
    EXPECT_EQ(stage.runningLayerClass(), "GoalSence");
}

TEST_F(UnitPage, AHiddenHotspotDoesNothing) {
    Point centre = GameStage::centreOf(hotspot());
    hotspot()->setVisible(false);
    stage.tap(centre);
    stage.wait(0.5);
    EXPECT_EQ(stage.timesPlayed("pubclick.mp3"), 0);
    EXPECT_EQ(stage.runningLayerClass(), "UnitSence");
}

// The hotspot lies clear of every biscuit (at its pressed or pulsing size) and of the middle of
// the screen, so no tap there does two things.
TEST_F(UnitPage, TheHotspotIsClearOfTheBiscuitsAndTheMiddle) {
    engine::Rect spot = hotspot()->boundingBox();
    for (auto& child : ride()->children()) {
        auto* menu = dynamic_cast<Menu*>(child.get());
        if (!menu) continue;
        Node* item = menu->children().front().get();
        engine::Size size = item->contentSize();
        Point at = menu->position();
        engine::Rect pressed(at.x - size.width * 0.55f, at.y - size.height * 0.55f, size.width * 1.1f,
                             size.height * 1.1f);
        EXPECT_FALSE(overlap(spot, pressed)) << at.x << ", " << at.y;
    }
    EXPECT_FALSE(spot.containsPoint({640, 384}));
}

TEST_F(UnitPage, TheBackKeyAsksForTheExitDialogAndThePageStays) {
    stage.back();
    EXPECT_EQ(stage.hostCallCount("sendMSG_ColoseAPPDialog"), 1);
    stage.wait(0.5);
    EXPECT_EQ(stage.runningLayerClass(), "UnitSence");
}

// A second after the page comes on screen the banner slides up on it, above everything else.
TEST(UnitPageBanner, ShowsOneSecondAfterEntering) {
    ridetest::RideStage stage;
    goOnline(stage);
    stage.start(UnitSence::scene());
    stage.at(0.95);
    EXPECT_EQ(stage.hostCallCount("isNetWork"), 0);
    EXPECT_EQ(bannerOn(stage.runningLayer()), nullptr);
    stage.at(1.05);
    EXPECT_EQ(stage.hostCallCount("isNetWork"), 1);
    VTCommendSprite* banner = bannerOn(stage.runningLayer());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->zOrder(), 1000);
    EXPECT_TRUE(stage.logged("show local file"));
}

// A page left within its first second never asks for the banner, so the run's one show is still
// there for the next visit.
TEST(UnitPageBanner, LeavingWithinASecondNeverShowsItAndKeepsTheShowForLater) {
    ridetest::RideStage stage;
    goOnline(stage);
    stage.start(UnitSence::scene());
    stage.at(0.5);
    stage.tap({390, 156});  // the follow-read biscuit
    stage.wait(2.5);
    ASSERT_EQ(stage.runningLayerClass(), "SKFollowReadMenu");
    EXPECT_EQ(stage.hostCallCount("isNetWork"), 0);
    EXPECT_FALSE(stage.logged("show local file"));

    engine::Director::shared().replaceScene(UnitSence::scene());
    stage.wait(1.1);
    ASSERT_EQ(stage.runningLayerClass(), "UnitSence");
    EXPECT_NE(bannerOn(stage.runningLayer()), nullptr);
}

// The hotspot lies clear of the banner's close button, so closing the banner never opens the goal
// page.
TEST(UnitPageBanner, TheHotspotIsClearOfTheBannersCloseButton) {
    ridetest::RideStage stage;
    goOnline(stage);
    stage.start(UnitSence::scene());
    stage.at(1.6);  // the banner has slid up
    VTCommendSprite* banner = bannerOn(stage.runningLayer());
    ASSERT_NE(banner, nullptr);
    auto* page = stage.layer<UnitSence>();
    Point close = GameStage::centreOf(banner->closeButton());
    EXPECT_FALSE(page->pictureLayer()->getChildByTag(2)->boundingBox().containsPoint(close));
    stage.tap(close);
    stage.wait(1);
    EXPECT_EQ(stage.runningLayerClass(), "UnitSence");
    EXPECT_EQ(bannerOn(stage.runningLayer()), nullptr) << "closed";
    EXPECT_EQ(stage.timesPlayed("pubclick.mp3"), 0);
}

// The page with its banner slid up.
class UnitPageWithBanner : public ::testing::Test {
protected:
    void SetUp() override {
        goOnline(stage);
        stage.start(UnitSence::scene());
        stage.at(1.6);
        ASSERT_NE(bannerOn(stage.runningLayer()), nullptr);
    }
    VTGrownUpGate* gate() {
        Node* page = stage.runningLayer();
        return page ? dynamic_cast<VTGrownUpGate*>(page->getChildByTag(VTGrownUpGate::kTag)) : nullptr;
    }
    // The banner's picture tapped, and the banner gone: the gate is up.
    VTGrownUpGate* openGate() {
        stage.tap({640, 384});
        stage.wait(0.35);
        return gate();
    }
    ridetest::RideStage stage;
};

// A tap on the banner is the banner's alone, even where a biscuit lies below it; a biscuit's edge
// beside the panel still works.
TEST_F(UnitPageWithBanner, BiscuitsBelowThePanelDoNotStartAndABiscuitBesideItDoes) {
    VTCommendSprite* banner = bannerOn(stage.runningLayer());
    engine::Rect panel = banner->boundingBox();
    for (Point p : {kBigBiscuit, kBiscuits[2].at, Point{150, 384}}) {
        ASSERT_TRUE(panel.containsPoint(p));
        stage.tap(p);
        stage.frames(2);
        EXPECT_EQ(stage.runningLayerClass(), "UnitSence") << p.x << ", " << p.y;
    }
    EXPECT_EQ(stage.timesPlayed("pubBtnClickAudio.mp3"), 0);
    EXPECT_EQ(bannerOn(stage.runningLayer()), banner) << "the bare panel does nothing";

    Point besidePanel{panel.minX() - 4, kBiscuits[0].at.y};
    stage.tap(besidePanel);
    stage.frames(2);
    EXPECT_EQ(stage.timesPlayed("pubBtnClickAudio.mp3"), 1) << "the flashcards biscuit";
}

// The picture opens the gate over the page: while it is up no tap reaches a biscuit and the back
// key closes it instead of asking for the exit dialog; the next back key asks as before.
TEST_F(UnitPageWithBanner, ThePicturesGateHoldsThePageAndTheBackKeyClosesIt) {
    VTGrownUpGate* gate = openGate();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(bannerOn(stage.runningLayer()), nullptr);
    stage.tap(kBiscuits[0].at);
    stage.tap({1250, 384});
    stage.frames(2);
    EXPECT_EQ(stage.timesPlayed("pubBtnClickAudio.mp3"), 0);
    stage.back();
    EXPECT_EQ(this->gate(), nullptr);
    EXPECT_EQ(stage.hostCallCount("sendMSG_ColoseAPPDialog"), 0);
    EXPECT_EQ(stage.hostCallCount("sendMSG_downApp"), 0);
    stage.back();
    EXPECT_EQ(stage.hostCallCount("sendMSG_ColoseAPPDialog"), 1);
    EXPECT_EQ(stage.runningLayerClass(), "UnitSence");
    EXPECT_TRUE(stage.missing().empty());
}

// A finger that went down on a biscuit before the gate opened presses nothing when it is lifted
// over the gate.
TEST_F(UnitPageWithBanner, AFingerDownBeforeTheGateOpenedPressesNothing) {
    VTCommendSprite* banner = bannerOn(stage.runningLayer());
    Point besidePanel{banner->boundingBox().minX() - 4, kBiscuits[0].at.y};
    stage.down(besidePanel, 2);
    ASSERT_NE(openGate(), nullptr);
    stage.up(besidePanel, 2);
    stage.frames(2);
    EXPECT_EQ(stage.timesPlayed("pubBtnClickAudio.mp3"), 0);
    EXPECT_EQ(stage.runningLayerClass(), "UnitSence");
    EXPECT_NE(gate(), nullptr);
}

TEST_F(UnitPageWithBanner, TheRightAnswerSendsTheDownloadAndThePageStays) {
    VTGrownUpGate* gate = openGate();
    ASSERT_NE(gate, nullptr);
    for (char digit : std::to_string(gate->first() * gate->second()))
        stage.tap(GameStage::centreOf(gate->key(digit - '0')));
    EXPECT_EQ(stage.hostCallCount("sendMSG_downApp"), 1);
    EXPECT_EQ(this->gate(), nullptr);
    stage.wait(0.5);
    EXPECT_EQ(stage.runningLayerClass(), "UnitSence");
    EXPECT_EQ(stage.timesPlayed("pubBtnClickAudio.mp3"), 0);
}

// Through the loader: the page's two big images are preloaded, then it fades in.
TEST(UnitPageLoader, ValueThirteenBuildsTheUnitPage) {
    GameStage stage;
    stage.startHome();
    ASSERT_TRUE(SKLoading::replaceRunningScene(SCENE_UNIT));
    stage.wait(1.0);
    EXPECT_EQ(stage.runningLayerClass(), "UnitSence");
    EXPECT_TRUE(stage.missing().empty());
}

}  // namespace
