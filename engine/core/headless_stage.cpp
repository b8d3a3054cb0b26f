/*
 * Sets up an engine without a window, points its host, audio, log and missing-asset hooks at
 * recorders the stage owns, and drives it by hand. The engine is a set of process-wide singletons,
 * reset when a stage is built and again when it goes, so two stages must not overlap. Here time
 * moves through frames(), which lets background work finish before it draws; wait, tap and drag
 * are built on it. Input goes in through the director or the platform, and the results are read
 * back from the recorded lists.
 */
#include "engine/core/headless_stage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_player.h"
#include "engine/base/atomic_file.h"
#include "engine/base/log.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/net/http_client.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
// Runs at both ends of a stage's life. Clearing the call observer and the missing-asset hook
// matters most at the end: their lambdas capture the stage, so they must not outlive it.
void resetEngine() {
    HttpClient::shared().setLoopbackOnly(false);
    Director::shared().reset();
    Platform::reset();
    SpriteFrameCache::shared().reset();
    TextureCache::shared().reset();
    waitForFileWrites();  // before the writable folder may go
    bridge::setCallObserver(nullptr);
    bridge::setBackend(nullptr);
    setMissingAssetHook(nullptr);
    AudioPlayer::shared().setBackend(nullptr);
    unpinClock();
}
}  // namespace

HeadlessStage::HeadlessStage() : HeadlessStage(Options{}) {}

HeadlessStage::HeadlessStage(const Options& options) {
    resetEngine();
    // No test or benchmark reaches outside the machine: a request to a host off it (the game's own
    // feed address among them) fails at once, without a name lookup; loopback servers answer.
    HttpClient::shared().setLoopbackOnly(true);
    // One seed feeds the drand48 family, the particles and the pinned clock, so runs with equal
    // options draw the same numbers.
    srand48(options.seed);
    ParticleSystem::seedRandom(options.seed);
    pinClock(options.seed);
    FileUtils& files = FileUtils::shared();
    if (!options.resourceRoot.empty()) files.setResourceRoot(options.resourceRoot);
    if (options.writablePath.empty()) {
        // mkdtemp fills in the X's in place, so the pattern has to be a writable array.
        // ownWritable_ is set only for a folder made here, which is how the destructor knows what
        // it may delete.
        char pattern[] = "/tmp/merrivale-stage-XXXXXX";
        if (char* dir = mkdtemp(pattern)) ownWritable_ = dir;
        files.setWritablePath(ownWritable_);
    } else {
        files.setWritablePath(options.writablePath);
    }

    Director& director = Director::shared();
    director.attachView(options.screenPixels);
    director.setDesignResolution({1280, 768});
    // A null scene, or one without a layer, adds an empty string, so the list still has one entry
    // per call of the observer.
    director.setSceneObserver([this](Scene* scene) {
        Node* layer = scene ? scene->layer() : nullptr;
        sceneChanges_.push_back(layer ? layer->className() : std::string());
    });

    host_ = std::make_shared<bridge::InProcessHost>();
    bridge::setBackend(host_);
    // Calls are recorded whether or not `found` is true, so a test can also look for the ones that
    // had no handler.
    bridge::setCallObserver([this](const std::string& cls, const std::string& name, const std::string& sig,
                                   const bridge::HostArgs& args, bool found) {
        hostCalls_.push_back({cls, name, sig, args, found});
    });
    audio_ = std::make_shared<RecordingAudioBackend>();
    AudioPlayer::shared().setBackend(audio_);
    setMissingAssetHook([this](const char* kind, const std::string& name) {
        missing_.push_back(std::string(kind) + ":" + name);
    });
    logListener_ = addLogListener([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex_);
        logLines_.push_back(line);
    });
}

// The log listener goes first because it writes to members of this object. resetEngine() then
// waits for pending file writes, which must finish before the folder they may go to is deleted.
HeadlessStage::~HeadlessStage() {
    removeLogListener(logListener_);
    resetEngine();
    if (!ownWritable_.empty()) {
        // The error_code overload reports a failed delete instead of throwing a filesystem error
        // out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(ownWritable_, ignored);
        FileUtils::shared().reset();
    }
}

void HeadlessStage::waitForWorkers() {
    TextureCache::shared().waitForPendingLoads();
    HttpClient::shared().waitForTransfers();
    AudioPlayer::shared().waitForDecodes();
    waitForFileWrites();
}

// Work started by one frame is finished before the next is drawn, but work started by the last
// frame may still be running on return. A count of zero or less does nothing.
void HeadlessStage::frames(int count) {
    for (int i = 0; i < count; ++i) {
        waitForWorkers();
        Director::shared().drawFrame();
    }
}

void HeadlessStage::wait(double seconds) {
    double interval = Director::shared().animationInterval();
    // The small subtraction stops rounding error from adding a frame. At 1/60 s, 0.1 s is 6 frames
    // even if the division lands just above 6, while 0.11 s is 6.6 and becomes 7.
    frames(static_cast<int>(std::ceil(seconds / interval - 1e-9)));
}

void HeadlessStage::down(Point p, int id) {
    Director::shared().touchBegan(id, Director::shared().designToScreen(p));
}
void HeadlessStage::move(Point p, int id) {
    Director::shared().touchMoved(id, Director::shared().designToScreen(p));
}
void HeadlessStage::up(Point p, int id) {
    Director::shared().touchEnded(id, Director::shared().designToScreen(p));
}

// The frame between down and up lets timers and actions run once while the finger is held.
void HeadlessStage::tap(Point p) {
    down(p);
    frames(1);
    up(p);
}

void HeadlessStage::drag(Point from, Point to, double seconds) {
    double interval = Director::shared().animationInterval();
    // At least one step, so a drag of zero seconds still moves and the division below never has a
    // zero divisor. At 1/60 s, 0.05 s gives 3 steps with t at 1/3, 2/3 and 1.
    int steps = std::max(1, static_cast<int>(std::ceil(seconds / interval - 1e-9)));
    down(from);
    for (int i = 1; i <= steps; ++i) {
        frames(1);
        float t = static_cast<float>(i) / static_cast<float>(steps);
        move(from + (to - from) * t);
    }
    // No frame runs between the last move and this, so the release comes at the same game time as
    // the arrival.
    up(to);
}

void HeadlessStage::back() {
    Director::shared().backKey();
}
void HeadlessStage::background() {
    Platform::enterBackground();
}
void HeadlessStage::foreground() {
    Platform::enterForeground();
}

// Compares the method name alone, so methods of the same name in different host classes are
// counted together.
int HeadlessStage::hostCallCount(const std::string& method) const {
    return static_cast<int>(std::count_if(hostCalls_.begin(), hostCalls_.end(),
                                          [&](const HostCall& c) { return c.method == method; }));
}

std::vector<std::string> HeadlessStage::effectsPlayed() const {
    std::vector<std::string> out;
    for (const AudioEvent& e : audio_->events())
        if (e.op == "playEffect") out.push_back(e.file);
    return out;
}

std::vector<std::string> HeadlessStage::logLines() const {
    std::lock_guard<std::mutex> lock(logMutex_);
    return logLines_;
}

// Matches any part of a line, case included.
bool HeadlessStage::logged(const std::string& text) const {
    std::lock_guard<std::mutex> lock(logMutex_);
    return std::any_of(logLines_.begin(), logLines_.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::string HeadlessStage::runningLayerClass() const {
    Scene* scene = Director::shared().runningScene();
    Node* layer = scene ? scene->layer() : nullptr;
    return layer ? layer->className() : std::string();
}

// A hidden child cuts off its whole subtree, even where a descendant has the tag. `from` itself is
// tested for neither tag nor visibility.
Node* HeadlessStage::findVisibleByTag(Node* from, int tag) {
    if (!from) from = Director::shared().runningScene();
    if (!from) return nullptr;
    for (auto& child : from->children()) {
        if (!child->isVisible()) continue;
        if (child->tag() == tag) return child.get();
        if (Node* found = findVisibleByTag(child.get(), tag)) return found;
    }
    return nullptr;
}

// Works from the content box rather than the node's position, and the result can be passed
// straight to tap().
Point HeadlessStage::worldCentre(const Node* node) {
    Size size = node->contentSize();
    Rect world = node->nodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
    return {world.midX(), world.midY()};
}

}  // namespace engine
