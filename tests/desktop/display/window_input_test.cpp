/*
 * Feeds hand-made SDL events to the window's input and checks what reaches the game as touches,
 * back keys and trips to the background. Events pass through the input to the engine, which calls
 * a layer in the running scene or the application object; both write to one list, so the order
 * between them is checked too. Each test sends a run of events, then takes the list and compares
 * it whole, which also catches an event that should have been ignored. A few checks look only at
 * what the input or its helper functions return.
 */
#include "platform/desktop/display/window_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/headless_stage.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace {

using desktop::WindowInput;
using engine::Point;

// Writes down every touch (in design points), back key and trip to the background it gets.
class InputRecorder : public engine::Layer {
public:
    // The base class enters first, then touches and keys are switched on for the layer.
    void onEnter() override {
        Layer::onEnter();
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
    bool touchBegan(engine::Touch* t) override { return seen("down", t); }
    void touchMoved(engine::Touch* t) override { seen("move", t); }
    void touchEnded(engine::Touch* t) override { seen("up", t); }
    void keyBackClicked() override { said.push_back("back"); }
    std::vector<std::string> said;

private:
    // Gives lines such as "down 0 200,600": what happened, the touch's number, its place.
    // Coordinates are rounded so that float error from the scaling cannot break a comparison. The
    // result serves touchBegan; the other two handlers drop it.
    bool seen(const char* what, engine::Touch* t) {
        Point p = t->location();
        said.push_back(std::string(what) + " " + std::to_string(t->id()) + " " +
                       std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)));
        return true;
    }
};

// Global because the application is made by a factory that knows nothing of the fixture. It is
// valid only between SetUp and TearDown, and RecordingApp uses it without a null check.
InputRecorder* recorder = nullptr;

// Writes the background and foreground calls into the layer's list, among the touches and keys. It
// starts no scene of its own; the fixture runs one.
class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { recorder->said.push_back("background"); }
    void applicationWillEnterForeground() override { recorder->said.push_back("foreground"); }
};

// A window of 640 x 384 screen pixels (half the design canvas) on a fresh stage.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HeadlessStage::Options o;
        o.screenPixels = {640, 384};
        stage = std::make_unique<engine::HeadlessStage>(o);
        // Set before the surface is created, so that an application the platform makes from then
        // on is a RecordingApp.
        engine::Platform::setApplicationFactory([] { return new RecordingApp; });
        engine::Platform::surfaceCreated({640, 384});
        // `keep` owns a reference, while `recorder` is a bare pointer to the same layer for the
        // application to use.
        keep = recorder = engine::make<InputRecorder>();
        engine::Scene* scene = engine::make<engine::Scene>();
        scene->addChild(recorder);
        engine::Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        // The stage goes first, while the layer is still held, so a callback during its teardown
        // would still find a live list.
        stage.reset();
        keep = nullptr;
        recorder = nullptr;
    }
    // Empties the list as it hands it over, so a second check in the same test sees only newer
    // events.
    std::vector<std::string> take() {
        std::vector<std::string> said = recorder->said;
        recorder->said.clear();
        return said;
    }

    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are different members of SDL's union, so the position has to go
        // into the one that matches the type. `which` names the device; SDL_TOUCH_MOUSEID marks a
        // mouse event made up from a finger.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    // x and y are fractions of the window from its top left corner, not pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // A nonzero repeat marks the key events SDL sends while a key is held down.
    static SDL_Event key(SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }

    using Said = std::vector<std::string>;
    std::unique_ptr<engine::HeadlessStage> stage;
    engine::RefPtr<InputRecorder> keep;
    WindowInput input;
};

TEST_F(WindowInputTest, TheLeftMouseButtonIsTouchZeroInDesignPoints) {
    input.handle(mouse(SDL_MOUSEMOTION, 10, 10));
    // Screen pixels double and y turns over, because design points count from the bottom: (100,
    // 84) becomes 200 and (384 - 84) x 2 = 600.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 84));
    // The right button goes down and up while the left is held; the touch must neither start again
    // nor end.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 84, SDL_BUTTON_RIGHT));
    input.handle(mouse(SDL_MOUSEMOTION, 320, 192));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 320, 192, SDL_BUTTON_RIGHT));
    // The window's top right corner is the canvas's far corner, 1280,768.
    input.handle(mouse(SDL_MOUSEBUTTONUP, 640, 0));
    input.handle(mouse(SDL_MOUSEMOTION, 20, 20));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 20, 20));
    EXPECT_EQ(take(), (Said{"down 0 200,600", "move 0 640,384", "up 0 1280,768"}))
        << "motion without the button, the right button and a second release do nothing";

    // The mouse events SDL makes up from a finger are left to the finger's own events.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 84, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input.handle(mouse(SDL_MOUSEBUTTONUP, 100, 84, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(take().empty());
}

TEST_F(WindowInputTest, EachFingerIsATouchOfItsOwnNumberedFromOne) {
    // SDL's finger ids are arbitrary, so touches get small numbers instead. A quarter across and
    // half down is 0.25 x 1280 = 320 and (1 - 0.5) x 768 = 384.
    input.handle(finger(SDL_FINGERDOWN, 901, 0.25f, 0.5f));
    input.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    input.handle(finger(SDL_FINGERMOTION, 901, 0.5f, 0.5f));
    input.handle(finger(SDL_FINGERUP, 901, 0.75f, 0.5f));
    // Finger 901 has gone up, so this one takes number 1, while finger 77 keeps number 2 until it
    // lifts.
    input.handle(finger(SDL_FINGERDOWN, 5, 0.0f, 1.0f));
    input.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    input.handle(finger(SDL_FINGERUP, 5, 0.0f, 1.0f));
    input.handle(finger(SDL_FINGERMOTION, 12, 0.1f, 0.1f));
    input.handle(finger(SDL_FINGERUP, 12, 0.1f, 0.1f));
    EXPECT_EQ(take(), (Said{"down 1 320,384", "down 2 640,576", "move 1 640,384", "up 1 960,384",
                            "down 1 0,0", "up 2 640,576", "up 1 0,0"}))
        << "a lifted finger's number is free again; a finger never seen going down does nothing";
}

TEST_F(WindowInputTest, EscapeBackspaceAndTheBackKeyAreTheBackKey) {
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) input.handle(key(code));
    input.handle(key(SDLK_ESCAPE, 1));
    input.handle(key(SDLK_SPACE));
    input.handle(key(SDLK_q));
    EXPECT_EQ(take(), (Said{"back", "back", "back"})) << "held keys repeating and other keys do nothing";
}

TEST_F(WindowInputTest, MinimisingOrLosingTheFocusIsOneTripToTheBackground) {
    // Already in front, so gaining the focus reports nothing.
    input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    input.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    // The second reason to be in the background adds no second trip; likewise restoring and
    // regaining the focus below make one return.
    input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(input.inBackground());
    input.handle(window(SDL_WINDOWEVENT_RESTORED));
    input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(input.inBackground());
    // Losing the focus is enough by itself, without minimising.
    input.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    input.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(take(), (Said{"background", "foreground", "background", "foreground"}));
}

TEST_F(WindowInputTest, OnlyQuittingClosesTheWindowAndPressesAreTold) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // False from handle means the window should close; other events give true, even the back key.
    EXPECT_FALSE(input.handle(quit));
    EXPECT_TRUE(input.handle(key(SDLK_ESCAPE)));
    // The window's own close event does not end play: SDL follows it with SDL_QUIT when the last
    // window is closed.
    EXPECT_TRUE(input.handle(window(SDL_WINDOWEVENT_CLOSE)));

    EXPECT_TRUE(desktop::isPress(mouse(SDL_MOUSEBUTTONDOWN, 1, 1)));
    EXPECT_TRUE(desktop::isPress(finger(SDL_FINGERDOWN, 1, 0, 0)));
    // Only the left button counts as a press, as it is the only one that makes a touch.
    EXPECT_FALSE(desktop::isPress(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(desktop::isPress(mouse(SDL_MOUSEBUTTONUP, 1, 1)));
    // A pointer event is wider than a press: motion with no button held and a finger going up both
    // count.
    EXPECT_TRUE(desktop::isPointerEvent(mouse(SDL_MOUSEMOTION, 1, 1)));
    EXPECT_TRUE(desktop::isPointerEvent(finger(SDL_FINGERUP, 1, 0, 0)));
    EXPECT_FALSE(desktop::isPointerEvent(key(SDLK_ESCAPE)));
}

}  // namespace
