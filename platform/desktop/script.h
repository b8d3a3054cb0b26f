#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace desktop {

// The most one line may ask for: one game hour (wait, drag and drag-node seconds; frames counts it at
// 60 frames a second), and points this far from the canvas's origin on either axis.
constexpr double kMaxScriptSeconds = 3600;
constexpr int kMaxScriptFrames = 3600 * 60;
constexpr double kMaxScriptCoordinate = 100000;

// One command of a run script (one line; `#` starts a comment). Points are design points.
struct ScriptCommand {
    enum class Kind {
        Frames,       // frames N
        Wait,         // wait SECONDS
        Down,         // down X Y [ID]
        Move,         // move X Y [ID]
        Up,           // up X Y [ID]
        Tap,          // tap X Y
        Drag,         // drag X1 Y1 X2 Y2 SECONDS
        TapNode,      // tap-node PATH
        DragNode,     // drag-node PATH X Y SECONDS | drag-node PATH @PATH2 SECONDS
        Back,         // back
        Background,   // background
        Foreground,   // foreground
        Host,         // host ENTRY (nativeisPad takes an optional true|false)
        Answer,       // answer METHOD ARGS... VALUE
        Auto,         // auto on|off
        Screenshot,   // screenshot FILE.png
        Dump,         // dump FILE.json
        ExpectScene,  // expect-scene CLASS
        OpenScene,    // open-scene VALUE|NAME
        ReturnScene,  // return-scene VALUE|NAME
        Stats,        // stats
    };
    // A node path: tags, each searched among the visible descendants of the node found before.
    using NodePath = std::vector<int>;

    Kind kind = Kind::Frames;
    int line = 0;
    // frames.
    int count = 0;
    // wait, drag, drag-node.
    double seconds = 0;
    // down, move, up, tap: `from`; drag: `from` to `to`; drag-node: `to` unless it has a target path.
    engine::Point from, to;
    // down, move, up.
    int touchId = 1;
    // tap-node, drag-node: the node; drag-node @PATH2: `target`, the node dragged to.
    NodePath path, target;
    // host: the entry point; answer: the method; screenshot, dump: the file; expect-scene: the class;
    // open-scene, return-scene: the directly reached scene's name (none: the loader's `sceneValue`).
    std::string name;
    // answer: the arguments the answer is for (none: any).
    std::vector<std::string> args;
    // answer: the value; auto: on; host nativeisPad: its argument.
    bool flag = false;
    // open-scene, return-scene: the loader's scene value, when no name is given.
    int sceneValue = 0;
};

// The first malformed line: its number (from 1) and what is wrong with it.
struct ScriptError {
    int line = 0;
    std::string message;
    // "line N: message"
    std::string text() const;
};

// Parses a whole script into `commands`. On a malformed line it stops and returns false, with
// `error` naming the line.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, ScriptError& error);

// "3/12/7" as written in a script.
std::string nodePathText(const ScriptCommand::NodePath& path);

}  // namespace desktop
