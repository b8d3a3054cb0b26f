#pragma once

#include <string>

#include "engine/core/headless_stage.h"
#include "engine/scene/node.h"
#include "support/http_test_server.h"

// A headless stage on the packaged resources, with the game's application delegate ready to launch
// and a fresh recommendation feed client. The feed goes to `feedUrl`; by default to a loopback port
// that refuses, so no test's feed leaves the machine.
class GameStage : public engine::HeadlessStage {
public:
    static Options defaults(engine::Size screen = {1280, 768});
    explicit GameStage(const Options& options = defaults(), const std::string& feedUrl = "");
    ~GameStage();

    // The host's first drawing surface: the application launches (the home scene waits for the video).
    void launch();
    // Launches and ends the intro video: the home scene runs.
    void startHome();

    // The running scene's layer as T (null when it is another class).
    template <class T>
    T* layer() const {
        return dynamic_cast<T*>(runningLayer());
    }
    engine::Node* runningLayer() const;
    // A node's centre in design points.
    static engine::Point centreOf(const engine::Node* node) { return worldCentre(node); }

private:
    engine::Size screen_;
    testsupport::RefusingPort refusingFeed_;
};
