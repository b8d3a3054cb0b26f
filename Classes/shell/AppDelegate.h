#pragma once

#include <string>

#include "engine/core/application.h"

// The game's application delegate: the canvas, the recommendation feed, the home scene behind the
// intro video, and the trips to the background.
class AppDelegate : public engine::Application {
public:
    // The resource server's feed.
    static constexpr const char* kFeedUrl = "https://resources.vantoro.com/api/app/resourcelist_ng.json?";

    // `feedUrl` replaces the feed's address (a test server, say); empty: no feed is fetched (a run
    // without network).
    explicit AppDelegate(std::string feedUrl = kFeedUrl) : feedUrl_(std::move(feedUrl)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::string feedUrl_;
};
