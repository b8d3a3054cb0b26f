/*
 * Runs one-line and multi-line scripts through desktop::parseScript and checks both outcomes: the
 * commands it fills in, and the error it reports when a line is refused. Accepted lines go mostly
 * through parseOne, which hands back a single command whose fields are then compared. Refused
 * lines are fed to the parser directly, since there the return value and the error's line and
 * message are what counts. The accepted limits and the refused values just past them sit in
 * separate tests, so a changed limit needs both edited. Nothing is played here; only the parsing
 * is exercised.
 */
#include "platform/desktop/script.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using desktop::ScriptCommand;
using Kind = ScriptCommand::Kind;
using engine::Point;

// Uses EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
// compile in a function that returns one. A refused line therefore still reaches the return.
ScriptCommand parseOne(const std::string& line) {
    std::vector<ScriptCommand> commands;
    desktop::ScriptError error;
    EXPECT_TRUE(desktop::parseScript(line, commands, error)) << error.text();
    EXPECT_EQ(commands.size(), 1u);
    // Calling front() on an empty vector is undefined, so a failed parse yields a default command
    // and the caller's own checks fail normally.
    return commands.empty() ? ScriptCommand{} : commands.front();
}

TEST(ScriptParsing, EveryCommandReadsItsArguments) {
    struct Case {
        const char* line;
        Kind kind;
    };
    // This table pins the kind only; the fields are checked after the loop. Forms that share a
    // command word, such as a point or a node as the drag's end, must give the same kind.
    const Case cases[] = {
        {"frames 12", Kind::Frames},
        {"wait 0.25", Kind::Wait},
        {"down 10 20", Kind::Down},
        {"move 10.5 -3 2", Kind::Move},
        {"up 1 2 3", Kind::Up},
        {"tap 626 336", Kind::Tap},
        {"drag 1 2 3 4 0.5", Kind::Drag},
        {"tap-node 103", Kind::TapNode},
        {"drag-node 7/3 100 200 1", Kind::DragNode},
        {"drag-node 7 @8/2 1.5", Kind::DragNode},
        {"back", Kind::Back},
        {"background", Kind::Background},
        {"foreground", Kind::Foreground},
        {"host nativePlayMovieEnd", Kind::Host},
        {"answer isNetWork false", Kind::Answer},
        {"auto off", Kind::Auto},
        {"screenshot home.png", Kind::Screenshot},
        {"dump out/home.json", Kind::Dump},
        {"expect-scene VTMainScene", Kind::ExpectScene},
        {"open-scene 3", Kind::OpenScene},
        {"open-scene win", Kind::OpenScene},
        {"return-scene 9", Kind::ReturnScene},
        {"return-scene follow-read", Kind::ReturnScene},
        {"stats", Kind::Stats},
    };
    for (const Case& c : cases) {
        // Names the script line in any failure, including those raised inside parseOne, which
        // would otherwise all point at the same place.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseOne(c.line).kind, c.kind);
    }

    EXPECT_EQ(parseOne("frames 12").count, 12);
    EXPECT_DOUBLE_EQ(parseOne("wait 0.25").seconds, 0.25);

    ScriptCommand down = parseOne("down 10 20");
    EXPECT_EQ(down.from, Point(10, 20));
    EXPECT_EQ(down.touchId, 1) << "the default touch";
    ScriptCommand move = parseOne("move 10.5 -3 2");
    // 10.5 is exact in binary, so the float coordinate can be compared for equality.
    EXPECT_EQ(move.from, Point(10.5f, -3));
    EXPECT_EQ(move.touchId, 2);

    ScriptCommand drag = parseOne("drag 1 2 3 4 0.5");
    EXPECT_EQ(drag.from, Point(1, 2));
    EXPECT_EQ(drag.to, Point(3, 4));
    EXPECT_DOUBLE_EQ(drag.seconds, 0.5);

    // A node path becomes a list of numbers split at the slashes: 103 gives {103}, and 7/3 below
    // gives {7, 3}.
    EXPECT_EQ(parseOne("tap-node 103").path, ScriptCommand::NodePath({103}));
    ScriptCommand toPoint = parseOne("drag-node 7/3 100 200 1");
    EXPECT_EQ(toPoint.path, ScriptCommand::NodePath({7, 3}));
    // An empty target is what tells a drag to a point from a drag to a node, where the @ path
    // fills it.
    EXPECT_TRUE(toPoint.target.empty());
    EXPECT_EQ(toPoint.to, Point(100, 200));
    ScriptCommand toNode = parseOne("drag-node 7 @8/2 1.5");
    EXPECT_EQ(toNode.path, ScriptCommand::NodePath({7}));
    EXPECT_EQ(toNode.target, ScriptCommand::NodePath({8, 2}));
    EXPECT_DOUBLE_EQ(toNode.seconds, 1.5);

    EXPECT_EQ(parseOne("host nativePlayMovieEnd").name, "nativePlayMovieEnd");
    EXPECT_TRUE(parseOne("host nativeisPad true").flag);

    // The last word is the answer and the words between it and the method are the arguments, so
    // this line has none while the isAppInstalled line below has one.
    ScriptCommand any = parseOne("answer isNetWork false");
    EXPECT_EQ(any.name, "isNetWork");
    EXPECT_TRUE(any.args.empty());
    EXPECT_FALSE(any.flag);
    ScriptCommand one = parseOne("answer isAppInstalled com.x.y true");
    EXPECT_EQ(one.args, std::vector<std::string>({"com.x.y"}));
    EXPECT_TRUE(one.flag);

    EXPECT_TRUE(parseOne("auto on").flag);
    EXPECT_FALSE(parseOne("auto off").flag);
    EXPECT_EQ(parseOne("dump out/home.json").name, "out/home.json");
    EXPECT_EQ(parseOne("expect-scene VTMainScene").name, "VTMainScene");
    EXPECT_EQ(parseOne("open-scene 3").sceneValue, 3);
    // 1 and 15 are the ends of the accepted range; 0 and 16 are refused in the malformed-line
    // table.
    EXPECT_EQ(parseOne("open-scene 1").sceneValue, 1);
    EXPECT_EQ(parseOne("open-scene 15").sceneValue, 15);
    EXPECT_EQ(parseOne("open-scene goal").name, "goal");
    EXPECT_EQ(parseOne("return-scene 9").sceneValue, 9);
    // A scene given by number leaves the name empty, so the two ways of naming a scene stay
    // distinguishable.
    EXPECT_EQ(parseOne("return-scene 9").name, "");
    EXPECT_EQ(parseOne("return-scene unit").name, "unit");
}

// The limits are inclusive. One game hour is 3600 seconds, or 216000 frames at 60 a second;
// 3600.001 and 216001 are refused below.
TEST(ScriptParsing, TheLimitsThemselvesAreAccepted) {
    EXPECT_DOUBLE_EQ(parseOne("wait 3600").seconds, 3600);
    EXPECT_EQ(parseOne("frames 216000").count, 216000);
    EXPECT_DOUBLE_EQ(parseOne("drag -100000 100000 0 0 3600").seconds, 3600);
    EXPECT_EQ(parseOne("tap -100000 100000").from, Point(-100000, 100000));
}

TEST(ScriptParsing, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
    std::vector<ScriptCommand> commands;
    desktop::ScriptError error;
    ASSERT_TRUE(desktop::parseScript("# a tour\n\n   \nwait 1   # the video\r\n\ttap 1 2\n#tap 3 4\n",
                                     commands, error));
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, Kind::Wait);
    EXPECT_EQ(commands[0].line, 4);
    EXPECT_EQ(commands[1].kind, Kind::Tap);
    EXPECT_EQ(commands[1].line, 5);
}

TEST(ScriptParsing, AMalformedLineIsNamedByNumberAndSaysWhatIsWrong) {
    using namespace std::string_view_literals;
    struct Case {
        // A view made from a plain literal ends at the first NUL, so the entries that hold one
        // need the sv suffix to keep their full length.
        std::string_view line;  // some hold NUL bytes
        // A fragment to be found anywhere in the message, so an entry may quote as much of the
        // wording as it wants to pin.
        const char* says;
    };
    // Neighbouring entries tell apart the reasons for refusal. 2147483647 fits a 32-bit int and is
    // refused for the limit, while 99999999999 does not fit and is not a whole number at all.
    // Likewise 1e10 is past the limit, but 1e400 overflows a double and is not a number.
    const Case cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"frames", "expected frames N"},
        {"frames -1", "not a count"},
        {"frames 2.5", "not a whole number"},
        {"wait soon", "'soon' is not a number"},
        {"wait -1", "not a duration"},
        {"wait nan", "not a number"},
        {"wait inf", "not a number"},
        {"wait 1e400", "not a number"},
        {"wait 1e10", "'1e10' is past the limit of 3600 seconds (one game hour)"},
        {"wait 3600.001", "past the limit of 3600 seconds"},
        {"frames 2147483647", "past the limit of 216000 frames (one game hour)"},
        {"frames 216001", "past the limit of 216000 frames"},
        {"frames 99999999999", "not a whole number"},
        {"drag 1 2 3 4 1e10", "past the limit of 3600 seconds"},
        {"drag 1 2 3 4 -0.5", "not a duration"},
        {"drag-node 7 1 2 1e10", "past the limit of 3600 seconds"},
        {"drag-node 7 @8 1e10", "past the limit of 3600 seconds"},
        {"tap 1e300 1", "'1e300' is past the limit of 100000 design points either way"},
        {"down 1 -100001", "past the limit of 100000 design points"},
        {"drag 1 2 3e38 4 1", "past the limit of 100000 design points"},
        {"drag-node 7 1 -inf 1", "not a number"},
        {"tap 1", "expected tap X Y"},
        {"tap 1 2 3", "expected tap X Y"},
        {"down 1 2 3 4", "expected down X Y [ID]"},
        {"up 1 2 x", "not a whole number"},
        {"drag 1 2 3 4", "expected drag"},
        {"tap-node 7/x", "not a node path"},
        {"tap-node 7/", "not a node path"},
        {"drag-node 7 @ 1", "expected drag-node"},
        {"drag-node 7 1 2", "expected drag-node"},
        {"back now", "expected back"},
        {"stats now", "expected stats"},
        {"host nativeFly", "not a native entry point"},
        {"host nativePlayMovieEnd true", "takes no argument"},
        {"host nativeisPad maybe", "neither true nor false"},
        {"answer isNetWork", "expected answer"},
        {"answer isNetWork yes", "neither true nor false"},
        {"answer playVoice true", "not a host method that answers"},
        {"answer isAppInstalled a b true", "takes 1 argument"},
        {"auto maybe", "neither on nor off"},
        {"screenshot home.jpg", "does not end with .png"},
        {"dump home.txt", "does not end with .json"},
        {"expect-scene", "expected expect-scene CLASS"},
        {"expect-scene 9Lives", "'9Lives' is not a class name"},
        {"expect-scene VT-Main", "not a class name"},
        {"expect-scene VTMain\0Scene"sv, "not a class name"},
        {"open-scene", "expected open-scene VALUE|NAME"},
        {"open-scene 0",
         "'0' is neither a scene value (1 to 15) nor a scene's name (home, map, goal, unit, follow-read, "
         "win)"},
        {"open-scene 16", "neither a scene value"},
        {"open-scene seesaw", "neither a scene value"},
        {"open-scene Win", "neither a scene value"},
        {"open-scene 3 4", "expected open-scene VALUE|NAME"},
        {"return-scene", "expected return-scene VALUE|NAME"},
        {"return-scene 0", "neither a scene value"},
        // A NUL inside a word ends the C string the number readers see; the word is still refused.
        {"wait 1\0garbage"sv, "'1\\x00garbage' is not a number"},
        {"frames 2\0x"sv, "'2\\x00x' is not a whole number"},
        {"tap 1\0 2"sv, "not a number"},
        {"tap-node 7/3\0"sv, "not a node path"},
        {"open-scene 3\0"sv, "neither a scene value"},
        {"screenshot a\0b.png"sv, "'a\\x00b.png' holds a NUL byte"},
    };
    for (const Case& c : cases) {
        // Copies by the view's length, so embedded NULs survive into the script built below.
        const std::string line(c.line);
        SCOPED_TRACE(line);
        std::vector<ScriptCommand> commands;
        desktop::ScriptError error;
        EXPECT_FALSE(desktop::parseScript("wait 1\n# fine so far\n" + line + "\nwait 1\n", commands, error));
        EXPECT_EQ(error.line, 3);
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that text() puts the line number first.
        EXPECT_EQ(error.text().rfind("line 3: ", 0), 0u) << error.text();
    }
}

}  // namespace

// A refused word is quoted by its start only, with its length, so that a huge word gives a short
// error line.
TEST(ScriptParsing, ARefusedWordIsQuotedCutShortWithItsLength) {
    // About a million digits (1048576) make one word that can be wrong in several ways: too large
    // for a count, no command, no .png ending, and no class name.
    const std::string word(1 << 20, '7');
    struct Case {
        std::string line;
        // Counts the refused word alone, without the command before it: for the wait line that is
        // the digits plus the x, 1048577 bytes.
        std::size_t refusedBytes;
        const char* says;
    };
    const Case cases[] = {
        {"wait " + word + "x", word.size() + 1, "is not a number"},
        {"frames " + word, word.size(), "is not a whole number"},
        {word + "go", word.size() + 2, "unknown command"},
        {"screenshot " + word, word.size(), "does not end with .png"},
        {"expect-scene " + word, word.size(), "is not a class name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<ScriptCommand> commands;
        desktop::ScriptError error;
        EXPECT_FALSE(desktop::parseScript(c.line, commands, error));
        const std::string text = error.text();
        // The failure output is cut as well, so a regression does not print a megabyte.
        EXPECT_LT(text.size(), 200u) << text.substr(0, 200);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // The closing quote comes right after the first 80 bytes, before the dots and the full
        // length.
        EXPECT_NE(text.find("'" + word.substr(0, 80) + "'... (" + std::to_string(c.refusedBytes) + " bytes)"),
                  std::string::npos)
            << text;
    }
}
