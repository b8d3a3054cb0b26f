/*
 * Runs script commands against a small stage and checks where their touches arrive. The fixture
 * parses the script, opens a session with the wanted screen size, builds the stage, runs the
 * commands and copies out what the recording layer saw. The tests then read the exit code and the
 * touches, which are in design points and so have the same expected values on screens of different
 * sizes.
 */
#include <gtest/gtest.h>

#include "desktop_run.h"
#include "engine/core/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace {

using desktoptest::DesktopRun;
using engine::Point;

// Records every touch it gets, in design points.
class TouchRecorder : public engine::Layer {
public:
    struct Seen {
        char what;
        int id;
        Point at;
    };
    void onEnter() override {
        Layer::onEnter();
        setTouchEnabled(true);
    }
    bool touchBegan(engine::Touch* t) override { return seen('d', t); }
    void touchMoved(engine::Touch* t) override { seen('m', t); }
    void touchEnded(engine::Touch* t) override { seen('u', t); }
    std::vector<Seen> touches;

private:
    // Returns true so that touchBegan accepts the touch; the other two handlers ignore the result.
    bool seen(char what, engine::Touch* t) {
        touches.push_back({what, t->id(), t->location()});
        return true;
    }
};

// Allows for rounding on the way from design points to the screen and back.
void expectNear(Point a, Point b) {
    EXPECT_NEAR(a.x, b.x, 0.01);
    EXPECT_NEAR(a.y, b.y, 0.01);
}

// A stage of its own: a box (tag 1) at (200, 100) and, inside a holder (tag 2), a box (tag 5)
// whose centre is at (1000, 600). The video never ends, so this scene stays.
class TouchPath : public DesktopRun {
protected:
    void playOnStage(const std::string& script, engine::Size screen) {
        desktop::SessionOptions o = options();
        o.screen = screen;
        std::vector<desktop::ScriptCommand> commands;
        desktop::ScriptError error;
        ASSERT_TRUE(desktop::parseScript("auto off\n" + script, commands, error)) << error.text();
        std::ostringstream log;
        desktop::Session session(o, &log);
        // The extra reference keeps the recorder alive whatever becomes of the scene, so its
        // touches can still be read after the run.
        engine::RefPtr<TouchRecorder> keep = recorder = engine::make<TouchRecorder>();
        engine::Scene* scene = engine::make<engine::Scene>();
        scene->addChild(recorder);
        engine::Node* box = engine::make<engine::Node>();
        box->setContentSize({40, 20});
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition(200, 100);
        recorder->addChild(box, 0, 1);
        engine::Node* holder = engine::make<engine::Node>();
        holder->setPosition(900, 500);
        holder->setScale(2);
        recorder->addChild(holder, 0, 2);
        engine::Node* inner = engine::make<engine::Node>();
        inner->setContentSize({10, 10});
        // The corner at (45, 45) puts the 10 x 10 box's centre at (50, 50) in the holder; doubled
        // and moved by (900, 500) that is (1000, 600).
        inner->setPosition(45, 45);
        holder->addChild(inner, 0, 5);
        engine::Node* hidden = engine::make<engine::Node>();
        hidden->setVisible(false);
        recorder->addChild(hidden, -1, 1);  // first in child order, but hidden: never found
        engine::Director::shared().runWithScene(scene);
        exitCode = desktop::ScriptRunner(session, "", nullptr).run(commands);
        // Copied before keep goes out of scope; the member pointer is then cleared so that it does
        // not outlive the recorder.
        touches = recorder->touches;
        recorder = nullptr;
    }
    TouchRecorder* recorder = nullptr;
    std::vector<TouchRecorder::Seen> touches;
    // Stays -1 if the first script fails to parse, since playOnStage then returns before running
    // it.
    int exitCode = -1;
};

TEST_F(TouchPath, NodeCommandsTouchTheCentresOfVisibleNodesThroughTheScreen) {
    for (engine::Size screen : {engine::Size(1280, 768), engine::Size(1920, 1080), engine::Size(640, 480)}) {
        SCOPED_TRACE(screen.width);
        playOnStage("tap-node 1\ndrag-node 1 @2/5 0.05\ndrag-node 2/5 10 20 0\n", screen);
        ASSERT_EQ(exitCode, desktop::kExitOk);
        // Two for the tap, five for the timed drag and three for the drag of 0 s, which still gets
        // one touch between its down and its up.
        ASSERT_EQ(touches.size(), 2u + 5u + 3u);
        EXPECT_EQ(touches[0].what, 'd');
        expectNear(touches[0].at, {200, 100});
        EXPECT_EQ(touches[1].what, 'u');
        expectNear(touches[1].at, {200, 100});

        // 0.05 s is 3 frames: down, three moves along the line, up on the target.
        EXPECT_EQ(touches[2].what, 'd');
        expectNear(touches[2].at, {200, 100});
        expectNear(touches[3].at, {200 + 800.0f / 3, 100 + 500.0f / 3});
        expectNear(touches[5].at, {1000, 600});
        EXPECT_EQ(touches[6].what, 'u');
        expectNear(touches[6].at, {1000, 600});

        EXPECT_EQ(touches[7].what, 'd');
        expectNear(touches[7].at, {1000, 600});
        expectNear(touches[9].at, {10, 20});
    }
}

TEST_F(TouchPath, RawTouchesKeepTheirIds) {
    playOnStage("down 10 20 3\nmove 30 40 3\nup 50 60 3\ntap 7 8\n", {1024, 600});
    ASSERT_EQ(touches.size(), 5u);
    const char* order = "dmudu";
    const Point where[] = {{10, 20}, {30, 40}, {50, 60}, {7, 8}, {7, 8}};
    for (std::size_t i = 0; i < touches.size(); ++i) {
        EXPECT_EQ(touches[i].what, order[i]);
        // The first three touches carry the id 3 given in the script; the tap names none and gets
        // 1.
        EXPECT_EQ(touches[i].id, i < 3 ? 3 : 1);
        expectNear(touches[i].at, where[i]);
    }
}

}  // namespace
