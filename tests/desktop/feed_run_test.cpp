#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_run.h"
#include "shell/AppDelegate.h"
#include "support/http_test_server.h"

namespace {

using desktoptest::DesktopRun;
using desktoptest::inOrder;
using desktoptest::ofType;

constexpr const char* kFeedPath = "/api/app/resourcelist_ng.json?";

// Start-up while the feed answers, the unit page through its loader with the banner a second
// later, a tap on the banner's picture, which opens the grown-up gate ...
constexpr const char* kToTheGate =
    "wait 1.5\n"
    "open-scene 13\n"
    "wait 2\n"
    "expect-scene UnitSence\n"
    "tap 950 550\n"
    "wait 0.5\n"
    "expect-scene UnitSence\n";
// ... and once it is answered, the follow-read biscuit through its loader.
constexpr const char* kAfterTheGate =
    "tap 390 156\n"
    "frames 3\n"
    "expect-scene SKLoading\n"
    "wait 1.5\n"
    "expect-scene SKFollowReadMenu\n";

class FeedRun : public DesktopRun {
protected:
    // The server member is already constructed when this body runs, so its own address can be
    // written into the feed. The feed's "original" field thus leads the game to the second route,
    // which serves a picture from the source tree.
    FeedRun() {
        server.route(
            kFeedPath,
            {200,
             R"({"code":0,"data":{"resourceList":[{"displayOrder":1,"original":")" +
                 server.url("/pictures/zoo.jpg") +
                 R"(","action":"https://store.example/zoo","title":"Zoo Words","subtitle":"com.maker.zoo"}]}})"});
        server.route(
            "/pictures/zoo.jpg",
            {200, voicetest::readFile(MERRIVALE_SOURCE_DIR "/tests/fixtures/images/feed-app-880x560.jpg")});
    }
    // Only the offline flag differs between the tests. The feed's address is given either way,
    // which is why the offline run can still fetch it.
    desktop::SessionOptions withFeed(bool offline) const {
        desktop::SessionOptions o = options();
        o.feedUrl = server.url(kFeedPath);
        o.offline = offline;
        return o;
    }
    // The frames on which the feed's two answers and the banner landed.
    static std::vector<int> landings(const Result& run) {
        // An event without a type or text field yields a null value, which equals neither string,
        // so the whole log can be searched without first sorting it by type.
        std::vector<int> frames;
        for (const Json::Value& e : run.events)
            if (e["type"] == "http" || e["text"] == "show net file") frames.push_back(e["frame"].asInt());
        return frames;
    }

    // Lives as long as the fixture, so both runs of a test meet the same routes at the same
    // address.
    testsupport::HttpTestServer server;
};

TEST_F(FeedRun, TheFeedsBannerShowsOnTheUnitPageAndItsPicturesGateAsksForTheDownload) {
    // The gate's numbers come from the seed: a first run up to the gate reads them.
    std::string answer = desktoptest::gateAnswer(play(kToTheGate, withFeed(false)).events);
    ASSERT_NE(answer, "");
    const std::string script = kToTheGate + answer + kAfterTheGate;
    Result run = play(script, withFeed(false));
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_TRUE(inOrder(
        run.events, {{"log", "text", "jni/../../Classes/plugins/ads/PublicADS(118)-getAds_thread_start:\n"},
                     {"host", "method", "sendMSG_PlayVedio"},
                     {"http", "tag", "recommendlist"},
                     {"http", "tag", "RecommendImg.jpg"},
                     {"scene", "layer", "UnitSence"},
                     {"log", "text", "show net file"},
                     {"host", "method", "sendMSG_downApp"},
                     {"scene", "layer", "SKLoading"},
                     {"scene", "layer", "SKFollowReadMenu"}}));
    for (const Json::Value& e : ofType(run.events, "http")) EXPECT_EQ(e["status"], 200) << e["tag"];
    std::vector<std::string> downloads;
    for (const Json::Value& e : ofType(run.events, "host"))
        if (e["method"] == "sendMSG_downApp") downloads.push_back(e["args"][0].asString());
    EXPECT_EQ(
        downloads,
        std::vector<std::string>{
            R"({"appname":"Zoo Words","downurl":"https://store.example/zoo","apppackage":"com.maker.zoo"})"});
    for (const Json::Value& e : ofType(run.events, "missing"))
        ADD_FAILURE() << "missing " << e["kind"].asString() << " " << e["name"].asString();

    // The same script and server: every answer on the same frame.
    Result again = play(script, withFeed(false));
    EXPECT_EQ(landings(again), landings(run));
    EXPECT_EQ(landings(run).size(), 3u);
}

// Offline nothing is sent, not even to the loopback server the run names: the feed step says it is
// off, no HTTP answer is logged, and no banner shows.
TEST_F(FeedRun, OfflineNoRequestIsSentAndNoBannerShows) {
    Result run = play(std::string(kToTheGate) + kAfterTheGate, withFeed(true));
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    EXPECT_TRUE(server.received().empty()) << server.received().front().path;
    EXPECT_TRUE(ofType(run.events, "http").empty());
    for (const Json::Value& e : run.events) {
        EXPECT_NE(e["method"], "sendMSG_downApp");
        EXPECT_NE(e["text"], "show net file");
        EXPECT_NE(e["text"], "show local file");
    }
    EXPECT_TRUE(inOrder(run.events, {{"log", "text", "recommendation feed: off, no request is sent"},
                                     {"scene", "layer", "UnitSence"},
                                     {"host", "method", "isNetWork"},
                                     {"scene", "layer", "SKLoading"},
                                     {"scene", "layer", "SKFollowReadMenu"}}));
    EXPECT_TRUE(ofType(run.events, "missing").empty());
}

// A headless run without a feed address of its own asks the game's feed, which fails at once on
// this machine as an unreachable server's would: the host still reports a network, so the unit
// page shows the built-in banner. A run that names an address reaches it as before.
TEST_F(FeedRun, WithoutAFeedAddressTheGamesFeedFailsOnThisMachineAndTheBuiltInBannerShows) {
    desktop::SessionOptions o = withFeed(false);
    o.feedUrl.clear();
    Result run = play(std::string(kToTheGate) + "back\nframes 2\n" + kAfterTheGate, o);  // the gate closed
    ASSERT_EQ(run.exitCode, desktop::kExitOk);
    const std::vector<Json::Value> answers = ofType(run.events, "http");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["url"], AppDelegate::kFeedUrl);
    EXPECT_EQ(answers[0]["status"], 0);
    EXPECT_LE(answers[0]["frame"].asInt(), 2) << "it fails at once";
    EXPECT_TRUE(inOrder(run.events, {{"http", "tag", "recommendlist"},
                                     {"log", "text", "response failed"},
                                     {"scene", "layer", "UnitSence"},
                                     {"host", "method", "isNetWork"},
                                     {"log", "text", "show local file"},
                                     {"log", "text", "VTGrownUpGate: closed, back key"},
                                     {"scene", "layer", "SKFollowReadMenu"}}));
    EXPECT_TRUE(server.received().empty());
}

}  // namespace
