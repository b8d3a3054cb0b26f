#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "platform/desktop/frame_capture.h"
#include "platform/desktop/script.h"
#include "platform/desktop/session.h"
#include "shell/SceneValue.h"

namespace desktop {

// The program's exit codes.
constexpr int kExitOk = 0;
// --audit-touch found a touch target too small for a finger.
constexpr int kExitAuditFailed = 1;
// Bad options, or a script that cannot be read or has a malformed line.
constexpr int kExitUsage = 2;
// The game is not where the script expects it: expect-scene failed, or a node path found nothing.
constexpr int kExitExpectation = 3;

// Plays a parsed script on a session: the application launches at frame 0, then each command in
// turn. Touches go in through the director in screen pixels, as a device's would. Screenshots and
// dumps with a relative name go to the output folder (the current directory when empty). The run
// stops early, with success, once the application has ended (a close entry).
class ScriptRunner {
public:
    // `capture` null: screenshots are skipped.
    ScriptRunner(Session& session, std::string outputFolder, FrameCapture* capture);

    // The exit code: kExitOk, or kExitExpectation after one log line saying what was expected.
    int run(const std::vector<ScriptCommand>& commands);

private:
    // False when the command's expectation failed.
    bool execute(const ScriptCommand& command);
    void frames(int count);
    void wait(double seconds);
    void openScene(const ScriptCommand& command);
    // return-scene: opens the scene again unless it runs, and plays until its loader has handed over.
    void returnToScene(const ScriptCommand& command);
    void tap(engine::Point p);
    void drag(engine::Point from, engine::Point to, double seconds);
    // The centre of the node a path names, in design points; false (after a log line) when none.
    bool nodeCentre(const ScriptCommand& command, const ScriptCommand::NodePath& path, engine::Point& centre);
    std::string outputPath(const std::string& name) const;
    void screenshot(const std::string& name);
    void dump(const std::string& name);

    Session& session_;
    std::string outputFolder_;
    FrameCapture* capture_;
    // For each loader value that return-scene opened, the class of the scene its loader built.
    std::map<int, std::string> loaderClasses_;
};

}  // namespace desktop
