/*
 * Plays a parsed script against the session and the shared director. run() launches the
 * application and passes the commands one by one to execute(), which either acts on the director,
 * platform, host or session directly or calls one of the helpers below. Game time moves on through
 * session_.frame(), so touches given with down, move and up reach the director without a frame of
 * their own. A failed node lookup or scene expectation makes execute() return false and ends the
 * run, while trouble with a screenshot folder or a dump is just logged. What return-scene learns
 * in loaderClasses_ carries over to later commands of the same run.
 */
#include "platform/desktop/script_runner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/headless_stage.h"
#include "engine/scene/scene.h"
#include "platform/desktop/node_dump.h"
#include "platform/desktop/scene_catalog.h"
#include "shell/SKLoading.h"

namespace desktop {
namespace fs = std::filesystem;
using Kind = ScriptCommand::Kind;

namespace {

engine::Point toScreen(engine::Point design) {
    return engine::Director::shared().designToScreen(design);
}

void down(engine::Point p, int id) {
    engine::Director::shared().touchBegan(id, toScreen(p));
}
void move(engine::Point p, int id) {
    engine::Director::shared().touchMoved(id, toScreen(p));
}
void up(engine::Point p, int id) {
    engine::Director::shared().touchEnded(id, toScreen(p));
}

// Whole frames covering `seconds` at the animation interval, never more than a line may play.
int framesFor(double seconds) {
    // At an interval of 1/60, 0.51 seconds gives 30.6 and so 31 frames. The small subtraction
    // keeps a quotient that rounding left just above a whole number from costing an extra frame.
    double frames = std::ceil(seconds / engine::Director::shared().animationInterval() - 1e-9);
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(frames > 0)) return 0;
    // The limit is tested on the double, because converting a value too large for int is
    // undefined.
    return frames < kMaxScriptFrames ? static_cast<int>(frames) : kMaxScriptFrames;
}

bool makeParentFolder(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return true;
    std::error_code error;
    fs::create_directories(parent, error);
    // The error code decides, not the return value: create_directories also returns false when the
    // folder already exists.
    return !error;
}

// The running scene's layer class, or what stands there instead (a transition has no layer).
std::string describeRunningScene() {
    std::string layer = runningLayerClass();
    if (!layer.empty()) return layer;
    engine::Scene* scene = engine::Director::shared().runningScene();
    return scene ? "a " + scene->className() + " without a layer" : "none";
}

}  // namespace

ScriptRunner::ScriptRunner(Session& session, std::string outputFolder, FrameCapture* capture)
    : session_(session), outputFolder_(std::move(outputFolder)), capture_(capture) {}

int ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    session_.launch();
    for (const ScriptCommand& command : commands) {
        // Looked at between commands, so a long wait under way still plays all its frames after
        // the application ends.
        if (engine::Director::shared().hasEnded()) {
            engine::log("the application has ended; the script stops before line %d", command.line);
            return kExitOk;
        }
        if (!execute(command)) return kExitExpectation;
    }
    return kExitOk;
}

bool ScriptRunner::execute(const ScriptCommand& c) {
    engine::Director& director = engine::Director::shared();
    switch (c.kind) {
        case Kind::Frames:
            frames(c.count);
            break;
        case Kind::Wait:
            wait(c.seconds);
            break;
        case Kind::Down:
            down(c.from, c.touchId);
            break;
        case Kind::Move:
            move(c.from, c.touchId);
            break;
        case Kind::Up:
            up(c.from, c.touchId);
            break;
        case Kind::Tap:
            tap(c.from);
            break;
        case Kind::Drag:
            drag(c.from, c.to, c.seconds);
            break;
        case Kind::TapNode: {
            engine::Point centre;
            if (!nodeCentre(c, c.path, centre)) return false;
            tap(centre);
            break;
        }
        // Both ends are found before the first touch, so a missing target node leaves no finger
        // held down.
        case Kind::DragNode: {
            engine::Point from, to = c.to;
            if (!nodeCentre(c, c.path, from)) return false;
            if (!c.target.empty() && !nodeCentre(c, c.target, to)) return false;
            drag(from, to, c.seconds);
            break;
        }
        case Kind::Back:
            director.backKey();
            break;
        case Kind::Background:
            engine::Platform::enterBackground();
            break;
        case Kind::Foreground:
            engine::Platform::enterForeground();
            break;
        case Kind::Host:
            session_.callEntry(c.name, c.flag);
            break;
        case Kind::Answer:
            session_.host().setAnswer(c.name, c.args, c.flag);
            break;
        case Kind::Auto:
            session_.host().setAutomatic(c.flag);
            break;
        case Kind::Screenshot:
            screenshot(c.name);
            break;
        case Kind::Dump:
            dump(c.name);
            break;
        // While a transition runs the layer class is empty, so the scene coming in does not match
        // yet; a script has to wait it out first.
        case Kind::ExpectScene: {
            std::string running = runningLayerClass();
            if (running == c.name) break;
            engine::log("line %d: expect-scene %s: the running scene is %s", c.line, c.name.c_str(),
                        describeRunningScene().c_str());
            return false;
        }
        case Kind::OpenScene:
            openScene(c);
            break;
        case Kind::ReturnScene:
            returnToScene(c);
            break;
        case Kind::Stats:
            session_.stats();
            break;
    }
    return true;
}

void ScriptRunner::frames(int count) {
    for (int i = 0; i < count; ++i) session_.frame();
}

void ScriptRunner::wait(double seconds) {
    frames(framesFor(seconds));
}

// The loader for the value, or the directly reached scene, takes the running scene's place at once,
// as a scene of the game would switch to it; after the frame of the switch it runs.
void ScriptRunner::openScene(const ScriptCommand& c) {
    const DirectScene* direct = findDirectScene(c.name);
    engine::Director::shared().replaceScene(
        direct ? direct->build() : SKLoading::scene(static_cast<SCENE_VALUE>(c.sceneValue)));
    session_.frame();
}

// A loader value's scene is known by the class that ran once its loader had handed over. While the
// game is in the background nothing is opened: its loader would wait for the foreground.
void ScriptRunner::returnToScene(const ScriptCommand& c) {
    engine::Director& director = engine::Director::shared();
    if (director.isPaused()) return;
    const DirectScene* direct = findDirectScene(c.name);
    const auto learned = loaderClasses_.find(c.sceneValue);
    const std::string running = runningLayerClass();
    // With nothing learned for a value the scene is opened even if it already runs. Once its class
    // is known, a second return-scene for that value with that class running does nothing.
    if (direct ? running == direct->className : learned != loaderClasses_.end() && running == learned->second)
        return;
    openScene(c);
    if (direct) return;
    playUntilLoaded(session_);
    std::string arrived = runningLayerClass();
    // Neither a transition nor a loader still showing is learned; otherwise a later return-scene
    // would take that state for the wanted scene.
    if (!arrived.empty() && arrived != "SKLoading") loaderClasses_[c.sceneValue] = arrived;
}

// The finger is held for one frame, and no frame follows the release. It uses id 1, the default of
// down, move and up, so it shares that finger if the script is holding it.
void ScriptRunner::tap(engine::Point p) {
    down(p, 1);
    session_.frame();
    up(p, 1);
}

// Down, one move a frame along the straight line, up at the end.
void ScriptRunner::drag(engine::Point from, engine::Point to, double seconds) {
    // At least one step, so a drag of 0 seconds still reaches its end and the division below is
    // never by zero.
    int steps = std::max(1, framesFor(seconds));
    down(from, 1);
    for (int i = 1; i <= steps; ++i) {
        session_.frame();
        // From x 0 to x 100 in 4 steps the moves go to 25, 50, 75 and 100, each after its frame;
        // the last move and the release have no frame between them.
        move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), 1);
    }
    up(to, 1);
}

// For 3/12/7 it looks for tag 3 in the running scene, 12 below that node and 7 below that one.
// `centre` is left as it was on failure.
bool ScriptRunner::nodeCentre(const ScriptCommand& command, const ScriptCommand::NodePath& path,
                              engine::Point& centre) {
    engine::Node* node = engine::Director::shared().runningScene();
    for (int tag : path) {
        if (!node) break;
        node = engine::HeadlessStage::findVisibleByTag(node, tag);
    }
    if (!node) {
        engine::log("line %d: no visible node at %s in the running scene", command.line,
                    nodePathText(path).c_str());
        return false;
    }
    centre = engine::HeadlessStage::worldCentre(node);
    return true;
}

std::string ScriptRunner::outputPath(const std::string& name) const {
    // An absolute name is used as it stands, whatever the output folder.
    if (outputFolder_.empty() || fs::path(name).is_absolute()) return name;
    return (fs::path(outputFolder_) / name).string();
}

void ScriptRunner::screenshot(const std::string& name) {
    if (!capture_) {
        engine::log("screenshot skipped: no renderer");
        return;
    }
    std::string path = outputPath(name);
    if (!makeParentFolder(path)) {
        engine::log("screenshot: cannot make the folder of %s", path.c_str());
        return;
    }
    capture_->capture(path);
}

// Written beside the file first, so a failed write leaves any earlier dump whole.
void ScriptRunner::dump(const std::string& name) {
    std::string path = outputPath(name);
    std::string partial = path + ".partial";
    std::ofstream out;
    if (makeParentFolder(path)) out.open(partial, std::ios::binary | std::ios::trunc);
    // If the folder could not be made the stream was never opened; writing and closing then leave
    // it failed, and the check below reports it.
    out << dumpNodeTree(engine::Director::shared().runningScene());
    // Closing flushes the last bytes, so a late write error shows in `out` before the rename is
    // tried.
    out.close();
    std::error_code error;
    if (out) fs::rename(partial, path, error);
    if (!out || error) {
        fs::remove(partial, error);
        engine::log("dump: cannot write %s", path.c_str());
    }
}

}  // namespace desktop
