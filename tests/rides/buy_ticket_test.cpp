/*
 * Plays the ticket booth scene against a clock: the child walks in, touches open, a tap on the
 * lion brings the ticket, and the child walks off to the park map. Times passed to stage.at()
 * count from the scene's start, so what follows a tap is checked at the time of the tap plus a
 * delay. The fixture runs the scene as the girl and checks for missing resources at its end, while
 * the plain TESTs build their own stages to choose the child or the way out.
 */
#include "rides/SCBuyTicket.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/sprite_batch_node.h"
#include "home/MainSence.h"
#include "ride_stage.h"
#include "rides/PlayerSex.h"

using engine::Node;
using engine::Point;
using engine::RecordingAudioBackend;

using ridetest::RideSceneTest;
using ridetest::RideStage;

namespace {

// Tags of nodes held by the booth layer itself. The hint and the ticket exist for only part of the
// scene, so a null lookup is a result the tests check for. The lion has tag 1 inside a batch node
// instead.
constexpr int kChild = 10;
constexpr int kHint = 12;
constexpr int kTicket = 15;

// The lion, in the booth's first sheet (the batch node at z 0).
Node* lionIn(Node* booth) {
    for (auto& child : booth->children())
        if (dynamic_cast<engine::SpriteBatchNode*>(child.get()) && child->zOrder() == 0)
            return child->getChildByTag(1);
    return nullptr;
}

class BuyTicket : public RideSceneTest<SCBuyTicket> {
protected:
    SCBuyTicket* booth() { return ride(); }
    Node* node(int tag) { return booth() ? booth()->getChildByTag(tag) : nullptr; }
    Node* lion() { return lionIn(booth()); }
    void tapLion() { stage.tap(GameStage::centreOf(lion())); }
    std::string childPicture() { return stage.pictureOf(booth(), kChild); }
};

TEST_F(BuyTicket, TheLionSitsInItsBoothAndTouchesStayOffWhileTheChildWalksIn) {
    ASSERT_NE(lion(), nullptr);
    EXPECT_EQ(lion()->position(), Point(1022, 424));
    EXPECT_FALSE(booth()->isTouchEnabled());
    stage.at(1.0);
    tapLion();
    // A tap taken here would bring its ticket about 0.8 s later, near 3.7 s, so the look at 4.5 s
    // shows that both taps were dropped and not merely slow.
    stage.at(2.9);
    tapLion();
    stage.at(4.5);
    EXPECT_EQ(node(kTicket), nullptr) << "touches were off until 3.0 s";
    EXPECT_EQ(stage.timesPlayed("s82ticket.mp3"), 0);
}

TEST_F(BuyTicket, TheGreetingComesAfterASecondHalfAndTheMusicLoopsWhileTheBoothIsShown) {
    EXPECT_EQ(stage.audio().music(), "s82backgroundmusic.mp3");
    EXPECT_TRUE(stage.audio().musicLoops());
    EXPECT_EQ(stage.audio().musicState(), RecordingAudioBackend::MusicState::Playing);
    stage.at(0.5);
    EXPECT_EQ(stage.timesPlayed("s82ilovepark.mp3"), 0);
    stage.at(0.7);
    EXPECT_EQ(stage.timesPlayed("s82ilovepark.mp3"), 1);
}

TEST_F(BuyTicket, TheChildStandsAtTheBoothThenTouchesOpenAndTheHintBlinks) {
    stage.at(2.4);
    EXPECT_EQ(childPicture().rfind("s82gril", 0), 0u);
    EXPECT_NE(childPicture(), "s82grilstand.png");
    stage.at(2.6);
    EXPECT_EQ(childPicture(), "s82grilstand.png");
    EXPECT_EQ(node(kChild)->position(), Point(602, 245));
    EXPECT_FALSE(booth()->isTouchEnabled());
    stage.at(3.1);
    EXPECT_TRUE(booth()->isTouchEnabled());
    stage.at(3.4);
    EXPECT_EQ(node(kHint), nullptr);
    stage.at(3.6);
    ASSERT_NE(node(kHint), nullptr);
    EXPECT_EQ(node(kHint)->position(), Point(1120, 230));
    bool shown = false, hidden = false;
    // Seventy frames at 60 a second are about 1.17 s, long enough to take in both a visible and a
    // hidden stretch of the blink.
    for (int i = 0; i < 70; ++i) {
        stage.frames(1);
        (node(kHint)->isVisible() ? shown : hidden) = true;
    }
    EXPECT_TRUE(shown && hidden) << "the hint blinks";
}

TEST_F(BuyTicket, ATouchBeforeTheHintStillEndsWithTheHintGone) {
    stage.at(3.2);
    tapLion();
    stage.at(3.6);
    EXPECT_NE(node(kHint), nullptr);
    EXPECT_EQ(node(kTicket), nullptr);
    stage.at(4.1);
    EXPECT_EQ(node(kHint), nullptr);
    EXPECT_NE(node(kTicket), nullptr);
}

TEST_F(BuyTicket, TheTicketGrowsShrinksAndFliesToTheChildWhoWalksOffToThePark) {
    stage.at(4.0);
    ASSERT_NE(node(kHint), nullptr);
    // The later times hang on the tap, so they are counted from the clock as read here and not
    // from a nominal 4.0 s.
    double touched = stage.elapsed();
    tapLion();
    EXPECT_FALSE(booth()->isTouchEnabled()) << "touches go off with the first hit";
    stage.at(touched + 0.5);
    tapLion();  // ignored: touches are off for good
    stage.at(touched + 0.7);
    EXPECT_EQ(node(kTicket), nullptr);

    // Holds its own reference, so the ticket can still be read at the last step even if the scene
    // has taken it off the layer by then.
    engine::RefPtr<Node> ticket;
    stage.at(touched + 0.9);
    ticket = node(kTicket);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(stage.timesPlayed("s82ticket.mp3"), 1);
    EXPECT_EQ(node(kHint), nullptr);
    EXPECT_GT(ticket->scale(), 0);
    EXPECT_LT(ticket->scale(), 1);

    double shown = touched + 0.8;
    struct Step {
        double at;
        float scale;
        Point position;
    };
    // Times run from the ticket's appearance. The middle row is halfway along the flight: the mean
    // of (640, 365) and (600, 170) is (620, 267.5). The y tolerance is five times that of x
    // because y travels 195 points while x travels 40, so the same slip in time shows far more in
    // y.
    const Step steps[] = {
        {1.5, 1.0f, {640, 365}},     // grown, waiting
        {3.5, 0.02f, {620, 267.5}},  // tiny, halfway down to the child
        {4.6, 0.0f, {600, 170}},     // gone at the child's hand
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        stage.at(shown + step.at);
        EXPECT_NEAR(ticket->scale(), step.scale, 0.01f);
        EXPECT_NEAR(ticket->position().x, step.position.x, 2);
        EXPECT_NEAR(ticket->position().y, step.position.y, 10);
    }
    EXPECT_EQ(childPicture(), "s82grilstand.png");

    stage.at(shown + 4.85);
    EXPECT_EQ(childPicture().rfind("s82gril", 0), 0u);
    EXPECT_NE(childPicture(), "s82grilstand.png");
    EXPECT_NEAR(node(kChild)->position().x, 509, 20) << "the walk-off starts left of the standing point";
    stage.at(shown + 6.7);
    EXPECT_EQ(stage.runningLayerClass(), "SCBuyTicket");
    stage.at(shown + 7.0);
    EXPECT_EQ(stage.runningLayerClass(), "MainSence");
    EXPECT_EQ(stage.timesPlayed("s82ticket.mp3"), 1);
}

// The chosen child's figures and walks, by player_sex (anything but 1 is the girl).
TEST(BuyTicketChild, TheChosenChildWalksInStandsAndWalksOffOnItsOwnPath) {
    struct Case {
        int sex;
        const char* stem;
        int walkFrames;
        Point start, waiting, walkOffStart, walkOffEnd;
    };
    const Case cases[] = {
        {1, "s82boy", 6, {-114, 254}, {602, 254}, {537, 254}, {1250, 254}},
        {0, "s82gril", 8, {-129, 245}, {602, 245}, {509, 245}, {1200, 245}},
        {7, "s82gril", 8, {-129, 245}, {602, 245}, {509, 245}, {1200, 245}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sex);
        player_sex = c.sex;
        RideStage stage;
        stage.start(SCBuyTicket::scene());
        auto* booth = stage.layer<SCBuyTicket>();
        EXPECT_EQ(booth->getChildByTag(kChild)->position(), c.start);

        // The walking frames loop 1..n.
        std::vector<std::string> seen;
        // Runs half a picture past one full cycle: for the boy 0.17 * 6.5 = 1.105 s. A picture
        // seen on several frames in a row is stored once, so n + 1 entries remain, 1 to n and then
        // 1 again.
        while (stage.elapsed() < 0.17 * (c.walkFrames + 0.5)) {
            std::string frame = stage.pictureOf(booth, kChild);
            if (seen.empty() || seen.back() != frame) seen.push_back(frame);
            stage.frames(1);
        }
        ASSERT_EQ(seen.size(), static_cast<size_t>(c.walkFrames + 1));
        for (int i = 0; i <= c.walkFrames; ++i)
            EXPECT_EQ(seen[i], c.stem + std::to_string(i % c.walkFrames + 1) + ".png");

        stage.at(2.6);
        EXPECT_EQ(stage.pictureOf(booth, kChild), std::string(c.stem) + "stand.png");
        EXPECT_EQ(booth->getChildByTag(kChild)->position(), c.waiting);

        stage.at(3.2);
        stage.tap(GameStage::centreOf(lionIn(booth)));
        stage.at(3.2 + 0.8 + 4.8 + 0.05);
        // Keeps the child alive past the scene change, since its end position is read after the
        // park map has taken over.
        engine::RefPtr<Node> walker = booth->getChildByTag(kChild);
        EXPECT_EQ(stage.pictureOf(booth, kChild).rfind(c.stem, 0), 0u);
        EXPECT_NEAR(walker->position().x, c.walkOffStart.x, 20);
        EXPECT_EQ(walker->position().y, c.walkOffStart.y);
        stage.at(3.2 + 0.8 + 4.8 + 2.2);
        EXPECT_EQ(stage.runningLayerClass(), "MainSence");
        EXPECT_EQ(walker->position(), c.walkOffEnd) << "the park map comes when the walk ends";
        EXPECT_TRUE(stage.missing().empty());
    }
    // player_sex is global and no fixture resets it here, so it is put back for the tests that
    // follow.
    player_sex = 0;
}

TEST(BuyTicketBack, TheBackKeyAndTheBackButtonGoHomeEvenDuringTheTicket) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        RideStage stage;
        stage.start(SCBuyTicket::scene());
        stage.at(3.2);
        stage.tap(GameStage::centreOf(lionIn(stage.runningLayer())));
        // The ticket is due about 0.8 s after the tap, at 4.0 s, so at 5.0 s it is out but has not
        // reached the child, and leaving cuts its flight short.
        stage.at(5.0);
        ASSERT_NE(stage.layer<SCBuyTicket>()->getChildByTag(kTicket), nullptr);
        if (key)
            stage.back();
        else
            stage.tap({64, 719});
        stage.frames(1);
        EXPECT_EQ(stage.runningLayerClass(), "VTMainScene");
        auto& events = stage.audio().events();
        auto stop = std::find_if(events.begin(), events.end(),
                                 [](const engine::AudioEvent& e) { return e.op == "stopMusic"; });
        ASSERT_NE(stop, events.end());
        EXPECT_TRUE(stop->releaseData);
        EXPECT_TRUE(stage.missing().empty());
    }
}

}  // namespace
