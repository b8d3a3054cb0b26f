#pragma once

#include "engine/core/application.h"

// The game's application delegate: the canvas, the home scene behind the intro video, and the
// trips to the background.
class AppDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
