#include "platform/desktop/session_recorder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/desktop_run.h"
#include "engine/core/director.h"
#include "engine/core/headless_stage.h"
#include "engine/render/gl/offscreen_renderer.h"
#include "engine/scene/scene.h"
#include "platform/desktop/display/window_play.h"
#include "platform/desktop/script.h"
#include "platform/desktop/script_runner.h"

namespace {

using desktop::runningLayerClass;
using Lines = std::vector<std::string>;

Lines linesOf(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The two logs line for line; else the first lines that differ.
testing::AssertionResult sameLines(const Lines& replayed, const Lines& window) {
    if (replayed == window) return testing::AssertionSuccess();
    testing::AssertionResult differ = testing::AssertionFailure();
    differ << replayed.size() << " lines replayed, " << window.size() << " in the window";
    int shown = 0;
    for (std::size_t i = 0; i < std::max(replayed.size(), window.size()) && shown < 5; ++i) {
        const std::string a = i < replayed.size() ? replayed[i] : "(none)";
        const std::string b = i < window.size() ? window[i] : "(none)";
        if (a == b) continue;
        differ << "\nline " << i + 1 << " replayed: " << a << "\n"
               << std::string(std::to_string(i + 1).size(), ' ') << "       window: " << b;
        ++shown;
    }
    return differ;
}

SDL_Event mouseButton(Uint32 type, engine::Point screen) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(screen.x);
    e.button.y = static_cast<Sint32>(screen.y);
    return e;
}

// A finger at a point of the screen, given in pixels; SDL gives it as a fraction of the window.
SDL_Event finger(Uint32 type, SDL_FingerID id, engine::Point screen) {
    engine::Size frame = engine::Director::shared().frameSize();
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = screen.x / frame.width;
    e.tfinger.y = screen.y / frame.height;
    return e;
}

SDL_Event key(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// The screen pixel at the centre of the visible node with this tag in the running scene.
engine::Point screenCentreOf(int tag) {
    engine::Node* node =
        engine::HeadlessStage::findVisibleByTag(engine::Director::shared().runningScene(), tag);
    EXPECT_NE(node, nullptr) << "no visible node " << tag;
    if (!node) return {};
    return engine::Director::shared().designToScreen(engine::HeadlessStage::worldCentre(node));
}

class RecordAndReplay : public desktoptest::DesktopRun {
protected:
    // Plays the recorded script headless, as `merrivale --headless --script` does; its event log.
    std::string replay(const std::string& script, const desktop::SessionOptions& o) {
        std::vector<desktop::ScriptCommand> commands;
        desktop::ScriptError error;
        EXPECT_TRUE(desktop::parseScript(script, commands, error)) << error.text();
        std::ostringstream log;
        desktop::Session session(o, &log);
        EXPECT_EQ(desktop::ScriptRunner(session, scratch.path(), nullptr).run(commands), desktop::kExitOk);
        return log.str();
    }
};

// A session in the window (its input, host and frames, drawn by the GL renderer on a window half
// the canvas's size) with a mouse and a finger, the back key, a trip to the background, the title
// card skipped and the exit dialog answered both ways, replayed headless without a renderer to the
// same event log, stats lines included.
TEST_F(RecordAndReplay, AWindowSessionReplaysHeadlessToTheSameEventLog) {
    auto offscreen = engine::OffscreenRenderer::create(640, 384);
    if (!offscreen) GTEST_SKIP() << "no OpenGL ES context on this machine";
    desktop::SessionOptions o = options();
    o.screen = {640, 384};
    o.seed = 7;
    std::ostringstream windowLog, script, shown;
    {
        desktop::Session session(o, &windowLog);
        desktop::SessionRecorder recorder(script, o.seed, o.screen);
        double now = 100;
        int dialogButton = desktop::kDialogCancelButton;
        desktop::WindowHostOptions hostOptions;
        hostOptions.audioDevices = false;
        hostOptions.clock = [&now] { return now; };
        hostOptions.out = &shown;
        desktop::WindowPlay play(session, hostOptions, &recorder);
        play.launch();
        auto run = [&](int frames, const std::vector<SDL_Event>& events = {}) {
            for (int i = 0; i < frames; ++i) {
                play.frame(
                    i == 0 ? events : std::vector<SDL_Event>{}, [&dialogButton] { return dialogButton; },
                    &offscreen->renderer());
                now += 1.0 / 60;
            }
        };
        run(10);
        ASSERT_TRUE(play.videoShowing());
        run(1, {mouseButton(SDL_MOUSEBUTTONDOWN, {320, 192}), mouseButton(SDL_MOUSEBUTTONUP, {320, 192})});
        run(90);
        ASSERT_EQ(runningLayerClass(), "VTMainScene");

        run(1, {key(SDLK_ESCAPE)});
        run(30);
        run(1, {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
        run(20);
        run(1, {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
        run(20);

        // The panel's toggle with the mouse, then the parents' sign with a finger.
        engine::Point toggle = screenCentreOf(98);
        run(3, {mouseButton(SDL_MOUSEBUTTONDOWN, toggle)});
        run(60, {mouseButton(SDL_MOUSEBUTTONUP, toggle)});
        engine::Point sign = screenCentreOf(11);
        run(2, {finger(SDL_FINGERDOWN, 77, sign)});
        run(40, {finger(SDL_FINGERUP, 77, sign)});
        ASSERT_EQ(runningLayerClass(), "GoalSence");

        // A finger scrolls the goal page, a frame at a time.
        for (int step = 0; step <= 10; ++step)
            run(1, {finger(step == 0 ? SDL_FINGERDOWN : SDL_FINGERMOTION, 5, {320, 100.0f + 15 * step})});
        run(30, {finger(SDL_FINGERUP, 5, {320, 250})});

        // The back key leads home, where it asks to leave the park: yes.
        run(60, {key(SDLK_BACKSPACE)});
        ASSERT_EQ(runningLayerClass(), "VTMainScene");
        dialogButton = desktop::kDialogCloseButton;
        run(1, {key(SDLK_AC_BACK)});
        run(5);
        ASSERT_TRUE(engine::Director::shared().hasEnded()) << windowLog.str();
    }

    const std::string recorded = script.str();
    for (const char* line : {"auto off", "host nativePlayMovieEnd", "back", "background", "foreground",
                             "host nativeCancleCloseApp", "host nativeCloseApp"})
        EXPECT_NE(recorded.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n"
                                                                                     << recorded;
    EXPECT_NE(recorded.find(" 0\nframes 3\nup "), std::string::npos) << "the mouse is touch 0, held 3 frames";
    EXPECT_NE(recorded.find(" 1\nframes 1\nmove "), std::string::npos) << "a finger is touch 1";
    EXPECT_EQ(linesOf(recorded).back(), "host nativeCloseApp") << "nothing is played past the game's end";

    // The replay runs as `merrivale --headless` does, with no renderer alive.
    offscreen.reset();
    const Lines windowLines = linesOf(windowLog.str());
    EXPECT_NE(windowLog.str().find("GoalSence"), std::string::npos);
    EXPECT_TRUE(sameLines(linesOf(replay(recorded, o)), windowLines));
}

// What the recorder writes between events: the frames played, an hour at most a line, and nothing
// at the end after the game has ended; each a line the script language reads.
TEST(SessionRecorder, WritesThePausesAsFramesTheScriptReads) {
    engine::HeadlessStage stage;
    std::ostringstream out;
    desktop::SessionRecorder recorder(out, 3, {1280, 768});
    recorder.down(2, {640, 384});
    for (int i = 0; i < desktop::kMaxScriptFrames + 5; ++i) recorder.frameDone();
    recorder.up(2, {10.5f, 0.25f});
    recorder.frameDone();
    recorder.finish();
    const Lines lines = linesOf(out.str());
    const Lines tail(lines.end() - 5, lines.end());
    EXPECT_EQ(tail, (Lines{"down 640 384 2", "frames 216000", "frames 5", "up 10.5 767.75 2", "frames 1"}));
    std::vector<desktop::ScriptCommand> commands;
    desktop::ScriptError error;
    EXPECT_TRUE(desktop::parseScript(out.str(), commands, error)) << error.text();

    engine::Director::shared().end();
    recorder.frameDone();
    recorder.finish();
    EXPECT_EQ(linesOf(out.str()).back(), "frames 1");
}

}  // namespace
