#pragma once

#include <functional>
#include <memory>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/task_queue.h"
#include "engine/core/touch_dispatcher.h"

namespace engine {

class Scene;
class Node;

// The upload budget of a frame played in real time (a window, a device): a quarter of a frame at
// 60 frames a second.
constexpr double kRealTimeUploadBudget = 1.0 / 240;

// Draws a frame of the running scene; installed by the desktop runner (none when headless).
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void drawScene(const Scene* scene) = 0;
    // Draw calls issued by the last drawScene.
    virtual int drawCalls() const = 0;
    // Uploads decoded textures that have no GPU copy yet, for about `budgetSeconds` (at least one);
    // true when none is left.
    virtual bool uploadTextures(double budgetSeconds) {
        (void)budgetSeconds;
        return true;
    }
};

// Runs one scene at a time and the frame loop:
//   1. host events (touches, the back key, host callbacks) queued since the last frame;
//   2. the scheduler (actions, timers, the worker completions that came before the frame began),
//      skipped while paused;
//   3. with an upload budget, the renderer's uploads of decoded textures;
//   4. a pending scene switch;
//   5. drawing;
//   6. the end-of-frame release pool.
// Screen pixels map onto the 1280 x 768 design canvas with the exact-fit policy: each axis scaled
// by its own factor.
class Director {
public:
    static Director& shared();

    // The drawing surface: its size in screen pixels.
    void attachView(Size framePixels);
    bool hasView() const;
    Size frameSize() const;
    void setDesignResolution(Size design);
    // The design size, 1280 x 768.
    Size winSize() const;
    Point screenToDesign(Point screenPixels) const;
    Point designToScreen(Point design) const;

    void setAnimationInterval(double seconds);
    double animationInterval() const;
    void setDisplayStats(bool on);
    bool displayStats() const;

    // The first scene runs at once: the director holds it and it enters the stage.
    void runWithScene(Scene* scene);
    // The switch waits for the frame's switch point; the latest request wins. With an upload budget
    // it also waits, frame after frame, while pictures are still decoding or uploading, and touches
    // that begin meanwhile (and the back key) are not delivered.
    void replaceScene(Scene* scene);
    Scene* runningScene() const;
    Scene* nextScene() const;

    void pause();
    // The first frame after a resume advances by 0 s.
    void resume();
    bool isPaused() const;
    // Ends the director: the running scene leaves and the loop stops.
    void end();
    bool hasEnded() const;

    // One frame of the loop, advancing by `dt` seconds (the animation interval when negative).
    void drawFrame(double dt = -1);
    std::uint64_t frameCount() const;
    double gameTime() const;

    TouchDispatcher& touchDispatcher();
    KeypadDispatcher& keypadDispatcher();
    // Work for step 1 of the next frame (host callbacks posted from any thread).
    TaskQueue& hostEvents();

    // Input in screen pixels, dispatched now (on the drawing thread).
    void touchBegan(int id, Point screenPixels);
    void touchMoved(int id, Point screenPixels);
    void touchEnded(int id, Point screenPixels);
    void touchCancelled(int id, Point screenPixels);
    void backKey();

    void setRenderer(FrameRenderer* renderer);
    // Seconds a frame may spend uploading decoded textures before drawing (a window, a device),
    // and switches wait for their pictures. 0, the default: no upload step, and a switch happens at
    // its first switch point, the renderer uploading as it draws (headless runs, which wait for
    // every decode before each frame).
    void setUploadBudget(double seconds);
    // Whether the last frame's upload step left no decoded texture of the cache without its GPU
    // copy; always true without an upload step. A picture that appears only once this holds is not
    // uploaded whole inside the frame that first draws it.
    bool texturesUploaded() const;
    // Whether a requested switch is waiting for its pictures.
    bool switchWaiting() const;
    // Draw calls of the last frame, or -1 when it was not drawn (no renderer is installed).
    int lastDrawCalls() const;
    // Told each time the running scene changes.
    void setSceneObserver(std::function<void(Scene*)> observer);

    // Lets go of a scene that has left the stage, with the nodes it handed to the release pool as
    // it left (those after the pool's first `poolBefore`). When that destroys it, the textures only
    // the texture cache still holds and last asked for before it entered go too: its pictures,
    // unless the next scene uses them; those asked for while it ran (a loader's) stay.
    static void releaseScene(RefPtr<Scene>& scene, std::size_t poolBefore);

    // Drops every scene and queue, back to a fresh director (tests).
    void reset();

private:
    Director();
    void switchScene();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
