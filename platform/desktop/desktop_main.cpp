/*
 * Turns the command line into one of three runs: the touring tools, a game in a window, or a
 * script played headless. Options are checked and turned into SessionOptions before a Session is
 * made, and a step that cannot go on leaves its reason in `problem` for the caller to print. A
 * window run that finds no window can fall through to the headless demo, which uses the same
 * options. Streams, recorder and capture are declared ahead of the session that uses them, so they
 * outlive it.
 */
#include "platform/desktop/desktop_main.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/assets/file_utils.h"
#include "platform/desktop/contact_sheet.h"
#include "platform/desktop/demo_script.h"
#include "platform/desktop/options.h"
#include "platform/desktop/paths.h"
#include "platform/desktop/script.h"
#include "platform/desktop/script_runner.h"
#include "platform/desktop/touch_audit.h"

namespace desktop {
namespace {

// Each step below says what is wrong in `problem` and returns false when it cannot go on.

bool makeSessionOptions(const DesktopOptions& options, std::ostream& err, SessionOptions& session,
                        std::string& problem) {
    session.screen = options.size;
    session.resourceRoot = options.resources.empty() ? findResources() : options.resources;
    if (session.resourceRoot.empty()) {
        problem = "cannot find the Resources folder; name it with --resources DIR";
        return false;
    }
    if (!engine::FileUtils::checkResourceRoot(session.resourceRoot, problem)) {
        problem = "--resources " + problem;
        return false;
    }
    session.writablePath = options.writable;
    session.offline = options.offline;
    session.feedUrl = options.feedUrl;
    // Naming a feed lifts the loopback limit; without one a headless session stays on this
    // machine.
    session.loopbackOnly = options.feedUrl.empty();
    session.audioOut = options.audioOut;
    // The temporary stream creates or empties the file at once, so a path that cannot be written
    // stops the run here and not after it has played.
    if (!options.audioOut.empty() && !std::ofstream(options.audioOut, std::ios::binary | std::ios::trunc)) {
        problem = "cannot write the mix " + options.audioOut;
        return false;
    }
    // Tests whether a seed was given, not its value, so a seed of 0 counts.
    if (options.seed) {
        session.seed = *options.seed;
    } else {
        // The clock's seed is printed so that the same run can be asked for again; it goes to
        // `err` because `out` may carry the event log.
        session.seed = static_cast<long>(std::time(nullptr));
        err << "merrivale: seed " << session.seed << "\n";
    }
    return true;
}

bool loadScript(const std::string& path, std::vector<ScriptCommand>& commands, std::string& problem) {
    std::string text = kDemoScript;
    if (!path.empty()) {
        // Only a regular file read to its end without an error is a script (a directory, or
        // /proc/self/mem, which opens but cannot be read, is not an empty one).
        std::vector<std::uint8_t> bytes;
        if (!engine::FileUtils::readWholeFile(path, bytes)) {
            problem = "cannot read the script " + path;
            return false;
        }
        // Replaces the demo text entirely, so an empty file is parsed as an empty script and does
        // not bring back the demo.
        text.assign(bytes.begin(), bytes.end());
    }
    ScriptError error;
    if (parseScript(text, commands, error)) return true;
    problem = (path.empty() ? std::string("the demo script") : path) + ": " + error.text();
    return false;
}

// The event log's stream: standard output for "-", a file, or none for an empty path.
bool openEvents(const std::string& path, std::ostream& out, std::ofstream& file, std::ostream*& events,
                std::string& problem) {
    // Null tells the session to keep no log. Otherwise the pointer refers to `out` or to the
    // caller's `file`, which must therefore outlive the session.
    events = nullptr;
    if (path == "-") {
        events = &out;
    } else if (!path.empty()) {
        file.open(path, std::ios::binary | std::ios::trunc);
        if (!file) {
            problem = "cannot write the event log " + path;
            return false;
        }
        events = &file;
    }
    return true;
}

// The tools that tour every scene headless, each on a session of its own: the touch audit, then the
// contact sheet. Says what went wrong in `problem` and returns false when the sheet cannot be made;
// `auditFailed` tells whether a touch target failed the audit.
bool runTools(const DesktopOptions& options, const SessionOptions& sessionOptions,
              const DisplayBackends& backends, std::ostream* events, std::ostream& out, std::string& problem,
              bool& auditFailed) {
    auditFailed = false;
    if (options.auditTouch) {
        // Lives only in this block, so the audit's session is gone before the contact sheet's
        // session starts.
        Session session(sessionOptions, events);
        auditFailed = printTouchAudit(auditTouchTargets(session), out) > 0;
    }
    if (options.contactSheet.empty()) return true;
    std::unique_ptr<FrameCapture> capture;
    // An empty std::function throws when called, so it is tested first; `capture` then stays null
    // and the check below reports it.
    if (backends.makeCapture) capture = backends.makeCapture(options.size);
    // Set before the test it belongs to, so `problem` holds text even after success and means
    // something only when false is returned.
    problem = "the contact sheet needs a renderer, and this machine gives none";
    if (!capture) return false;
    Session session(sessionOptions, events);
    problem = "cannot write the contact sheet " + options.contactSheet;
    return writeContactSheet(session, *capture, options.contactSheet, out);
}

}  // namespace

int runDesktop(int argc, const char* const* argv, const DisplayBackends& backends, std::ostream& out,
               std::ostream& err) {
    std::string problem;
    // Captures `problem` by reference and so prints whatever it holds when called. That is why the
    // checks below can set the message first and then test.
    auto fail = [&err, &problem] {
        err << "merrivale: " << problem << "\n";
        return kExitUsage;
    };
    DesktopOptions options;
    if (!parseOptions(argc, argv, options, problem)) {
        err << "merrivale: " << problem << "\n" << usageText(static_cast<bool>(backends.runWindow));
        return kExitUsage;
    }
    if (options.help) {
        out << usageText(static_cast<bool>(backends.runWindow));
        return kExitOk;
    }

    SessionOptions sessionOptions;
    std::vector<ScriptCommand> commands;
    if (!options.contactSheet.empty() || options.auditTouch) {
        std::ofstream eventsFile;
        std::ostream* events = nullptr;
        // The options are checked first, so a bad resources folder ends the run before the event
        // log is emptied.
        if (!makeSessionOptions(options, err, sessionOptions, problem) ||
            !openEvents(options.events, out, eventsFile, events, problem))
            return fail();
        bool auditFailed = false;
        // A sheet that cannot be made decides the exit code, even when the audit has failed too.
        if (!runTools(options, sessionOptions, backends, events, out, problem, auditFailed)) return fail();
        return auditFailed ? kExitAuditFailed : kExitOk;
    }
    // The demo script is parsed even when a window is about to open, which leaves `commands` ready
    // for the headless fallback.
    if (!makeSessionOptions(options, err, sessionOptions, problem) ||
        !loadScript(options.script, commands, problem))
        return fail();
    const bool demo = options.script.empty();
    std::string outputFolder = options.screenshots;
    std::string eventsPath = options.events;
    std::ofstream eventsFile;
    std::ostream* events = nullptr;

    // A script named on the command line always plays headless, even on a machine with a display.
    const bool windowed = demo && !options.headless && hasDisplay() && backends.runWindow;
    const bool recording = !options.record.empty();
    problem = std::string(recording ? "--record" : "--watch") +
              " plays in the window: on a display, without --headless or --script";
    if ((recording || options.watch) && !windowed) return fail();
    problem = "--audio-out writes the mix of a headless run: add --headless";
    if (windowed && !options.audioOut.empty()) return fail();
    problem = "--record and --watch do not go together: a replay builds no scene again";
    if (recording && options.watch) return fail();
    if (windowed) {
        if (!openEvents(eventsPath, out, eventsFile, events, problem)) return fail();
        std::ofstream recordFile;
        std::unique_ptr<SessionRecorder> recorder;
        // A copy, so that the changes for the window do not reach the headless fallback, which
        // uses `sessionOptions`.
        SessionOptions windowOptions = sessionOptions;
        // A recorded session keeps to game time as a headless one does, so its replay is the same.
        windowOptions.deterministicLoads = recording;
        windowOptions.pinClock = recording;
        // The window reaches the game's own feed; a recorded one keeps to its replay's machine.
        windowOptions.loopbackOnly = recording && options.feedUrl.empty();
        windowOptions.captureAudio = false;
        if (recording) {
            recordFile.open(options.record, std::ios::binary | std::ios::trunc);
            problem = "cannot write the recording " + options.record;
            if (!recordFile) return fail();
            // The seed and screen size go into the recording because a replay needs both to run
            // the same way.
            recorder = std::make_unique<SessionRecorder>(recordFile, sessionOptions.seed, options.size);
        }
        int code;
        {
            // The inner block destroys the session before the event log is closed and before a
            // headless session is made.
            Session session(windowOptions, events);
            code = backends.runWindow(session, WindowOptions{recorder.get(), options.watch});
        }
        if (code != kExitNoWindow) return code;
        // Opening a stream that is still open fails, so it is closed for the second openEvents
        // below, which empties the file and starts the log afresh.
        eventsFile.close();
        err << "merrivale: no window opens on this display\n";
        // Recording and watching need the window, so they end here; only the plain demo goes on
        // headless.
        if (recording || options.watch) return code;
    }

    // The demo names a folder for what it writes, and says where it is.
    if (demo && outputFolder.empty()) {
        outputFolder = makeDemoFolder(options.writable.empty() ? engine::FileUtils::shared().writablePath()
                                                               : options.writable);
        problem = "cannot make a folder for the demo's output";
        if (outputFolder.empty()) return fail();
    }
    if (demo && eventsPath.empty()) eventsPath = outputFolder + "/events.jsonl";
    if (!openEvents(eventsPath, out, eventsFile, events, problem)) return fail();
    // With the log on `out`, messages move to `err` so that the log's stream holds nothing but
    // events.
    std::ostream& say = eventsPath == "-" ? err : out;
    if (demo) {
        say << "merrivale: playing the built-in demo headless; event log "
            << (eventsPath == "-" ? "on standard output" : eventsPath) << ", screenshots and dumps in "
            << outputFolder << "\n";
    }

    std::unique_ptr<FrameCapture> capture;
    // Made only after the window attempt, since an offscreen capture keeps SDL from opening a
    // window later in the process. Without an output folder the runner gets null.
    if (!outputFolder.empty() && backends.makeCapture) capture = backends.makeCapture(options.size);
    int code;
    {
        Session session(sessionOptions, events);
        code = ScriptRunner(session, outputFolder, capture.get()).run(commands);
    }
    if (demo) say << "merrivale: the demo ended with exit code " << code << "\n";
    return code;
}

}  // namespace desktop
