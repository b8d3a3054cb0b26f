#include "engine/core/application.h"

#include <memory>

#include "engine/core/director.h"

namespace engine {

namespace {
struct PlatformState {
    Platform::Factory factory;
    std::unique_ptr<Application> app;
};
PlatformState& state() {
    static PlatformState* s = new PlatformState;
    return *s;
}
}  // namespace

void Platform::setApplicationFactory(Factory factory) { state().factory = std::move(factory); }

void Platform::surfaceCreated(Size framePixels) {
    PlatformState& s = state();
    Director::shared().attachView(framePixels);
    if (s.app || !s.factory) return;
    s.app.reset(s.factory());
    if (s.app) s.app->applicationDidFinishLaunching();
}

Application* Platform::application() { return state().app.get(); }

void Platform::enterBackground() {
    if (Application* app = application()) app->applicationDidEnterBackground();
}

void Platform::enterForeground() {
    if (Application* app = application()) app->applicationWillEnterForeground();
}

void Platform::reset() { state().app.reset(); }

}  // namespace engine
