/*
 * Drives the shared Director frame by frame and checks the order in which scenes enter, leave and
 * are destroyed, together with its time steps, coordinate mapping, back key and queues. A scene
 * change is only requested by a call and is carried out by drawFrame, so the tests alternate
 * requests and frames and then read the journal that their layers write. The release pool matters
 * to the order: an object made during a frame lives at least until that frame ends. The director
 * is shared, so it is reset around each test.
 */
#include "engine/core/director.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/task_queue.h"
#include "engine/core/scheduler.h"
#include "engine/core/transition.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Points at the event list of the running test and is null between tests, so a layer destroyed
// then writes nothing.
std::vector<std::string>* journal = nullptr;

// A layer that writes its stage events and its destruction into the journal.
class JournalLayer : public Layer {
public:
    // Without the keypad switched on, the layer would not be told of the back key.
    explicit JournalLayer(std::string name) : name_(std::move(name)) { setKeypadEnabled(true); }
    ~JournalLayer() override {
        if (journal) journal->push_back(name_ + " destroyed");
    }
    // The base class enters before the note is written, and in onExit the note comes before the
    // base class leaves.
    void onEnter() override {
        Layer::onEnter();
        if (journal) journal->push_back(name_ + " enter");
    }
    void onExit() override {
        if (journal) journal->push_back(name_ + " exit");
        Layer::onExit();
    }
    void keyBackClicked() override {
        if (journal) journal->push_back(name_ + " back");
    }

private:
    std::string name_;
};

Scene* sceneWith(const std::string& name) {
    Scene* scene = make<Scene>();
    scene->addChild(make<JournalLayer>(name));
    return scene;
}

class DirectorTest : public ::testing::Test {
protected:
    // The reset comes before the journal is set, so scenes left by an earlier test go without a
    // trace in this one.
    void SetUp() override {
        Director::shared().reset();
        journal = &events;
    }
    // Here the order is reversed: the reset may destroy layers that still write to the journal, so
    // the list must stay connected until it is done.
    void TearDown() override {
        Director::shared().reset();
        journal = nullptr;
    }
    std::vector<std::string> events;
};

TEST_F(DirectorTest, ExactFitMapsEachAxisByItsOwnFactor) {
    Director& d = Director::shared();
    d.attachView({1920, 1080});
    d.setDesignResolution({1280, 768});
    // The factors are 1280/1920 across and 768/1080 down, so 960 becomes 640 and 540 becomes 384.
    // Screen y counts down from the top and design y up from the bottom, which is why screen y 0
    // maps to 768.
    Point centre = d.screenToDesign({960, 540});
    EXPECT_FLOAT_EQ(centre.x, 640);
    EXPECT_FLOAT_EQ(centre.y, 384);
    Point topLeft = d.screenToDesign({0, 0});
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 768);
    Point back = d.designToScreen({640, 384});
    EXPECT_FLOAT_EQ(back.x, 960);
    EXPECT_FLOAT_EQ(back.y, 540);
    d.attachView({1280, 768});
}

TEST_F(DirectorTest, ReplaceIsDeferredAndOldSceneGoesBeforeNewEnters) {
    Director& d = Director::shared();
    d.runWithScene(sceneWith("A"));
    // This frame also empties the release pool, leaving the director as the holder of A. Without
    // it, A would outlive its replacement until the end of the frame.
    d.drawFrame();
    events.clear();
    d.replaceScene(sceneWith("B"));
    events.push_back("caller carries on");
    EXPECT_EQ(d.runningScene()->layer()->className(), "JournalLayer");
    d.drawFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"caller carries on", "A exit", "A destroyed", "B enter"}));
}

TEST_F(DirectorTest, LaterReplaceWinsAndTheEarlierNeverEnters) {
    Director& d = Director::shared();
    d.runWithScene(sceneWith("A"));
    d.drawFrame();
    events.clear();
    d.replaceScene(sceneWith("B"));
    d.replaceScene(sceneWith("C"));
    d.drawFrame();
    // B never reached the stage, but the pool still holds it until the frame ends, so its
    // destruction comes after C enters.
    EXPECT_EQ(events, (std::vector<std::string>{"A exit", "A destroyed", "C enter", "B destroyed"}));
}

TEST_F(DirectorTest, PauseFreezesTimeAndFirstFrameAfterResumeIsZero) {
    Director& d = Director::shared();
    Scene* scene = sceneWith("A");
    std::vector<float> steps;
    // An interval of 0 runs the step on each frame, so the list gets one entry per frame that lets
    // time pass.
    scene->schedule(
        "tick", [&](float dt) { steps.push_back(dt); }, 0);
    d.runWithScene(scene);
    d.drawFrame();
    d.drawFrame();
    ASSERT_EQ(steps.size(), 2u);
    d.pause();
    d.drawFrame(5.0);
    d.drawFrame(5.0);
    EXPECT_EQ(steps.size(), 2u);
    d.resume();
    // The 5 seconds passed in here must not reach the scene: the first step after a pause is 0,
    // and the next frame is back to the default 1/60.
    d.drawFrame(5.0);
    d.drawFrame();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_FLOAT_EQ(steps[2], 0.0f);
    EXPECT_NEAR(steps[3], 1.0f / 60, 1e-6);
    d.resume();  // resuming when not paused is harmless
    d.drawFrame();
    EXPECT_EQ(steps.size(), 5u);
}

TEST_F(DirectorTest, BackKeyReachesOnlyTheRunningScenesLayer) {
    Director& d = Director::shared();
    d.runWithScene(sceneWith("A"));
    d.replaceScene(sceneWith("B"));  // built, not yet on stage
    // The change to B is still waiting, so this key goes to A; the one after the frame goes to B.
    d.backKey();
    d.drawFrame();
    d.backKey();
    // A was made this frame, so the release pool still holds it until the frame ends.
    EXPECT_EQ(events,
              (std::vector<std::string>{"A enter", "A back", "A exit", "B enter", "A destroyed", "B back"}));
}

TEST_F(DirectorTest, EndLetsTheSceneLeaveAndStopsFrames) {
    Director& d = Director::shared();
    d.runWithScene(sceneWith("A"));
    // The scene leaves at once, without a further frame: no scene is running right after the call,
    // and later frames are not counted.
    d.end();
    EXPECT_TRUE(d.hasEnded());
    EXPECT_EQ(d.runningScene(), nullptr);
    auto frames = d.frameCount();
    d.drawFrame();
    EXPECT_EQ(d.frameCount(), frames);
    EXPECT_EQ(events, (std::vector<std::string>{"A enter", "A exit", "A destroyed"}));
}

TEST_F(DirectorTest, FadeShowsTheOldSceneLeftThenLetsItGoHalfwayBeforeTheNewEnters) {
    Director& d = Director::shared();
    d.runWithScene(sceneWith("A"));
    d.drawFrame();
    events.clear();
    d.replaceScene(make<TransitionFade>(0.5f, sceneWith("B")));
    d.drawFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"A exit"})) << "the old scene leaves as the fade starts";
    // While the fade lasts, the running scene is the transition itself, not the old or the new
    // scene.
    auto* fade = dynamic_cast<TransitionFade*>(d.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(fade->outgoing(), nullptr) << "and is still shown, fading out";
    EXPECT_FALSE(d.touchDispatcher().isDispatchEnabled());
    // The frame above started the fade. Fourteen steps of 1/60 are about 0.233 seconds, short of
    // the halfway point at 0.25; the fifteenth reaches it.
    for (int i = 0; i < 14; ++i) d.drawFrame();
    EXPECT_EQ(events.size(), 1u) << "until halfway";
    d.drawFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"A exit", "A destroyed", "B enter"}));
    EXPECT_EQ(fade->outgoing(), nullptr);
    for (int i = 0; i < 14; ++i) d.drawFrame();
    EXPECT_TRUE(d.runningScene()->isTransition()) << "the new scene fades in for the second quarter second";
    // That makes 29 steps so far. These two frames pass the end at 0.5 seconds and put the new
    // scene itself on stage, which also turns touches back on.
    d.drawFrame();
    d.drawFrame();
    EXPECT_FALSE(d.runningScene()->isTransition());
    EXPECT_TRUE(d.touchDispatcher().isDispatchEnabled());
    EXPECT_EQ(events.size(), 3u) << "the new scene entered once";
}

// The old scene's destructor (which stops music and drops sprite frames in the game) runs before
// the new scene enters, in the same frame, whatever keeps the old scene busy as it goes.
TEST_F(DirectorTest, TheOldSceneIsDestroyedBeforeTheNewOneEnters) {
    // One way of keeping the old layer in use. The function is given the layer before the scene
    // runs, and whatever it attaches must not keep the layer alive past the change.
    struct Busy {
        const char* what;
        void (*keep)(Layer* layer);
    };
    const Busy busy[] = {
        {"nothing", [](Layer*) {}},
        {"an action on the layer itself",
         [](Layer* layer) { layer->runAction(RepeatForever::create(RotateBy::create(1, 90))); }},
        {"actions on its children",
         [](Layer* layer) {
             for (int i = 0; i < 3; ++i) {
                 Node* child = make<Node>();
                 layer->addChild(child);
                 // The delay of 5 seconds is far longer than the test, which draws at most 50
                 // frames, so the action is still under way when the scene goes. The same holds
                 // for the 30-second timer below.
                 child->runAction(Sequence::create(DelayTime::create(5), CallFunc::create([] {})));
             }
         }},
        {"scheduled steps",
         [](Layer* layer) {
             layer->schedule(
                 "tick", [](float) {}, 0.1f);
             layer->scheduleOnce(
                 "later", [](float) {}, 30);
         }},
        {"a menu",
         [](Layer* layer) {
             MenuItem* item = MenuItem::createWithSprites(make<Sprite>(), make<Sprite>(), [](MenuItem*) {});
             item->runAction(RepeatForever::create(ScaleBy::create(0.8f, 1.1f)));
             layer->addChild(Menu::createWithItem(item), 100);
         }},
    };
    Director& d = Director::shared();
    for (bool fade : {false, true}) {
        for (const Busy& b : busy) {
            SCOPED_TRACE(std::string(b.what) + (fade ? ", fading" : ", replaced directly"));
            // The reset clears away the scene of the previous case; what that writes to the
            // journal is wiped by the clear further down.
            d.reset();
            Scene* a = sceneWith("A");
            b.keep(static_cast<Layer*>(a->layer()));
            d.runWithScene(a);
            // Lets the actions and timers get going and the release pool drop its hold on A before
            // the change is requested.
            for (int i = 0; i < 10; ++i) d.drawFrame();
            events.clear();
            Scene* next = sceneWith("B");
            d.replaceScene(fade ? static_cast<Scene*>(make<TransitionFade>(0.5f, next)) : next);
            // Zero stands for not seen yet. The loop ends once B has entered, and 40 frames leave
            // ample room for a fade that reaches halfway after about 15.
            std::uint64_t destroyedIn = 0, enteredIn = 0;
            for (int i = 0; i < 40 && !enteredIn; ++i) {
                std::size_t before = events.size();
                d.drawFrame();
                // Looks only at the events this frame added and stamps them with its number, so
                // the two moments can be compared below.
                for (std::size_t e = before; e < events.size(); ++e) {
                    if (events[e] == "A destroyed") destroyedIn = d.frameCount();
                    if (events[e] == "B enter") enteredIn = d.frameCount();
                }
            }
            // Stops here if B never entered; otherwise two zeros could pass as the same frame.
            ASSERT_NE(enteredIn, 0u);
            EXPECT_EQ(events, (std::vector<std::string>{"A exit", "A destroyed", "B enter"}));
            EXPECT_EQ(destroyedIn, enteredIn);
        }
    }
}

TEST_F(DirectorTest, HostEventsRunAtTheStartOfTheNextFrameEvenWhilePaused) {
    Director& d = Director::shared();
    d.runWithScene(sceneWith("A"));
    d.pause();
    int calls = 0;
    d.hostEvents().post([&] {
        ++calls;
        d.resume();
    });
    // Posting only queues the call; nothing runs until a frame is drawn.
    EXPECT_EQ(calls, 0);
    d.drawFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(d.isPaused());
}

// A line another thread logs reaches the listeners at the start of the next frame, after the
// drawing thread's own lines of this frame and in the order that thread logged, however the
// threads ran: the event log of a run is the same every time.
// A worker that finishes while a frame runs, before the frame's drain of completions, and one
// that finishes after it land on the same frame: the next one. Which of the two happens is thread
// timing, and headless runs must give one event log.
TEST_F(DirectorTest, ACompletionPostedDuringAFrameLandsOnTheNextFrameWhateverPartOfTheFrameItCameIn) {
    Scene* scene = sceneWith("a");
    Director::shared().runWithScene(scene);
    Director::shared().drawFrame();
    std::vector<std::string> landed;
    // Kept by hand and read when a completion runs, not when it is posted, so it must be set
    // before each drawFrame.
    std::uint64_t frame = 0;
    completionQueue().post([&] { landed.push_back("before the frame, in frame " + std::to_string(frame)); });
    // A step of the frame's timers: it runs before the frame's drain, as a worker finishing early
    // would post.
    scene->schedule(
        "post",
        [&](float) {
            std::thread worker([&] {
                completionQueue().post(
                    [&] { landed.push_back("during the frame, in frame " + std::to_string(frame)); });
            });
            // Joining inside the step makes sure that the post has happened before this frame gets
            // to its drain. The completion must nevertheless wait for frame 2.
            worker.join();
        },
        0, 0, 0);
    frame = 1;
    Director::shared().drawFrame();
    frame = 2;
    Director::shared().drawFrame();
    EXPECT_EQ(landed,
              (std::vector<std::string>{"before the frame, in frame 1", "during the frame, in frame 2"}));
}

TEST_F(DirectorTest, LinesOfOtherThreadsReachTheListenersAtTheNextFrameInOrder) {
    Director::shared().runWithScene(sceneWith("a"));
    Director::shared().drawFrame();
    setLogToStderr(false);
    std::vector<std::string> lines;
    int id = addLogListener([&lines](const std::string& line) { lines.push_back(line); });
    std::thread worker([] {
        log("worker 1");
        log("worker 2");
    });
    // After the join both worker lines are surely logged, yet the listener has only the drawing
    // thread's line, which is passed on directly.
    worker.join();
    log("drawing thread");
    EXPECT_EQ(lines, (std::vector<std::string>{"drawing thread"}));
    Director::shared().drawFrame();
    EXPECT_EQ(lines, (std::vector<std::string>{"drawing thread", "worker 1", "worker 2"}));
    // The listener refers to a local list, so it must be removed before the test returns.
    removeLogListener(id);
    setLogToStderr(true);
}

}  // namespace
}  // namespace engine
