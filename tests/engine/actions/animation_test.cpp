/*
 * Checks which sprite frame an Animate shows on a given update, how long it lasts, and how it
 * behaves in loops, when run again, on a plain node and with null frames. The fixture builds
 * animations from one-letter names; the tests step the engine with frames() and read back the name
 * on show. The first update is at t = 0, so with a delay of 0.1 s, or six updates, image k appears
 * on update 1 + 6k.
 */
#include <string>
#include <vector>

#include "engine/actions/animation.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/sprite.h"
#include "tests/engine/actions/action_fixture.h"

namespace engine::testing {
namespace {

// Frames named "a", "b", ... with distinct sizes, and a sprite that starts on frame "original".
class AnimateTest : public ActionTest {
protected:
    // The same name gives the same object, so "abac" uses three frames. made_ owns them, which
    // keeps the raw pointers valid when the release pool is drained.
    SpriteFrame* frameNamed(const std::string& name) {
        for (auto& f : made_)
            if (f->name() == name) return f.get();
        // Sides grow by 10 in order of creation: "original" gets 10 when addSprite runs first, the
        // next name 20.
        float side = 10.0f * static_cast<float>(made_.size() + 1);
        made_.emplace_back(
            make<SpriteFrame>(nullptr, Rect(0, 0, side, side), false, Point(), Size(side, side), name));
        return made_.back().get();
    }
    Animation* animation(const std::string& names, float delay) {
        std::vector<SpriteFrame*> frames;
        for (char c : names) frames.push_back(frameNamed(std::string(1, c)));
        return Animation::create(frames, delay);
    }
    Sprite* addSprite() {
        auto* sprite = make<Sprite>();
        sprite->setDisplayFrame(frameNamed("original"));
        stage->addChild(sprite);
        return sprite;
    }
    static std::string shown(const Sprite* sprite) { return sprite->displayFrame()->name(); }

private:
    std::vector<RefPtr<SpriteFrame>> made_;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndEndsOnTheLastOne) {
    Sprite* sprite = addSprite();
    // Frames may repeat and come in any order.
    sprite->runAction(Animate::create(animation("abac", 0.1f)));
    EXPECT_EQ(shown(sprite), "original") << "nothing before the first update";
    // The images of "abac" start on 1, 7, 13 and 19, and the action ends on 25. Entries must rise,
    // as the loop can only step forward.
    const std::pair<int, const char*> expected[] = {{1, "a"},  {6, "a"},  {7, "b"}, {12, "b"},
                                                    {13, "a"}, {19, "c"}, {25, "c"}};
    for (auto [at, name] : expected) {
        frames(at - frame);
        EXPECT_EQ(shown(sprite), name) << "at frame " << at;
    }
    EXPECT_EQ(sprite->numberOfRunningActions(), 0) << "lasts 4 × 0.1 s";
    frames(30);
    EXPECT_EQ(shown(sprite), "c") << "the original frame never comes back";
    EXPECT_EQ(sprite->contentSize(), frameNamed("c")->originalSize());
}

TEST_F(AnimateTest, LastsCountTimesDelay) {
    Sprite* sprite = addSprite();
    auto* sleeping = animation("abcdefghijklmn", 0.21f);  // 14 × 0.21 = 2.94 s
    EXPECT_FLOAT_EQ(sleeping->totalDuration(), 2.94f);
    sprite->runAction(Animate::create(sleeping));
    // 2.94 s is 176.4 frames: update 177 stands at 176/60 = 2.933 s, still short of the end.
    frames(177);
    EXPECT_EQ(sprite->numberOfRunningActions(), 1);
    frames(1);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0);
    EXPECT_EQ(shown(sprite), "n");
}

TEST_F(AnimateTest, LoopsWithAPauseAndRepeats) {
    Sprite* looping = addSprite();
    looping->runAction(RepeatForever::create(
        Sequence::create(Animate::create(animation("ab", 0.1f)), DelayTime::create(0.2f))));
    Sprite* repeated = addSprite();
    repeated->runAction(Repeat::create(Animate::create(animation("xyz", 0.05f)), 2));
    std::string seen;
    // A lap is 0.2 s of images and 0.2 s of pause, 24 frames, so the fourth lap would begin on
    // update 73, just past this loop.
    for (int i = 0; i < 72; ++i) {
        frames(1);
        if (seen.empty() || seen.back() != shown(looping)[0]) seen += shown(looping);
    }
    EXPECT_EQ(seen, "ababab") << "a, b, then b held through the pause, three times in 1.2 s";
    EXPECT_EQ(shown(repeated), "z");
    EXPECT_EQ(repeated->numberOfRunningActions(), 0);
}

TEST_F(AnimateTest, StoredAnimateRunAgainStartsAtTheFirstFrame) {
    Sprite* sprite = addSprite();
    // Held in a RefPtr because it must outlive stopAllActions and the pool drains before it runs
    // again.
    RefPtr<Animate> hurt = Animate::create(animation("aba", 0.1f));
    sprite->runAction(hurt.get());
    frames(10);
    ASSERT_EQ(shown(sprite), "b");
    sprite->stopAllActions();
    sprite->runAction(Sequence::create(DelayTime::create(0.5f), hurt.get()));
    // The delay ends on update 31 and the Animate starts in that same update. The first run left
    // "b" on show, so "a" proves the restart.
    frames(31);
    EXPECT_EQ(shown(sprite), "a");
    frames(7);
    EXPECT_EQ(shown(sprite), "b");
}

TEST_F(AnimateTest, OnANodeThatIsNotASpriteLogsAndWaitsItsDuration) {
    Node* node = addNode();
    node->runAction(Animate::create(animation("ab", 0.1f)));
    // Two images of 0.1 s end on update 13, and all these updates together may log one line only.
    frames(12);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    frames(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("not a sprite"), std::string::npos);
}

TEST_F(AnimateTest, MissingFramesAreLeftOut) {
    Sprite* sprite = addSprite();
    auto* anim = Animation::create({frameNamed("a"), nullptr, frameNamed("b")}, 0.1f);
    EXPECT_EQ(anim->frames().size(), 2u);
    sprite->runAction(Animate::create(anim));
    frames(13);
    EXPECT_EQ(shown(sprite), "b");
}

}  // namespace
}  // namespace engine::testing
