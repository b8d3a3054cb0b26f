#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/recording_audio_backend.h"
#include "engine/base/geometry.h"
#include "engine/bridge/host_bridge.h"

namespace engine {

class Node;

// One call the library made to the host.
struct HostCall {
    std::string cls;
    std::string method;
    std::string signature;
    bridge::HostArgs args;
    bool found = false;
};

// A director without a window: a fresh engine (director, scheduler, actions, caches, audio, host,
// random seeds, a clock pinned to the seed plus the game time) that tests and scripted runs step frame by
// frame at 1/60 s, with touches given in design points or screen pixels, the back key, and the application's
// trips to the background. It records what the game does: audio calls, log lines, host calls, scene changes,
// missing assets. Its requests reach only servers on this machine's loopback; one to any other host fails at
// once.
class HeadlessStage {
public:
    struct Options {
        Size screenPixels{1280, 768};
        std::string resourceRoot;  // empty: the current resources root
        std::string writablePath;  // empty: a fresh folder under the system's temporary directory
        long seed = 1;
    };
    HeadlessStage();
    explicit HeadlessStage(const Options& options);
    ~HeadlessStage();
    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    // Time.
    void frames(int count);
    // Advances time, rounded up to whole frames.
    void wait(double seconds);
    // Waits for the texture loads, sound decodes and HTTP transfers asked for so far, so that they land on
    // the next frame in every run alike; each of these frames does so first.
    static void waitForWorkers();

    // Touches in design points, converted to screen pixels and fed through the real input path.
    void down(Point p, int id = 1);
    void move(Point p, int id = 1);
    void up(Point p, int id = 1);
    void tap(Point p);
    void drag(Point from, Point to, double seconds);
    void back();
    void background();
    void foreground();

    // The host the library talks to (register handlers on it), and what it was asked.
    bridge::InProcessHost& host() { return *host_; }
    const std::vector<HostCall>& hostCalls() const { return hostCalls_; }
    int hostCallCount(const std::string& method) const;

    RecordingAudioBackend& audio() { return *audio_; }
    // Names of the effects played, in order.
    std::vector<std::string> effectsPlayed() const;

    // A copy: a worker thread (the feed's) may log meanwhile.
    std::vector<std::string> logLines() const;
    bool logged(const std::string& text) const;

    // Class names of the running scene's layer, one per scene change.
    const std::vector<std::string>& sceneChanges() const { return sceneChanges_; }
    std::string runningLayerClass() const;
    // Missing assets as "kind:name".
    const std::vector<std::string>& missing() const { return missing_; }

    // The first visible descendant with that tag, depth first in child order, from `from` (the running scene
    // when null).
    static Node* findVisibleByTag(Node* from, int tag);
    // Centre of a node's box in design (world) points.
    static Point worldCentre(const Node* node);

private:
    std::string ownWritable_;
    std::shared_ptr<bridge::InProcessHost> host_;
    std::shared_ptr<RecordingAudioBackend> audio_;
    std::vector<HostCall> hostCalls_;
    mutable std::mutex logMutex_;
    std::vector<std::string> logLines_;
    std::vector<std::string> sceneChanges_;
    std::vector<std::string> missing_;
    int logListener_ = 0;
};

}  // namespace engine
