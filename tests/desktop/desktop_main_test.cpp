#include "platform/desktop/desktop_main.h"

#include <gtest/gtest.h>

#include "desktop_run.h"
#include "platform/desktop/demo_script.h"
#include "support/http_test_server.h"
#include "support/scoped_env.h"

namespace {

using desktoptest::DesktopRun;

class DesktopProgram : public DesktopRun {
protected:
    // Takes the arguments by value because it puts the program name in front of them. The default
    // backends hold no runWindow, so the program has no window to play in.
    int runProgram(std::vector<std::string> args, const desktop::DisplayBackends& backends = {}) {
        args.insert(args.begin(), "merrivale");
        // Collected after the insert, which can move the strings and would leave earlier c_str()
        // pointers dangling.
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        // Without this a search could find text that an earlier run printed.
        out.str("");
        err.str("");
        return desktop::runDesktop(static_cast<int>(argv.size()), argv.data(), backends, out, err);
    }
    // Seed 5 is the value that the window and recording tests look for later. The feed address
    // belongs to a server that refuses, so tests about the feed's address build their arguments
    // without this list.
    std::vector<std::string> common() {
        return {"--resources", MERRIVALE_SOURCE_DIR "/Resources", "--writable", scratch.path(), "--seed", "5",
                "--feed-url",  refusingFeed.url("/feed?")};
    }
    std::vector<std::string> with(std::vector<std::string> more) {
        std::vector<std::string> args = common();
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    std::ostringstream out, err;
};

TEST_F(DesktopProgram, AScriptWritesItsEventLogToStandardOutput) {
    voicetest::writeFile(scratch.file("s.txt"), "wait 1.1\nexpect-scene VTMainScene\n");
    ASSERT_EQ(runProgram(with(
                  {"--headless", "--script", scratch.file("s.txt"), "--events", "-", "--size", "960x540"})),
              desktop::kExitOk)
        << err.str();
    // The dash after --events sends the log to standard output, so the program's own output is
    // what gets parsed here.
    std::vector<Json::Value> events = desktoptest::parseLines(out.str());
    ASSERT_FALSE(events.empty());
    const Json::Value* firstHostCall = desktoptest::firstOfType(events, "host");
    ASSERT_NE(firstHostCall, nullptr);
    EXPECT_EQ((*firstHostCall)["method"], "sendMSG_PlayVedio");
    EXPECT_FALSE(desktoptest::ofType(events, "scene").empty());
}

// Faults in the options, the script and the paths all end in kExitUsage, with the reason on
// standard error.
TEST_F(DesktopProgram, BadOptionsAndScriptsExitWithCode2AndSayWhy) {
    voicetest::writeFile(scratch.file("bad.txt"), "wait 1\ntap 1\n");
    voicetest::writeFile(scratch.file("long.txt"), "wait 1\nwait 1e10\n");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--script"}, "--script needs a value"},
        {{"--size", "12"}, "--size takes WxH"},
        {{"--size", "0x10"}, "--size takes WxH"},
        {{"--size", "10x10x"}, "--size takes WxH"},
        {{"--seed", "soon"}, "--seed takes a whole number"},
        {{"--script", scratch.file("absent.txt")}, "cannot read the script"},
        {{"--script", scratch.file("bad.txt")}, "bad.txt: line 2: expected tap X Y"},
        {{"--script", scratch.file("long.txt")}, "long.txt: line 2: wait: '1e10' is past the limit"},
        {{"--script", "/proc/self/mem"}, "cannot read the script /proc/self/mem"},
        {{"--script", scratch.path()}, "cannot read the script"},
        {{"--script", scratch.file("bad.txt"), "--events", scratch.file("no/such/folder/e.jsonl")}, "line 2"},
        {{"--resources", scratch.file("nothing-here")}, "nothing-here: no such folder"},
        {{"--resources", scratch.file("bad.txt")}, "bad.txt is not a readable archive: Not a zip archive"},
        {{"--resources", scratch.file("bad.txt") + "!/assets/"}, "bad.txt is not a readable archive"},
        {{"--contact-sheet"}, "--contact-sheet needs a value"},
        {{"--contact-sheet", scratch.file("sheet.png")}, "the contact sheet needs a renderer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args = {"--writable", scratch.path()};
        // The case's own arguments go last, so a bare "--script" really is the end of the command
        // line and has no value to take.
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(runProgram(args), desktop::kExitUsage);
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty());
    }

    // With a script that parses, the event log's path is the one fault left to report.
    voicetest::writeFile(scratch.file("good.txt"), "wait 0.1\n");
    EXPECT_EQ(
        runProgram(with({"--script", scratch.file("good.txt"), "--events", scratch.file("no/such/e.jsonl")})),
        desktop::kExitUsage);
    EXPECT_NE(err.str().find("cannot write the event log"), std::string::npos);

    EXPECT_EQ(runProgram({"--help"}), desktop::kExitOk);
    EXPECT_NE(out.str().find("--script FILE"), std::string::npos);
}

// --help tells what this build does: a build with a window offers it and the options that need it;
// one without says every run is headless and offers no window's options.
TEST_F(DesktopProgram, HelpDescribesTheBuildItIsIn) {
    // A runWindow that is set is what marks a build with a window; these runs print usage and have
    // no need of its answer.
    desktop::DisplayBackends window;
    window.runWindow = [](desktop::Session&, const desktop::WindowOptions&) { return 0; };
    struct Case {
        const char* build;
        const desktop::DisplayBackends backends;
        bool offersWindow;
    };
    const Case cases[] = {{"with a window", window, true}, {"without a window", {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        EXPECT_EQ(runProgram({"--help"}, c.backends), desktop::kExitOk);
        const std::string help = out.str();
        // Both sides are truth values. With a window the phrase must be absent (true == true), and
        // without one it must be present (false == false). The two checks below work the same way
        // for options that must appear.
        EXPECT_EQ(help.find("every run is headless") == std::string::npos, c.offersWindow) << help;
        EXPECT_EQ(help.find("--record FILE") != std::string::npos, c.offersWindow) << help;
        EXPECT_EQ(help.find("--watch") != std::string::npos, c.offersWindow) << help;
        EXPECT_EQ(runProgram({"--no-such-option"}, c.backends), desktop::kExitUsage);
        // `help` was copied before this second run, which emptied the stream it came from.
        EXPECT_NE(err.str().find(help), std::string::npos) << "a bad option prints the same usage";
    }
}

// Where a scripted run's feed request goes: nowhere with --offline (not even to the loopback server
// it names), to the server --feed-url names, and without one to the game's own address, which fails
// at once on this machine.
TEST_F(DesktopProgram, AScriptedRunSendsNoRequestOffThisMachine) {
    // One server serves all the cases, so its list of received requests grows from case to case.
    testsupport::HttpTestServer server;
    voicetest::writeFile(scratch.file("s.txt"), "wait 1\n");
    struct Case {
        std::vector<std::string> network;
        std::size_t requestsSeen;
        std::size_t httpEvents;
        const char* logged;
    };
    // The last case expects one http event but no request at the server: the attempt is logged as
    // failed.
    const Case cases[] = {
        {{"--offline", "--feed-url", server.url("/feed")},
         0,
         0,
         "recommendation feed: off, no request is sent"},
        {{"--feed-url", server.url("/feed")}, 1, 1, "HTTP POST http://127.0.0.1:"},
        {{},
         0,
         1,
         "failed: Could not connect to resources.vantoro.com: this run sends no request off this machine"},
    };
    // Running total to compare with the server's list: 0 after the offline case, 1 after the named
    // feed, and still 1 after the last.
    std::size_t seen = 0;
    for (const Case& c : cases) {
        // Written out instead of taken from common(), which always names a feed address; the last
        // case must run without one.
        std::vector<std::string> args = {"--resources", MERRIVALE_SOURCE_DIR "/Resources",
                                         "--writable",  scratch.path(),
                                         "--seed",      "5",
                                         "--script",    scratch.file("s.txt"),
                                         "--events",    "-"};
        args.insert(args.end(), c.network.begin(), c.network.end());
        SCOPED_TRACE(args.back());
        ASSERT_EQ(runProgram(args), desktop::kExitOk) << err.str();
        seen += c.requestsSeen;
        EXPECT_EQ(server.received().size(), seen);
        const std::vector<Json::Value> events = desktoptest::parseLines(out.str());
        EXPECT_EQ(desktoptest::ofType(events, "http").size(), c.httpEvents);
        EXPECT_NE(out.str().find(c.logged), std::string::npos) << out.str();
    }
}

TEST_F(DesktopProgram, TheDemoPlaysThroughEveryExpectationIntoTheFolderItNames) {
    EXPECT_EQ(runProgram(with({"--headless"})), desktop::kExitOk) << err.str();
    EXPECT_NE(out.str().find("playing the built-in demo headless"), std::string::npos);
    // The program picks the name of the demo's folder, so the test finds it by listing. If "demo"
    // was not made at all, the iterator throws and the test fails there.
    std::filesystem::path demoFolder;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path() + "demo"))
        demoFolder = entry.path();
    ASSERT_FALSE(demoFolder.empty());
    EXPECT_NE(out.str().find(demoFolder.string()), std::string::npos) << "it says where";
    std::vector<Json::Value> events =
        desktoptest::parseLines(voicetest::readFile((demoFolder / "events.jsonl").string()));
    std::vector<std::string> scenes;
    for (const Json::Value& e : desktoptest::ofType(events, "scene")) scenes.push_back(e["layer"].asString());
    const std::vector<std::string> tour = {"VTMainScene", "GoalSence", "VTMainScene", "SKLoading"};
    // Has to be an ASSERT: with fewer than four scenes, begin() + 4 below would run past the end.
    ASSERT_GE(scenes.size(), tour.size());
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 4), tour)
        << "then the loader's scene";
    EXPECT_TRUE(std::filesystem::exists(demoFolder / "01-home.json"));
    EXPECT_TRUE(std::filesystem::exists(demoFolder / "05-loading.json"));
}

// With a display the demo plays in the window; --headless, a script or a display that gives no
// window play it headless instead.
TEST_F(DesktopProgram, TheDemoGoesToTheWindowWhenTheDisplayGivesOne) {
    // Names a display; runWindow, given here, opens nothing on it.
    const testsupport::ScopedEnv display("DISPLAY", ":1234");
    int windows = 0;
    int answer = 0;
    desktop::DisplayBackends backends;
    backends.runWindow = [&](desktop::Session& session, const desktop::WindowOptions&) {
        ++windows;
        EXPECT_FALSE(session.options().deterministicLoads) << "a window takes textures as they come";
        EXPECT_EQ(session.options().seed, 5);
        return answer;
    };
    auto run = [&](std::vector<std::string> more) { return runProgram(with(std::move(more)), backends); };
    voicetest::writeFile(scratch.file("s.txt"), "wait 0.1\n");

    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(out.str().find("headless"), std::string::npos);
    EXPECT_EQ(run({"--headless"}), desktop::kExitOk);
    EXPECT_EQ(run({"--script", scratch.file("s.txt")}), desktop::kExitOk);
    // Still 1: neither --headless nor a script asked for the window.
    EXPECT_EQ(windows, 1);

    // Now the window is asked for and declines. The count rises to 2, the demo is played headless,
    // and the program ends with kExitOk instead of the window's code.
    answer = desktop::kExitNoWindow;
    EXPECT_EQ(run({}), desktop::kExitOk);
    EXPECT_EQ(windows, 2);

    EXPECT_NE(err.str().find("no window opens"), std::string::npos);
    EXPECT_NE(out.str().find("playing the built-in demo headless"), std::string::npos);

    // Without --feed-url the window asks the game's own feed; a recording window keeps to the
    // machine, as its headless replay will.
    answer = 0;
    std::vector<bool> loopbackOnly;
    backends.runWindow = [&](desktop::Session& session, const desktop::WindowOptions&) {
        loopbackOnly.push_back(session.options().loopbackOnly);
        return 0;
    };
    // The usual arguments without --feed-url. The runs below call runProgram directly because the
    // `run` helper would add that option again.
    const std::vector<std::string> noFeed = {
        "--resources", MERRIVALE_SOURCE_DIR "/Resources", "--writable", scratch.path(), "--seed", "5"};
    std::vector<std::string> recording = noFeed;
    recording.insert(recording.end(), {"--record", scratch.file("rec.txt")});
    EXPECT_EQ(runProgram(noFeed, backends), 0);
    EXPECT_EQ(runProgram(recording, backends), 0);
    // In the order of the runs: the plain window may leave the machine (false), the recording may
    // not (true).
    EXPECT_EQ(loopbackOnly, (std::vector<bool>{false, true}));
}

// --record plays in the window on game time and writes the script where it is told; without a
// window it plays nothing headless.
TEST_F(DesktopProgram, ARecordingPlaysInTheWindowOnGameTime) {
    // Names a display; runWindow, given here, opens nothing on it.
    const testsupport::ScopedEnv display("DISPLAY", ":1234");
    int answer = 0;
    desktop::DisplayBackends backends;
    // Stands in for the window and records a single back key, so the script's content is known
    // exactly. The session must have pinned time and waited-for loads, which a replay needs to
    // meet the same frames.
    backends.runWindow = [&](desktop::Session& session, const desktop::WindowOptions& options) {
        EXPECT_TRUE(session.options().deterministicLoads);
        EXPECT_TRUE(session.options().pinClock);
        EXPECT_NE(options.recorder, nullptr);
        // A failed EXPECT does not stop the function, so the pointer is tested again before it is
        // used.
        if (options.recorder) options.recorder->back();
        return answer;
    };
    auto run = [&](std::vector<std::string> more) { return runProgram(with(std::move(more)), backends); };
    const std::string script = scratch.file("rec.txt");

    EXPECT_EQ(run({"--record", script}), desktop::kExitOk) << err.str();
    const std::string recorded = voicetest::readFile(script);
    // The seed comes from common(); the size is the default, as no --size is given.
    EXPECT_NE(recorded.find("--seed 5 --size 1280x768"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\nauto off\nback\n"), std::string::npos) << recorded;

    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The script named in the second case exists, written by the run above, so that refusal comes
    // from joining the two options and not from a file that cannot be read.
    const Case cases[] = {
        {{"--record", script, "--headless"}, "--record plays in the window"},
        {{"--record", script, "--script", script}, "--record plays in the window"},
        {{"--record", scratch.file("no/such/folder/rec.txt")}, "cannot write the recording"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), desktop::kExitUsage) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }

    // Unlike the demo, a recording has no headless fallback: the window's kExitNoWindow becomes
    // the program's own exit code.
    answer = desktop::kExitNoWindow;
    EXPECT_EQ(run({"--record", script}), desktop::kExitNoWindow);
    EXPECT_NE(err.str().find("no window opens"), std::string::npos);
    EXPECT_EQ(out.str().find("headless"), std::string::npos) << "nothing is played in the window's place";
}

}  // namespace
