#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "engine/audio/audio_capture.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/base/geometry.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/event_log.h"

namespace desktop {

struct SessionOptions {
    // The drawing surface, in screen pixels.
    engine::Size screen{1280, 768};
    // Empty: the engine's current resources root and writable directory stay.
    std::string resourceRoot;
    std::string writablePath;
    // The seed of the game's 48-bit random generator and of the particles' own.
    long seed = 1;
    // The clock game code reads (engine::secondsNow) shows the seed plus the game time, so a run
    // with the same seed is the same every time (scripted runs); a window leaves it on the wall clock.
    bool pinClock = true;
    // No network: the host reports none ("isNetWork" answers false) and the game fetches no
    // feed, so no request is sent at all.
    bool offline = false;
    // The recommendation feed's address; empty: the game's own.
    std::string feedUrl;
    // Requests to hosts off this machine fail at once, as an unreachable server's do (the host
    // still reports a network, so the built-in banner shows): headless runs keep them on the
    // machine unless --feed-url names an address; the window reaches the game's own feed.
    bool loopbackOnly = true;
    // Each frame first waits for the texture loads and the HTTP transfers asked for so far, so they
    // land on the same frame in every run (scripted runs); a window leaves them to arrive when they
    // are ready.
    bool deterministicLoads = true;
    // The mix is rendered in game time, each frame's share after the frame (the sounds asked for
    // in it decoded first), so the same run always sounds the same (headless runs); a window leaves
    // the mixer to its sound device.
    bool captureAudio = true;
    // Where the captured mix is written as a WAV file; empty: nowhere.
    std::string audioOut;
    // The mixer's rate.
    int audioRate = 48000;
};

// One run of the game in this process: a fresh engine (director, caches, the mixer, host bridge, random
// seeds, clock, labels measured in the bundled fonts) with the game's application delegate ready to
// launch, the automatic desktop host installed (the window puts its own in its place), and
// every scene change, host call, entry point, audio call, log line, missing asset and HTTP answer
// written to the event log. Runs on the drawing thread (the thread that makes it); at most one at a
// time; its end leaves a fresh engine behind.
class Session {
public:
    // `events` null keeps no event log.
    Session(const SessionOptions& options, std::ostream* events);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The host's first drawing surface: the application launches.
    void launch();
    // One frame of the director, then the host's replies that have fallen due; the first frame of a
    // new scene then writes its stats line.
    void frame();
    // Writes the running scene's stats line: the game's textures alive and their pixels (the same
    // drawn or headless) and the draw calls of the last frame (headless: of its draw list, counted as
    // the renderer counts them).
    void stats();
    // A native entry point called as the host calls it, logged first.
    void callEntry(const std::string& method, bool flag = false);

    DesktopHost& host() { return *host_; }
    EventLog& events() { return events_; }
    engine::RecordingAudioBackend& audio() { return *audio_; }
    engine::MixerAudioBackend& mixer() { return *heard_; }
    // The mix heard in game time; null when it is left to a sound device.
    engine::AudioCapture* audioCapture() { return capture_.get(); }
    const SessionOptions& options() const { return options_; }

private:
    static int drawCallsOfRunningScene();

    SessionOptions options_;
    EventLog events_;
    std::unique_ptr<DesktopHost> host_;
    std::shared_ptr<engine::RecordingAudioBackend> audio_;
    std::shared_ptr<engine::MixerAudioBackend> heard_;
    std::unique_ptr<engine::AudioCapture> capture_;
    int logListener_ = 0;
    bool statsDue_ = false;
    std::string previousResourceRoot_;
    std::string previousWritablePath_;
};

// The class of the running scene's layer; empty when no scene runs or it has no layer.
std::string runningLayerClass();

}  // namespace desktop
