#include "engine/core/director.h"

#include <algorithm>

#include "engine/actions/action_manager.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/task_queue.h"
#include "engine/core/scheduler.h"
#include "engine/scene/scene.h"

namespace engine {

struct Director::Impl {
    Size frame{1280, 768};
    bool view = false;
    Size design{1280, 768};
    double interval = 1.0 / 60;
    bool stats = false;
    RefPtr<Scene> running;
    RefPtr<Scene> next;
    bool paused = false;
    bool resumedThisFrame = false;
    bool ended = false;
    std::uint64_t frames = 0;
    double time = 0;
    TouchDispatcher touches;
    KeypadDispatcher keypad;
    TaskQueue events;
    FrameRenderer* renderer = nullptr;
    int drawCalls = -1;
    double uploadBudget = 0;
    bool uploaded = true;  // the last upload step left nothing to upload
    bool switchWaiting = false;
    std::function<void(Scene*)> observer;
    // A scene let go this frame: its textures are looked at again once the frame's release pool
    // is drained (the latest texture mark of those scenes; 0: none).
    std::uint64_t purgeAfterDrain = 0;
};

Director::Director() : impl_(new Impl) {}

Director& Director::shared() {
    static Director* director = new Director;
    return *director;
}

void Director::attachView(Size framePixels) {
    impl_->frame = framePixels;
    impl_->view = true;
}
bool Director::hasView() const {
    return impl_->view;
}
Size Director::frameSize() const {
    return impl_->frame;
}
void Director::setDesignResolution(Size design) {
    impl_->design = design;
}
Size Director::winSize() const {
    return impl_->design;
}

Point Director::screenToDesign(Point s) const {
    // The axes scale separately, and y flips because screen y grows downwards. With a 2560x1536
    // frame and a 1280x768 design both scales are 2, so screen (200, 100) becomes (100, 768 - 50)
    // = (100, 718).
    float sx = impl_->frame.width / impl_->design.width;
    float sy = impl_->frame.height / impl_->design.height;
    return {s.x / sx, impl_->design.height - s.y / sy};
}

Point Director::designToScreen(Point d) const {
    float sx = impl_->frame.width / impl_->design.width;
    float sy = impl_->frame.height / impl_->design.height;
    // The inverse of screenToDesign: (100, 718) gives back (200, 100) in the same example.
    return {d.x * sx, (impl_->design.height - d.y) * sy};
}

void Director::setAnimationInterval(double seconds) {
    impl_->interval = seconds;
}
double Director::animationInterval() const {
    return impl_->interval;
}
void Director::setDisplayStats(bool on) {
    impl_->stats = on;
}
bool Director::displayStats() const {
    return impl_->stats;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (impl_->running) {
        replaceScene(scene);
        return;
    }
    // Set before onEnter, so runningScene() already returns the scene there.
    impl_->running = scene;
    scene->onEnter();
    if (impl_->observer) impl_->observer(scene);
}

void Director::replaceScene(Scene* scene) {
    // A later request before the switch replaces the earlier one; null leaves it standing.
    if (scene) impl_->next = scene;
}

Scene* Director::runningScene() const {
    return impl_->running.get();
}
Scene* Director::nextScene() const {
    return impl_->next.get();
}

void Director::pause() {
    impl_->paused = true;
}

void Director::resume() {
    if (!impl_->paused) return;
    impl_->paused = false;
    // Keeps a dt that spans the pause from reaching the scheduler as one big step.
    impl_->resumedThisFrame = true;
}

bool Director::isPaused() const {
    return impl_->paused;
}

void Director::end() {
    if (impl_->ended) return;
    // Set before the callbacks, so an end() called from onExit returns at once.
    impl_->ended = true;
    impl_->next.reset();
    impl_->switchWaiting = false;
    if (RefPtr<Scene> scene = impl_->running) {
        scene->onExit();
        scene->cleanup();
        impl_->running.reset();
    }
}

bool Director::hasEnded() const {
    return impl_->ended;
}

void Director::switchScene() {
    // `next` is emptied before any callback runs, so a replaceScene from onExit or onEnter is kept
    // for a later frame.
    RefPtr<Scene> incoming = std::move(impl_->next);
    impl_->next.reset();
    RefPtr<Scene> outgoing = impl_->running;
    // The old scene is destroyed here (unless something else holds it, a transition for
    // instance), so it is gone, and its textures with it, before the new scene enters.
    const std::size_t leftBefore = ReleasePool::shared().size();
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
    }
    // Drops the director's own hold on the old scene. Only then can releaseScene see a count of 1,
    // meaning `outgoing` is the last holder.
    impl_->running = incoming;
    releaseScene(outgoing, leftBefore);
    // A transition's incoming scene is already on the stage when the transition ends.
    if (!incoming->isRunning()) incoming->onEnter();
    if (impl_->observer) impl_->observer(incoming.get());
}

void Director::releaseScene(RefPtr<Scene>& scene, std::size_t poolBefore) {
    if (!scene) return;
    // Leaving, a scene's nodes hand the action manager's holds on them to the release pool; they
    // are let go with the scene. One still held elsewhere (a transition) keeps its textures.
    const bool last = scene->referenceCount() == 1;
    const std::uint64_t mark = scene->textureMark();
    scene.reset();
    ReleasePool::shared().drainSince(poolBefore);
    if (!last) return;
    TextureCache::shared().removeUnusedTexturesAskedBy(mark);
    std::uint64_t& later = shared().impl_->purgeAfterDrain;
    later = std::max(later, mark);
}

void Director::drawFrame(double dt) {
    if (impl_->ended) {
        ReleasePool::shared().drain();
        return;
    }
    if (dt < 0) dt = impl_->interval;
    deliverHeldLogLines();
    completionQueue().mark();
    impl_->events.drain();
    if (!impl_->paused) {
        double step = impl_->resumedThisFrame ? 0.0 : dt;
        impl_->resumedThisFrame = false;
        Scheduler::shared().update(static_cast<float>(step));
        impl_->time += step;
    }
    bool uploaded = true;
    if (impl_->renderer && impl_->uploadBudget > 0)
        uploaded = impl_->renderer->uploadTextures(impl_->uploadBudget);
    impl_->uploaded = uploaded;
    // A scene switched to with its pictures still decoding would show without them; the outgoing
    // scene stays on until they are in.
    impl_->switchWaiting =
        impl_->next && impl_->uploadBudget > 0 && (TextureCache::shared().decodesPending() || !uploaded);
    if (impl_->next && !impl_->ended && !impl_->switchWaiting) switchScene();
    impl_->drawCalls = -1;
    if (impl_->renderer && impl_->running) {
        impl_->renderer->drawScene(impl_->running.get());
        impl_->drawCalls = impl_->renderer->drawCalls();
    }
    ReleasePool::shared().drain();
    // A node the pool held past the switch (an action's node handed over as its last action ended
    // in this frame's update, a ride layer that ran the step opening the loader) kept its pictures
    // in use then; once it is gone they go too, before the next frame draws.
    if (impl_->purgeAfterDrain) {
        TextureCache::shared().removeUnusedTexturesAskedBy(impl_->purgeAfterDrain);
        impl_->purgeAfterDrain = 0;
    }
    ++impl_->frames;
}

std::uint64_t Director::frameCount() const {
    return impl_->frames;
}
double Director::gameTime() const {
    return impl_->time;
}

TouchDispatcher& Director::touchDispatcher() {
    return impl_->touches;
}
KeypadDispatcher& Director::keypadDispatcher() {
    return impl_->keypad;
}
TaskQueue& Director::hostEvents() {
    return impl_->events;
}

void Director::touchBegan(int id, Point s) {
    if (impl_->switchWaiting) return;  // one tap leaves a scene once
    impl_->touches.touchBegan(id, screenToDesign(s));
}
void Director::touchMoved(int id, Point s) {
    // Not blocked while a switch waits, so a touch that began earlier can still move and end.
    impl_->touches.touchMoved(id, screenToDesign(s));
}
void Director::touchEnded(int id, Point s) {
    impl_->touches.touchEnded(id, screenToDesign(s));
}
void Director::touchCancelled(int id, Point s) {
    impl_->touches.touchCancelled(id, screenToDesign(s));
}
void Director::backKey() {
    if (impl_->switchWaiting) return;
    impl_->keypad.dispatchBack();
}

void Director::setRenderer(FrameRenderer* renderer) {
    impl_->renderer = renderer;
}
void Director::setUploadBudget(double seconds) {
    impl_->uploadBudget = seconds;
}
bool Director::texturesUploaded() const {
    return impl_->uploaded;
}

bool Director::switchWaiting() const {
    return impl_->switchWaiting;
}
int Director::lastDrawCalls() const {
    return impl_->drawCalls;
}
void Director::setSceneObserver(std::function<void(Scene*)> observer) {
    impl_->observer = std::move(observer);
}

void Director::reset() {
    if (RefPtr<Scene> scene = impl_->running) {
        impl_->running.reset();
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
    impl_->next.reset();
    impl_->touches.removeAllDelegates();
    impl_->keypad.removeAllDelegates();
    impl_->touches.setDispatchEnabled(true);
    impl_->events.drain();
    deliverHeldLogLines();
    ActionManager::shared().reset();
    Scheduler::shared().reset();
    ReleasePool::shared().drain();
    Size design = impl_->design;
    impl_->paused = impl_->resumedThisFrame = impl_->ended = false;
    impl_->frames = 0;
    impl_->purgeAfterDrain = 0;
    impl_->time = 0;
    impl_->interval = 1.0 / 60;
    impl_->stats = false;
    impl_->observer = nullptr;
    impl_->renderer = nullptr;
    impl_->drawCalls = -1;
    impl_->uploadBudget = 0;
    impl_->uploaded = true;
    impl_->switchWaiting = false;
    impl_->design = design;
}

}  // namespace engine
