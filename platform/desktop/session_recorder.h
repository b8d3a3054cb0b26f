#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/base/geometry.h"

namespace desktop {

// Writes a session played in the window as a run script that plays it again headless: a head
// naming the seed and screen size to replay with, then "auto off" (the host's answers come from
// the script), then every input the game was given and every entry point the host answered with,
// in design points, each after the "frames N" that passed since the line before. Each line is
// flushed as it is written, so a session that crashes still leaves its script behind.
class SessionRecorder {
public:
    SessionRecorder(std::ostream& out, long seed, engine::Size screenPixels);

    // Touches in the screen pixels the director was given.
    void down(int id, engine::Point screen);
    void move(int id, engine::Point screen);
    void up(int id, engine::Point screen);
    void back();
    void background();
    void foreground();
    // An entry point the host called on the game.
    void host(const std::string& entry);
    // One frame of the game has been played.
    void frameDone() { ++frames_; }
    // The frames played since the last line, unless the game has ended (a replay stops at its end).
    void finish();

private:
    void touch(const char* what, int id, engine::Point screen);
    void line(const std::string& text);
    void writeFrames();

    std::ostream& out_;
    std::uint64_t frames_ = 0;
};

}  // namespace desktop
