#pragma once

#include <functional>

#include "engine/base/geometry.h"

namespace engine {

// The application delegate: what the game does when it has launched and when it goes to the
// background and comes back.
class Application {
public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// The engine's native start-up. The first drawing surface makes the one application delegate of the
// process, sets the frame size and runs it (finished-launching runs once per process); later
// surfaces only give the engine their new size.
class Platform {
public:
    using Factory = std::function<Application*()>;
    static void setApplicationFactory(Factory factory);
    static void surfaceCreated(Size framePixels);
    // The size of the current drawing surface, in screen pixels (the application attaches it to the
    // director).
    static Size surfaceSize();
    static Application* application();
    static void enterBackground();
    static void enterForeground();
    // Forgets the delegate (tests start a fresh "process").
    static void reset();
};

}  // namespace engine
