#pragma once

#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "engine/assets/texture.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/bridge/host_bridge.h"
#include "platform/desktop/json_text.h"

namespace desktop {

// The event log of a scripted run: JSON Lines, one event a line, each stamped with the director's
// game time ("t", seconds, 3 decimals) and frame count ("frame"). Lines are written whole and
// flushed at once. Any thread may write (log lines come from worker threads too); a line from
// another thread than the one that made the log carries the stamp of the latest line of that one.
class EventLog {
public:
    // Lines go to `out`; null keeps no log.
    explicit EventLog(std::ostream* out);

    // The running scene changed: the class of its layer.
    void scene(const std::string& layerClass);
    // What the running scene (the class of its layer) holds: the textures alive and their bytes,
    // and the draw calls of the last frame when it was drawn (`drawCalls` -1: not drawn).
    void stats(const std::string& layerClass, const engine::HeldTextures& textures, int drawCalls);
    // The library called the host.
    void host(const std::string& cls, const std::string& method, const std::string& signature,
              const engine::bridge::HostArgs& args, bool found);
    // A native entry point was called.
    void entry(const std::string& method);
    // An audio call: its op, its file (calls that take one), "loop" (playMusic) and "release"
    // (stopMusic: whether the music's data is released or kept).
    void audio(const engine::AudioEvent& event);
    // An engine log line.
    void log(const std::string& text);
    // The package lacks something: kind "file", "frame", "group", "tag" or "sound".
    void missing(const std::string& kind, const std::string& name);
    void http(const std::string& method, const std::string& url, const std::string& tag, long status);

private:
    void write(const char* type, const JsonObject& fields);

    std::ostream* out_;
    std::mutex mutex_;
    std::thread::id drawingThread_;
    double lastTime_ = 0;
    std::uint64_t lastFrame_ = 0;
};

}  // namespace desktop
