/*
 * Parses the text of a run script into a list of commands, checking all it can before anything is
 * played. parseScript() splits each line into words, finds the command's form in a table and lets
 * parseArguments() fill in a ScriptCommand. Two kinds of failure meet there: a wrong number of
 * words returns false and is answered with the usage, while a word that does not fit throws
 * Malformed from the small readers. Both end up as a ScriptError with the line number, and the
 * first one stops the parse.
 */
#include "platform/desktop/script.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/desktop/desktop_host.h"
#include "platform/desktop/native_entry_points.h"
#include "platform/desktop/scene_catalog.h"
#include "shell/SceneValue.h"

namespace desktop {
namespace {

using Kind = ScriptCommand::Kind;

// `usage` is what the user sees after "expected" when the number of words is wrong, so it has to
// agree with the counts in parseArguments().
struct CommandForm {
    const char* word;
    Kind kind;
    const char* usage;
};

constexpr CommandForm kForms[] = {
    {"frames", Kind::Frames, "frames N"},
    {"wait", Kind::Wait, "wait SECONDS"},
    {"down", Kind::Down, "down X Y [ID]"},
    {"move", Kind::Move, "move X Y [ID]"},
    {"up", Kind::Up, "up X Y [ID]"},
    {"tap", Kind::Tap, "tap X Y"},
    {"drag", Kind::Drag, "drag X1 Y1 X2 Y2 SECONDS"},
    {"tap-node", Kind::TapNode, "tap-node TAG[/TAG...]"},
    {"drag-node", Kind::DragNode, "drag-node PATH X Y SECONDS | drag-node PATH @PATH2 SECONDS"},
    {"back", Kind::Back, "back"},
    {"background", Kind::Background, "background"},
    {"foreground", Kind::Foreground, "foreground"},
    {"host", Kind::Host, "host ENTRY"},
    {"answer", Kind::Answer, "answer METHOD ARGS... true|false"},
    {"auto", Kind::Auto, "auto on|off"},
    {"screenshot", Kind::Screenshot, "screenshot FILE.png"},
    {"dump", Kind::Dump, "dump FILE.json"},
    {"expect-scene", Kind::ExpectScene, "expect-scene CLASS"},
    {"open-scene", Kind::OpenScene, "open-scene VALUE|NAME"},
    {"return-scene", Kind::ReturnScene, "return-scene VALUE|NAME"},
    {"stats", Kind::Stats, "stats"},
};

// Thrown inside this file only, for the line being parsed.
struct Malformed {
    // Holds neither the line number nor the command word; parseScript() adds both.
    std::string message;
};

std::vector<std::string> words(const std::string& line) {
    // A '#' starts a comment even inside a word: `tap 10 20#here` gives tap, 10 and 20. Names
    // holding '#' or blanks can therefore not be written in a script. Without a '#', find() gives
    // npos and the whole line is kept.
    std::string code = line.substr(0, line.find('#'));
    std::istringstream in(code);
    std::vector<std::string> out;
    // A carriage return counts as white space here, so lines ending in CR LF parse like the
    // others.
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// A word as an error message shows it: in quotes, its first kQuotedBytes bytes only (then with its
// length), control bytes written as \xNN, so one line stays one short line whatever the script holds.
constexpr std::size_t kQuotedBytes = 80;

std::string quoted(const std::string& word) {
    std::string text = "'";
    for (char c : word.substr(0, kQuotedBytes)) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // byte without this cast.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // Room for the backslash, the x, two hex digits and the closing NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        } else {
            text += c;
        }
    }
    text += "'";
    if (word.size() > kQuotedBytes) text += "... (" + std::to_string(word.size()) + " bytes)";
    return text;
}

// Whether a number reader stopped at the end of the word: a NUL inside it ends the C string early.
bool consumedWhole(const std::string& word, const char* end) {
    // An empty word is refused separately: the reader takes nothing from it, and its start is also
    // its end.
    return !word.empty() && end == word.c_str() + word.size();
}

double number(const std::string& word) {
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    // strtod accepts "inf" and "nan", which isfinite() turns away; "1e999" is out of range and
    // sets ERANGE.
    if (!consumedWhole(word, end) || errno == ERANGE || !std::isfinite(value))
        throw Malformed{quoted(word) + " is not a number"};
    return value;
}

// The stream drops needless zeros: a limit of 3600 reads "3600", where std::to_string would write
// "3600.000000".
std::string limitText(double limit) {
    std::ostringstream text;
    text << limit;
    return text.str();
}

// Zero and the limit itself are both allowed.
double seconds(const std::string& word) {
    double value = number(word);
    if (value < 0) throw Malformed{quoted(word) + " is not a duration (seconds, not negative)"};
    if (value > kMaxScriptSeconds)
        throw Malformed{quoted(word) + " is past the limit of " + limitText(kMaxScriptSeconds) +
                        " seconds (one game hour)"};
    return value;
}

// The limit applies to the absolute value, so points off the screen, negative ones included, are
// accepted up to it.
double coordinate(const std::string& word) {
    double value = number(word);
    if (std::fabs(value) > kMaxScriptCoordinate)
        throw Malformed{quoted(word) + " is past the limit of " + limitText(kMaxScriptCoordinate) +
                        " design points either way"};
    return value;
}

int integer(const std::string& word) {
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    // A long can be wider than an int: 2147483648 then reads without ERANGE, and the range test
    // has to catch it before the cast.
    if (!consumedWhole(word, end) || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        throw Malformed{quoted(word) + " is not a whole number"};
    return static_cast<int>(value);
}

int count(const std::string& word) {
    int value = integer(word);
    if (value < 0) throw Malformed{quoted(word) + " is not a count (a whole number, not negative)"};
    return value;
}

int frameCount(const std::string& word) {
    int value = count(word);
    if (value > kMaxScriptFrames)
        throw Malformed{quoted(word) + " is past the limit of " + std::to_string(kMaxScriptFrames) +
                        " frames (one game hour)"};
    return value;
}

// The limits are checked as doubles inside coordinate(), before the narrowing to float.
engine::Point point(const std::string& x, const std::string& y) {
    return {static_cast<float>(coordinate(x)), static_cast<float>(coordinate(y))};
}

// Cuts the word at each '/': "3/12/7" becomes {3, 12, 7}. A doubled, leading or trailing slash
// leaves an empty step, which integer() refuses. The result holds at least one tag.
ScriptCommand::NodePath nodePath(const std::string& word) {
    ScriptCommand::NodePath path;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = word.find('/', start);
        std::string step = word.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        try {
            path.push_back(integer(step));
        } catch (const Malformed&) {
            // Thrown anew so that the message quotes the whole path instead of the one bad step.
            throw Malformed{quoted(word) + " is not a node path (tags separated by '/')"};
        }
        if (slash == std::string::npos) return path;
        start = slash + 1;
    }
}

bool onOff(const std::string& word, const char* yes, const char* no) {
    if (word == yes) return true;
    if (word == no) return false;
    throw Malformed{quoted(word) + " is neither " + yes + " nor " + no};
}

// The text must be longer than the ending, so a bare ".png" is no file name.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A C++ class name short enough to be quoted whole, as the scene's layer reports its own.
bool isClassName(const std::string& word) {
    // isdigit() and isalnum() need a value in the range of unsigned char, hence the casts here and
    // below.
    if (word.empty() || word.size() > kQuotedBytes || std::isdigit(static_cast<unsigned char>(word[0])))
        return false;
    for (char c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Needs at least the method and the answer after the command word, which parseArguments() checks
// first; w[1] and the range below depend on it.
void parseAnswer(const std::vector<std::string>& w, ScriptCommand& c) {
    c.name = w[1];
    const HostMethod* method = findHostMethod(c.name);
    if (!method || !answersBoolean(*method))
        throw Malformed{quoted(c.name) + " is not a host method that answers"};
    // What lies between the method and the last word: `answer METHOD a b true` gives a and b. With
    // no arguments both ends of the range meet and the list is empty.
    c.args.assign(w.begin() + 2, w.end() - 1);
    int wanted = parameterCount(method->signature);
    // An empty list means any arguments, so the count is compared only when some were given.
    if (!c.args.empty() && static_cast<int>(c.args.size()) != wanted)
        throw Malformed{c.name + " takes " + std::to_string(wanted) + " argument(s), or none for any"};
    c.flag = onOff(w.back(), "true", "false");
}

int sceneValue(const std::string& word) {
    // Built ahead because two failures share it: a word that is no number and a number outside the
    // scene values.
    const Malformed notAScene{quoted(word) + " is neither a scene value (" + std::to_string(SCENE_PRACTICE) +
                              " to " + std::to_string(SCENE_REWARD) + ") nor a scene's name (" +
                              directSceneNames() + ")"};
    int value = 0;
    try {
        value = integer(word);
    } catch (const Malformed&) {
        throw notAScene;
    }
    if (value < SCENE_PRACTICE || value > SCENE_REWARD) throw notAScene;
    return value;
}

void parseHost(const std::vector<std::string>& w, ScriptCommand& c) {
    c.name = w[1];
    if (!isNativeEntry(c.name)) throw Malformed{quoted(c.name) + " is not a native entry point"};
    // Without a third word the flag keeps the command's default, even for an entry that takes one.
    if (w.size() == 3) {
        if (!nativeEntryTakesFlag(c.name)) throw Malformed{c.name + " takes no argument"};
        c.flag = onOff(w[2], "true", "false");
    }
}

// Fills in the command from the words after the command word; false when their number is wrong.
bool parseArguments(const std::vector<std::string>& w, ScriptCommand& c) {
    // Counts the arguments without the command word. parseScript() skips empty lines, so w has at
    // least one word and this cannot wrap.
    const std::size_t n = w.size() - 1;
    switch (c.kind) {
        case Kind::Frames:
            if (n != 1) return false;
            c.count = frameCount(w[1]);
            return true;
        case Kind::Wait:
            if (n != 1) return false;
            c.seconds = seconds(w[1]);
            return true;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            if (n != 2 && n != 3) return false;
            c.from = point(w[1], w[2]);
            // Without an ID the command keeps its default touch.
            if (n == 3) c.touchId = count(w[3]);
            return true;
        case Kind::Tap:
            if (n != 2) return false;
            c.from = point(w[1], w[2]);
            return true;
        case Kind::Drag:
            if (n != 5) return false;
            c.from = point(w[1], w[2]);
            c.to = point(w[3], w[4]);
            c.seconds = seconds(w[5]);
            return true;
        case Kind::TapNode:
            if (n != 1) return false;
            c.path = nodePath(w[1]);
            return true;
        case Kind::DragNode:
            // The '@' form is one word shorter, as a path replaces X and Y: `drag-node 5 @7/2 1.5`
            // gives path {5}, target {7, 2} and 1.5 seconds. A lone "@" has no path, fails this
            // test and is answered with the usage.
            if (n == 3 && w[2].size() > 1 && w[2][0] == '@') {
                c.path = nodePath(w[1]);
                c.target = nodePath(w[2].substr(1));
                c.seconds = seconds(w[3]);
                return true;
            }
            if (n != 4) return false;
            c.path = nodePath(w[1]);
            c.to = point(w[2], w[3]);
            c.seconds = seconds(w[4]);
            return true;
        case Kind::Back:
        case Kind::Background:
        case Kind::Foreground:
        case Kind::Stats:
            return n == 0;
        case Kind::Host:
            if (n != 1 && n != 2) return false;
            parseHost(w, c);
            return true;
        case Kind::Answer:
            // The method and the answer are required; parseAnswer() checks the words between them.
            if (n < 2) return false;
            parseAnswer(w, c);
            return true;
        case Kind::Auto:
            if (n != 1) return false;
            c.flag = onOff(w[1], "on", "off");
            return true;
        case Kind::Screenshot:
        case Kind::Dump: {
            if (n != 1) return false;
            const char* extension = c.kind == Kind::Screenshot ? ".png" : ".json";
            if (!endsWith(w[1], extension)) throw Malformed{quoted(w[1]) + " does not end with " + extension};
            // A file name is used as a C string: one holding a NUL would name another file.
            if (w[1].find('\0') != std::string::npos) throw Malformed{quoted(w[1]) + " holds a NUL byte"};
            c.name = w[1];
            return true;
        }
        case Kind::ExpectScene:
            if (n != 1) return false;
            if (!isClassName(w[1]))
                throw Malformed{quoted(w[1]) + " is not a class name (letters, digits and '_', at most " +
                                std::to_string(kQuotedBytes) + " bytes)"};
            c.name = w[1];
            return true;
        case Kind::OpenScene:
        case Kind::ReturnScene:
            if (n != 1) return false;
            // Names are tried before numbers, and just one of name and sceneValue is filled in.
            if (findDirectScene(w[1]))
                c.name = w[1];
            else
                c.sceneValue = sceneValue(w[1]);
            return true;
    }
    return false;
}

}  // namespace

std::string ScriptError::text() const {
    return "line " + std::to_string(line) + ": " + message;
}

// The reverse of nodePath(): {3, 12, 7} gives "3/12/7", and an empty path gives an empty text.
std::string nodePathText(const ScriptCommand::NodePath& path) {
    std::string text;
    for (int tag : path) text += (text.empty() ? "" : "/") + std::to_string(tag);
    return text;
}

// Commands are appended as their lines parse, so after a failure `commands` still holds those of
// the lines before it.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, ScriptError& error) {
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so the number matches the line an
        // editor shows.
        ++lineNumber;
        std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        const CommandForm* form = nullptr;
        for (const CommandForm& candidate : kForms)
            if (w[0] == candidate.word) form = &candidate;
        if (!form) {
            error = {lineNumber, "unknown command " + quoted(w[0])};
            return false;
        }
        ScriptCommand command;
        command.kind = form->kind;
        command.line = lineNumber;
        try {
            if (!parseArguments(w, command)) {
                error = {lineNumber, std::string("expected ") + form->usage};
                return false;
            }
        } catch (const Malformed& malformed) {
            error = {lineNumber, std::string(form->word) + ": " + malformed.message};
            return false;
        }
        commands.push_back(std::move(command));
    }
    return true;
}

}  // namespace desktop
