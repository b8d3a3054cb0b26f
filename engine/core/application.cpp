#include "engine/core/application.h"

#include <memory>

#include "engine/base/atomic_file.h"
#include "engine/core/director.h"

namespace engine {

namespace {
struct PlatformState {
    Platform::Factory factory;
    std::unique_ptr<Application> app;
    Size surface{1280, 768};
};
PlatformState& state() {
    static PlatformState* s = new PlatformState;
    return *s;
}
}  // namespace

void Platform::setApplicationFactory(Factory factory) {
    state().factory = std::move(factory);
}

void Platform::surfaceCreated(Size framePixels) {
    PlatformState& s = state();
    // Stored before launching, so the delegate can already read it through surfaceSize().
    s.surface = framePixels;
    if (s.app) {
        Director::shared().attachView(framePixels);  // a new surface: only its size changes
        return;
    }
    if (!s.factory) return;
    // Takes ownership. If the factory returns null, the next surface calls it again.
    s.app.reset(s.factory());
    if (s.app) s.app->applicationDidFinishLaunching();
}

Size Platform::surfaceSize() {
    return state().surface;
}

Application* Platform::application() {
    return state().app.get();
}

void Platform::enterBackground() {
    if (Application* app = application()) app->applicationDidEnterBackground();
    // A process in the background may be stopped at any time: what is being saved lands first.
    waitForFileWrites();
}

void Platform::enterForeground() {
    if (Application* app = application()) app->applicationWillEnterForeground();
}

void Platform::reset() {
    // The factory stays, so the next surface launches a new delegate.
    state().app.reset();
    state().surface = {1280, 768};
}

}  // namespace engine
