#include "platform/desktop/session.h"

#include <cstdlib>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_fan_out.h"
#include "engine/audio/audio_player.h"
#include "engine/base/atomic_file.h"
#include "engine/base/log.h"
#include "engine/base/task_queue.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/core/headless_stage.h"
#include "engine/net/http_client.h"
#include "engine/render/draw_list_builder.h"
#include "engine/render/font_library.h"
#include "engine/scene/label.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/scene.h"
#include "host/ANDROIDPlayMovie.h"
#include "platform/desktop/native_entry_points.h"
#include "plugins/ads/PublicADS.h"
#include "shell/AppDelegate.h"

namespace desktop {
namespace {

void resetEngine() {
    // Answers still under way are delivered (as failures) before the engine is reset.
    engine::HttpClient::shared().shutdown();
    engine::HttpClient::shared().waitForTransfers();
    engine::HttpClient::shared().setLoopbackOnly(false);
    engine::TextureCache::shared().reset();
    engine::waitForFileWrites();  // what the run saved is on the disk before it ends
    engine::completionQueue().drain();
    ANDROIDPlayMovie::discardPending();
    engine::Director::shared().reset();
    engine::Platform::reset();
    engine::Platform::setApplicationFactory(nullptr);
    engine::SpriteFrameCache::shared().reset();
    engine::FontLibrary::shared().reset();
    engine::bridge::setCallObserver(nullptr);
    engine::bridge::setBackend(nullptr);
    engine::setMissingAssetHook(nullptr);
    engine::AudioPlayer::shared().setBackend(nullptr);
    engine::unpinClock();
    PublicADS::purgeSharedPublicADS();
}

}  // namespace

std::string runningLayerClass() {
    engine::Scene* scene = engine::Director::shared().runningScene();
    engine::Node* layer = scene ? scene->layer() : nullptr;
    return layer ? layer->className() : std::string();
}

Session::Session(const SessionOptions& options, std::ostream* events) : options_(options), events_(events) {
    resetEngine();
    srand48(options.seed);
    engine::ParticleSystem::seedRandom(options.seed);
    if (options.pinClock) engine::pinClock(options.seed);

    engine::Director::shared().setSceneObserver([this](engine::Scene* scene) {
        // A transition only stands between two scenes; the log names the scenes themselves.
        if (!scene || scene->isTransition()) return;
        events_.scene(runningLayerClass());
        statsDue_ = true;
    });

    host_ = std::make_unique<DesktopHost>([this](const std::string& method) { callEntry(method); });
    if (options.offline) host_->setAnswer("isNetWork", {}, false);
    engine::bridge::setBackend(host_->backend());
    engine::bridge::setCallObserver([this](const std::string& cls, const std::string& name,
                                           const std::string& sig, const engine::bridge::HostArgs& args,
                                           bool found) { events_.host(cls, name, sig, args, found); });

    // Every sound call is heard through the mixer and recorded for the event log.
    audio_ = std::make_shared<engine::RecordingAudioBackend>();
    audio_->setObserver([this](const engine::AudioEvent& event) { events_.audio(event); });
    heard_ = std::make_shared<engine::MixerAudioBackend>(std::make_shared<engine::Mixer>(options.audioRate));
    engine::AudioPlayer::shared().setBackend(std::make_shared<engine::AudioFanOut>(heard_, audio_));
    if (options.captureAudio) {
        capture_ = std::make_unique<engine::AudioCapture>(heard_->mixer(),
                                                          engine::Director::shared().animationInterval());
        if (!options.audioOut.empty()) capture_->writeTo(options.audioOut);
    }

    engine::setMissingAssetHook(
        [this](const char* kind, const std::string& name) { events_.missing(kind, name); });
    logListener_ = engine::addLogListener([this](const std::string& line) { events_.log(line); });
    // After the log's listener: what the root's archive refuses as it opens is in the event log.
    engine::FileUtils& files = engine::FileUtils::shared();
    previousResourceRoot_ = files.resourceRoot();
    previousWritablePath_ = files.writablePath();
    if (!options.resourceRoot.empty()) files.setResourceRoot(options.resourceRoot);
    if (!options.writablePath.empty()) files.setWritablePath(options.writablePath);
    engine::HttpClient::shared().setResponseObserver(
        [this](const engine::HttpRequest& request, const engine::HttpResponse& response) {
            events_.http(engine::methodName(request.method()), request.url(), request.tag(),
                         response.responseCode());
        });

    // Labels measure their text in the bundled fonts, with a renderer or without one, so a node
    // dump is the same whether the run takes screenshots or not.
    engine::FontLibrary::installLabelMetrics();
    engine::HttpClient::shared().setLoopbackOnly(options.loopbackOnly || options.offline);
    std::string feedUrl = options.offline           ? std::string()
                          : options.feedUrl.empty() ? AppDelegate::kFeedUrl
                                                    : options.feedUrl;
    engine::Platform::setApplicationFactory([feedUrl] { return new AppDelegate(feedUrl); });
}

// Nothing reaches the log or this session once it starts to end.
Session::~Session() {
    engine::removeLogListener(logListener_);
    engine::setMissingAssetHook(nullptr);
    engine::HttpClient::shared().setResponseObserver(nullptr);
    engine::bridge::setCallObserver(nullptr);
    engine::bridge::setBackend(nullptr);
    engine::Director::shared().setSceneObserver(nullptr);
    host_.reset();
    capture_.reset();
    resetEngine();
    engine::Label::setMeasure(nullptr);
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(previousResourceRoot_);
    files.setWritablePath(previousWritablePath_);
}

void Session::launch() {
    engine::Platform::surfaceCreated(options_.screen);
}

void Session::frame() {
    engine::Director& director = engine::Director::shared();
    if (capture_) capture_->wait();
    if (options_.deterministicLoads) engine::HeadlessStage::waitForWorkers();
    director.drawFrame();
    if (capture_) {
        heard_->waitForDecodes();
        capture_->advanceFrame();
    }
    if (statsDue_) {
        statsDue_ = false;
        stats();
    }
    host_->deliverDue(director.gameTime());
}

void Session::stats() {
    int draws = engine::Director::shared().lastDrawCalls();
    if (draws < 0) draws = drawCallsOfRunningScene();
    events_.stats(runningLayerClass(), engine::Texture::held(), draws);
}

// Without a renderer no frame is drawn: the running scene is built into a draw list as a renderer
// would build it this frame (the builder's own textures are no game's, so they are not counted).
int Session::drawCallsOfRunningScene() {
    engine::Scene* scene = engine::Director::shared().runningScene();
    if (!scene) return 0;
    engine::DrawList list;
    engine::DrawListBuilder().build(*scene, list);
    return static_cast<int>(list.drawCalls());
}

void Session::callEntry(const std::string& method, bool flag) {
    events_.entry(method);
    callNativeEntry(method, flag);
}

}  // namespace desktop
