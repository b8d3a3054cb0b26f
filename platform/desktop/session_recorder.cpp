/*
 * Turns the input of a window session into script lines. Frames are only counted as they pass, and
 * the count is written out just before the next input line, so a replay reaches each command after
 * as many frames as the window did. Touches go through the director's conversion first; the other
 * inputs are written as plain words.
 */
#include "platform/desktop/session_recorder.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/director.h"
#include "platform/desktop/script.h"

namespace desktop {
namespace {

// Nine significant digits give back the same float when read again.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

}  // namespace

SessionRecorder::SessionRecorder(std::ostream& out, long seed, engine::Size screenPixels) : out_(out) {
    out_ << "# recorded in the merrivale window; play it again with\n"
         << "#   merrivale --headless --seed " << seed << " --size " << static_cast<int>(screenPixels.width)
         << "x" << static_cast<int>(screenPixels.height) << " --script THIS-FILE\n"
         << "auto off" << std::endl;
}

void SessionRecorder::down(int id, engine::Point screen) {
    touch("down", id, screen);
}
void SessionRecorder::move(int id, engine::Point screen) {
    touch("move", id, screen);
}
void SessionRecorder::up(int id, engine::Point screen) {
    touch("up", id, screen);
}
void SessionRecorder::back() {
    line("back");
}
void SessionRecorder::background() {
    line("background");
}
void SessionRecorder::foreground() {
    line("foreground");
}
void SessionRecorder::host(const std::string& entry) {
    line("host " + entry);
}

void SessionRecorder::finish() {
    if (!engine::Director::shared().hasEnded()) writeFrames();
    out_.flush();
}

void SessionRecorder::touch(const char* what, int id, engine::Point screen) {
    engine::Point design = engine::Director::shared().screenToDesign(screen);
    line(std::string(what) + " " + number(design.x) + " " + number(design.y) + " " + std::to_string(id));
}

void SessionRecorder::line(const std::string& text) {
    // Must come first: these frames passed before this input. With none passed nothing is written,
    // so two inputs within one frame stay on adjacent lines.
    writeFrames();
    out_ << text << std::endl;
}

// A line plays at most an hour, so a longer pause takes several.
void SessionRecorder::writeFrames() {
    // The step subtracts the same minimum the body printed, so the count ends at exactly 0, ready
    // for the next line. Were the limit 1000, 2500 frames would give 1000, 1000 and 500.
    for (; frames_ > 0; frames_ -= std::min<std::uint64_t>(frames_, kMaxScriptFrames))
        out_ << "frames " << std::min<std::uint64_t>(frames_, kMaxScriptFrames) << "\n";
}

}  // namespace desktop
