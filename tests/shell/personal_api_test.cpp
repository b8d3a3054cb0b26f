/*
 * Exercises the PersonalApi helpers that make sprites from layout files, name and list animation
 * frames, run frame animations, shuffle indices and convert positions. The fixture supplies named
 * frames cut from one blank texture and registers them in the shared frame cache, so no image
 * files are needed. Layouts are written to disk as property lists and read back by the helper
 * under test. Animated sprites belong to no scene, so each test enters and leaves them by hand
 * while the stage's frames move time on.
 */
#include "shell/PersonalApi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <numeric>
#include <set>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/scene/sprite.h"
#include "support/game_stage.h"

using namespace engine;

namespace {

class SceneKit : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the stage is already up when frames go into the
    // shared cache.
    void SetUp() override {
        // Four zero bytes for each of the 64 by 64 pixels. The content does not matter, as the
        // tests look at names and properties, not at pixels.
        texture =
            RefPtr<Texture>::adopt(new Texture("kit.png", 64, 64, std::vector<std::uint8_t>(64 * 64 * 4)));
        for (const char* name : {"a.png", "b.png"}) addFrame(name);
        // Numbers 1 to 12 cross from one digit to two, in both padding widths: walk01 to walk12
        // and jump1 to jump12.
        for (int i = 1; i <= 12; ++i) {
            addFrame(PersonalApi::frameName("walk", i, 2));
            addFrame(PersonalApi::frameName("jump", i, 1));
        }
        parent = RefPtr<Node>::adopt(new Node);
    }
    // All frames share one rectangle and differ only in name, which is why the tests compare
    // names.
    void addFrame(const std::string& name) {
        auto* frame =
            make<SpriteFrame>(texture.get(), Rect(0, 0, 10, 20), false, Point(), Size(10, 20), name);
        SpriteFrameCache::shared().addSpriteFrame(frame, name);
    }
    // A layout file in the writable directory; returns its full path.
    std::string layout(const std::string& groups) {
        // The file name is fixed, so a second call in the same test would overwrite the first
        // layout.
        std::string path = FileUtils::shared().writablePath() + "layout.plist";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                            << groups << "</dict></plist>\n";
        return path;
    }
    // The index is range-checked but the cast is not, so the parent must hold nothing but sprites.
    Sprite* child(size_t i) { return static_cast<Sprite*>(parent->children().at(i).get()); }
    static std::vector<std::string> names(const FrameList& frames) {
        std::vector<std::string> out;
        for (auto& f : frames) out.push_back(f->name());
        return out;
    }

    // Declared first, so it is destroyed last, after the texture and the parent node have been
    // released.
    GameStage stage;
    RefPtr<Texture> texture;
    RefPtr<Node> parent;
};

TEST_F(SceneKit, TheLayoutReaderConvertsEveryKey) {
    // Three records: one with only a name, to show the defaults; one with every key, mixing text
    // and number values; and one with a negative z and flip values given as text.
    std::string file = layout(
        "<key>g</key><array>"
        "<dict><key>name</key><string>a.png</string></dict>"
        "<dict><key>name</key><string>a.png</string><key>x</key><string>12.9px</string><key>y</key>"
        "<integer>-40</integer><key>tag</key><integer>5</integer><key>z</key><string>3</string>"
        "<key>flipx</key><true/><key>flipy</key><string>false</string><key>hidden</key><string>yes</string></"
        "dict>"
        "<dict><key>name</key><string>b.png</string><key>flipx</key><string>0</string><key>flipy</key>"
        "<string>x</string><key>tag</key><integer>0</integer><key>z</key><integer>-2</integer></dict>"
        "</array>");
    // An ASSERT, because the three children are fetched by index below.
    ASSERT_EQ(PersonalApi::creatSpriteByPlist(file.c_str(), "g", parent.get()), 3);

    // Child order is by z: the z -2 record first, then the two others.
    Sprite* untaggedB = child(0);
    Sprite* onlyName = child(1);
    Sprite* full = child(2);
    EXPECT_EQ(onlyName->position(), Point(0, 0));
    EXPECT_TRUE(onlyName->isVisible());
    EXPECT_FALSE(onlyName->isFlipX());
    EXPECT_EQ(onlyName->tag(), Node::kNoTag);
    EXPECT_FLOAT_EQ(onlyName->scaleX(), 1.25f) << "untagged sprites are stretched in x";
    EXPECT_FLOAT_EQ(onlyName->scaleY(), 1.0f);

    EXPECT_EQ(full->position(), Point(12, -40)) << "the leading integer, fraction dropped";
    EXPECT_EQ(full->tag(), 5);
    EXPECT_EQ(full->zOrder(), 3);
    EXPECT_FLOAT_EQ(full->scaleX(), 1.0f);
    EXPECT_TRUE(full->isFlipX());
    // The word "false" reads as false, just as "0" does for the third record, while "yes" counts
    // as true and hides this sprite.
    EXPECT_FALSE(full->isFlipY());
    EXPECT_FALSE(full->isVisible());

    EXPECT_FALSE(untaggedB->isFlipX()) << "\"0\" is false";
    EXPECT_TRUE(untaggedB->isFlipY()) << "any other text is true";
    EXPECT_EQ(untaggedB->sourceName(), "b.png");
}

TEST_F(SceneKit, EmptyOrMissingGroupsMakeNothing) {
    std::string file = layout("<key>empty</key><array/>");
    EXPECT_EQ(PersonalApi::creatSpriteByPlist(file.c_str(), "empty", parent.get()), 0);
    EXPECT_EQ(PersonalApi::creatSpriteByPlist(file.c_str(), "absent", parent.get()), 0);
    EXPECT_EQ(PersonalApi::creatSpriteByPlist("no-such-layout.plist", "g", parent.get()), 0);
    EXPECT_TRUE(parent->children().empty());
    // The group that exists but is empty is not reported. An absent group gives one entry, and an
    // absent file gives two, one for the file and one for the group sought in it.
    EXPECT_EQ(stage.missing(),
              (std::vector<std::string>{"group:" + file + ":absent", "file:no-such-layout.plist",
                                        "group:no-such-layout.plist:g"}));
}

TEST_F(SceneKit, FrameNamesArePaddedToTheirWidth) {
    struct Case {
        const char* stem;
        int i, width;
        const char* expected;
    };
    // The width is a minimum: 9 in width 2 gains a zero, 10 fits exactly, 123 is kept whole, and
    // width 0 adds no padding.
    const Case cases[] = {{"s86Boy_Walk", 1, 4, "s86Boy_Walk0001.png"},
                          {"s86Boy_Walk", 6, 4, "s86Boy_Walk0006.png"},
                          {"s82boy", 1, 1, "s82boy1.png"},
                          {"s82boy", 12, 1, "s82boy12.png"},
                          {"x", 9, 2, "x09.png"},
                          {"x", 10, 2, "x10.png"},
                          {"x", 123, 2, "x123.png"},
                          {"x", 7, 0, "x7.png"}};
    for (const Case& c : cases) EXPECT_EQ(PersonalApi::frameName(c.stem, c.i, c.width), c.expected);

    // Numbering starts at 1, so index 8 is frame 9, the last one that needs a zero.
    auto padded = names(PersonalApi::getArrayOfFrames(12, "walk", 2));
    ASSERT_EQ(padded.size(), 12u);
    EXPECT_EQ(padded.front(), "walk01.png");
    EXPECT_EQ(padded[8], "walk09.png");
    EXPECT_EQ(padded.back(), "walk12.png");
    EXPECT_EQ(names(PersonalApi::getArrayOfFrames(12, "jump", 1)).back(), "jump12.png");
}

TEST_F(SceneKit, TheRiseAndFallListGoesUpAndBackDown) {
    // The way down stops at frame 2, so a repeated list does not show frame 1 twice in a row. That
    // gives 2n - 2 entries: four for 3 frames, two for 2, and none for 1.
    EXPECT_EQ(names(PersonalApi::getbreatheArrayFrames(3, "jump", 1)),
              (std::vector<std::string>{"jump1.png", "jump2.png", "jump3.png", "jump2.png"}));
    EXPECT_EQ(names(PersonalApi::getbreatheArrayFrames(2, "jump", 1)),
              (std::vector<std::string>{"jump1.png", "jump2.png"}));
    EXPECT_TRUE(PersonalApi::getbreatheArrayFrames(1, "jump", 1).empty());
}

TEST_F(SceneKit, StayFirstPlaysFramesTwoOnwardThenOneAndStopsOnOne) {
    RefPtr<Sprite> sprite = Sprite::createWithFrameName("a.png");
    // The sprite is in no scene, so it is entered by hand for its actions to run, and left again
    // at the end.
    sprite->onEnter();
    // Three frames of 0.1 s and a pause of 0.2 s: one cycle is 0.5 s; three cycles.
    PersonalApi::buildActionStayFirst(3, "jump", 1, 0.1f, 0.2f, sprite.get(), 3);
    std::vector<std::string> shown;
    // At 60 frames a second this is about 1.67 s, a little more than the 1.5 s that three cycles
    // take.
    for (int frame = 0; frame < 100; ++frame) {
        stage.frames(1);
        // Only changes are noted, so the time a frame stays up, pause included, collapses to one
        // entry. Three cycles of three frames give nine.
        if (shown.empty() || shown.back() != sprite->sourceName()) shown.push_back(sprite->sourceName());
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"jump2.png", "jump3.png", "jump1.png", "jump2.png", "jump3.png",
                                        "jump1.png", "jump2.png", "jump3.png", "jump1.png"}));
    EXPECT_EQ(sprite->numberOfRunningActions(), 0) << "three cycles, then it stops";
    sprite->onExit();
}

TEST_F(SceneKit, BuildActionLoopsForEver) {
    RefPtr<Sprite> sprite = Sprite::createWithFrameName("a.png");
    sprite->onEnter();
    PersonalApi::buildAction(2, "walk", 2, 0.1f, 0, sprite.get());
    // One cycle of two frames is 0.2 s, so an action with a small repeat count would have ended
    // long before this.
    stage.wait(10);
    EXPECT_EQ(sprite->numberOfRunningActions(), 1);
    // The action never finishes by itself, so the test has to stop it.
    sprite->stopAllActions();
    sprite->onExit();
}

TEST_F(SceneKit, RandomArrayIndexIsAShuffleThatEmptiesTheSource) {
    std::vector<int> empty;
    EXPECT_TRUE(PersonalApi::randomArrayIndex(empty).empty());

    std::set<std::vector<int>> orders;
    // With even odds, a given order is missed in all 200 rounds with a chance of (23/24)^200,
    // about 0.0002, or roughly 0.5 percent for any of the 24. Far fewer rounds would make the
    // count below unreliable.
    for (int round = 0; round < 200; ++round) {
        // Filled anew each round, because the call leaves its source empty.
        std::vector<int> source(4);
        std::iota(source.begin(), source.end(), 1);
        std::vector<int> shuffled = PersonalApi::randomArrayIndex(source);
        EXPECT_TRUE(source.empty());
        // Sorting a copy shows that no value was lost or doubled, while the drawn order is kept
        // for the set.
        std::vector<int> sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4}));
        orders.insert(shuffled);
    }
    EXPECT_EQ(orders.size(), 24u) << "every order of four turns up";

    srand48(7);
    std::vector<int> a{1, 2, 3, 4, 5};
    auto first = PersonalApi::randomArrayIndex(a);
    // Resetting the seed restarts the sequence of draws. A second vector is needed because the
    // first was emptied.
    srand48(7);
    std::vector<int> b{1, 2, 3, 4, 5};
    EXPECT_EQ(PersonalApi::randomArrayIndex(b), first) << "seeded draws repeat";
}

TEST_F(SceneKit, RelativePositionsUseTheLowerLeftCorner) {
    RefPtr<Node> a = RefPtr<Node>::adopt(new Node);
    a->setContentSize({100, 50});
    a->setPosition(200, 100);
    RefPtr<Node> b = RefPtr<Node>::adopt(new Node);
    b->setPosition(180, 90);
    // The first node is centred on (200, 100) and is 100 by 50, so its lower-left corner is (150,
    // 75). From there (180, 90) is (30, 15) away.
    EXPECT_EQ(PersonalApi::getRelativePosition(a.get(), b.get()), Point(30, 15));
    b->setPosition(10, 5);
    // Here the second node's position is read as an offset from the first node's: (200, 100) +
    // (10, 5) = (210, 105). The call moves the node there and returns the distance from the corner
    // (150, 75), which is (60, 30).
    EXPECT_EQ(PersonalApi::getRelativePositionByRelativePosition(a.get(), b.get()), Point(60, 30));
    EXPECT_EQ(b->position(), Point(210, 105));
}

}  // namespace
