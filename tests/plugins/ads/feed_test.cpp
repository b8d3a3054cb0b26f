/*
 * Drives the ads client's feed download from end to end against a local HTTP server and checks
 * what is left behind: files, the stored setting, log lines, the requests received and the banner
 * on the page. A test routes its replies on the server, builds a run on the server's address,
 * launches it and lets frames pass before it looks. The client first posts for a JSON list and
 * then gets the picture that the list names, so a bad first answer leaves the old state alone,
 * while a bad second one costs only the picture. File paths, settings and the director are shared
 * by the whole process, so a run puts down its own starting state before it launches.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "ads_stage.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/user_defaults.h"
#include "plugins/ads/FeedJson.h"
#include "support/http_test_server.h"

namespace {

using namespace std::chrono_literals;
using Reply = testsupport::HttpTestServer::Reply;

// The trailing question mark counts: the same text routes the reply, builds the address and is
// compared with the path the server received.
constexpr const char* kFeedPath = "/api/app/resourcelist_ng.json?";
constexpr const char* kPicturePath = "/pictures/app.jpg";
// Compared byte for byte with the body of the POST and with the tail of a log line, so the order
// of the fields matters as well as their values.
const std::string kRequestText = "appId=341&fetchGroup=1&categoryName=plinkor&resourceType=5&pageFetchId=-1";

// A missing file gives "<absent>" and an empty one gives "", so an expectation can tell the two
// apart. A missing fixture does not fail here either; it turns up as wrong bytes in the test that
// uses it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<absent>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes can be read back
// as soon as this returns. What the file held before is replaced, and a failure to open it is not
// reported.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The folder is asked for on each call and not kept, because a stage or a test can change it.
std::string writable(const char* name) {
    return engine::FileUtils::shared().writablePath() + name;
}

// Read once, on first use, and kept for the whole process, so the returned reference stays valid
// in every test.
const std::string& picture() {
    static const std::string bytes = readFile(MERRIVALE_SOURCE_DIR "/tests/fixtures/images/photo-17x9.jpg");
    return bytes;
}

// One item of the feed's list, as JSON.
std::string item(int displayOrder, const std::string& original, const std::string& subtitle = "com.maker.zoo",
                 const std::string& title = "Zoo Words",
                 const std::string& action = "https://store.example/zoo") {
    return R"({"displayOrder":)" + std::to_string(displayOrder) + R"(,"original":")" + original +
           R"(","action":")" + action + R"(","title":")" + title + R"(","subtitle":")" + subtitle +
           R"(","id":7})";
}

// The extra text lands after "data" has closed, as a further member of the outer object, so it
// must bring its own leading comma, as in ,"pad":"...".
std::string feed(const std::string& items, const std::string& extra = "") {
    return R"({"code":0,"data":{"resourceList":[)" + items + R"(]})" + extra + "}";
}

// A fresh run whose feed and picture come from a loopback server, with a previous run's files and
// setting in the writable directory: "adsisshow" stored false, so only a successful feed can bring
// a banner back.
class FeedRun {
public:
    // The stage is built before the body runs, so the previous files go into the writable folder
    // that is in force once the stage exists.
    explicit FeedRun(const std::string& feedUrl) : stage(feedUrl) {
        writeFile(writable("recommendlist"), kPreviousList);
        writeFile(writable("RecommendImg.jpg"), kPreviousPicture);
        engine::UserDefaults::shared().setBool("adsisshow", false);
        // The false must reach the disk, because storedShow() reloads the settings from there.
        engine::UserDefaults::shared().flush();
        // Short limits keep the refused and delayed cases quick; the delay of 3.0 in the slow case
        // lies beyond both.
        stage.ads()->setTimeouts(2000ms, 500ms);
    }

    // Launches and lets the feed's answer and the picture's answer land.
    void fetch() {
        stage.launch();
        stage.frames(3);
    }

    // The default is true, so a setting that was lost altogether reads as true and fails the cases
    // that expect the old false to be kept.
    bool storedShow() {
        engine::UserDefaults::shared().reload();  // what was flushed, not what is in memory
        return engine::UserDefaults::shared().getBool("adsisshow", true);
    }

    static constexpr const char* kPreviousList = "previous list";
    static constexpr const char* kPreviousPicture = "previous picture";
    AdsStage stage;
};

// With none, setADsShow() refuses and no sprite appears. With builtIn the list was accepted but
// its picture was not, so the bundled picture is shown under the name "appname" in place of the
// feed's title.
enum class Banner { none, fromFeed, builtIn };

struct FeedCase {
    const char* name;
    Reply feed;  // "original" in its body is written as PICTURE
    Reply picture;
    // Also the expected stored setting: the list and "adsisshow" are replaced together or not at
    // all.
    bool listWritten;
    // Also the expected isPictureReady(): the file changes only when the picture arrived whole and
    // could be decoded.
    bool pictureWritten;
    Banner banner;
    const char* logged = nullptr;  // a line the run must log
};

// Replaces every marker, since a body may hold several items; 7 is the marker's length. Each
// search starts again from the front, so an address that itself contained PICTURE would keep the
// loop going for ever.
std::string withPictureUrl(std::string body, const std::string& url) {
    for (size_t at; (at = body.find("PICTURE")) != std::string::npos;) body.replace(at, 7, url);
    return body;
}

TEST(FeedClient, EveryAnswerOfTheServerIsSurvivedAndOnlyACompleteOneReplacesTheCache) {
    const std::string good = feed(item(1, "PICTURE"));
    const std::string padding(900 * 1024, ' ');
    // As long as the limit by itself, so the JSON around it takes the body past the limit.
    const std::string pastLimit(PublicADS::kFeedBodyLimit, ' ');
    const Reply okPicture{200, picture()};
    const std::string nul = "\\u0000";  // a NUL byte, as the JSON text writes it
    const std::string longest(FeedJson::kMaxTextBytes, 'a');
    // The count is 1 in the mixed case too, where a sound item follows the refused one. The 2048
    // is written out, so a change to FeedJson::kMaxTextBytes has to be made here as well.
    const char* refused =
        "1 items skipped: a name, address or package holds a NUL byte or is longer than 2048 bytes";
    // The lengths in the table are worked out while the body still says PICTURE. The real address
    // is longer than those 7 characters, so a reply cut at good.size() - 1 still ends before its
    // body does. The case of JSON cut short drops the closing "]}}". Rows with a good feed and a
    // bad picture expect the new list beside the old picture; a picture address of half a megabyte
    // belongs to these, as the limit of 2048 bytes is not applied to it.
    const FeedCase cases[] = {
        {"success", {200, good}, okPicture, true, true, Banner::fromFeed},
        {"a long feed within the limit",
         {200, feed(item(1, "PICTURE"), R"(,"pad":")" + padding + "\"")},
         okPicture,
         true,
         true,
         Banner::fromFeed},
        {"404", {404, good}, okPicture, false, false, Banner::none},
        {"500", {500, good}, okPicture, false, false, Banner::none},
        {"slow past the time-out", {200, good, 3.0}, okPicture, false, false, Banner::none},
        {"short of its length",
         {200, good, 0, Reply::Cut::shortOfLength, good.size() / 2},
         okPicture,
         false,
         false,
         Banner::none},
        {"chunks cut off",
         {200, good, 0, Reply::Cut::chunkedThenClosed, good.size() - 1},
         okPicture,
         false,
         false,
         Banner::none},
        {"empty", {200, ""}, okPicture, false, false, Banner::none},
        {"not JSON", {200, "<html>maintenance</html>"}, okPicture, false, false, Banner::none},
        {"JSON cut short", {200, good.substr(0, good.size() - 3)}, okPicture, false, false, Banner::none},
        {"nested past the parser's limit",
         {200, std::string(5000, '[')},
         okPicture,
         false,
         false,
         Banner::none},
        {"a list at the top", {200, "[" + good + "]"}, okPicture, false, false, Banner::none},
        {"data is a list", {200, R"({"data":[]})"}, okPicture, false, false, Banner::none},
        {"resourceList is an object",
         {200, R"({"data":{"resourceList":{"displayOrder":1}}})"},
         okPicture,
         false,
         false,
         Banner::none},
        {"items of the wrong types",
         {200,
          feed(
              R"(1,"x",null,{"displayOrder":"1","original":"PICTURE"},{"displayOrder":1.5,"original":"PICTURE"},)"
              R"({"displayOrder":1,"original":7},{"displayOrder":1})")},
         okPicture,
         false,
         false,
         Banner::none},
        {"no matching item",
         {200, feed(item(2, "PICTURE") + "," + item(0, "PICTURE"))},
         okPicture,
         false,
         false,
         Banner::none},
        {"a huge body",
         {200, feed(item(1, "PICTURE"), R"(,"pad":")" + pastLimit + "\"")},
         okPicture,
         false,
         false,
         Banner::none},
        {"a NUL in the package",
         {200, feed(item(1, "PICTURE", "com.maker" + nul + "zoo"))},
         okPicture,
         false,
         false,
         Banner::none,
         refused},
        {"a NUL in the name",
         {200, feed(item(1, "PICTURE", "com.maker.zoo", "Zoo" + nul))},
         okPicture,
         false,
         false,
         Banner::none,
         refused},
        {"a NUL in the address",
         {200, feed(item(1, "PICTURE", "com.maker.zoo", "Zoo Words", "https://a" + nul + "b"))},
         okPicture,
         false,
         false,
         Banner::none,
         refused},
        {"a NUL in the picture's address",
         {200, feed(item(1, "PICTURE" + nul + "x"))},
         okPicture,
         false,
         false,
         Banner::none,
         refused},
        {"a package past 2048 bytes",
         {200, feed(item(1, "PICTURE", longest + "z"))},
         okPicture,
         false,
         false,
         Banner::none,
         refused},
        {"a name past 2048 bytes",
         {200, feed(item(1, "PICTURE", "com.maker.zoo", longest + "z"))},
         okPicture,
         false,
         false,
         Banner::none,
         refused},
        {"an address of 2048 bytes",
         {200, feed(item(1, "PICTURE", "com.maker.zoo", "Zoo Words", "https://" + longest.substr(8)))},
         okPicture,
         true,
         true,
         Banner::fromFeed},
        {"a refused item before a sound one",
         {200, feed(item(1, "PICTURE", "com.maker" + nul + "zoo") + "," + item(1, "PICTURE"))},
         okPicture,
         true,
         true,
         Banner::fromFeed,
         refused},
        {"picture 404", {200, good}, {404, picture()}, true, false, Banner::builtIn},
        {"a picture address of half a megabyte",
         {200, feed(item(1, "PICTURE/" + std::string(512 * 1024, 'a')))},
         okPicture,
         true,
         false,
         Banner::builtIn},
        {"picture empty", {200, good}, {200, ""}, true, false, Banner::builtIn},
        {"picture undecodable",
         {200, good},
         {200, "GIF89a not what it claims"},
         true,
         false,
         Banner::builtIn},
        {"picture cut short",
         {200, good},
         {200, picture(), 0, Reply::Cut::shortOfLength, picture().size() / 2},
         true,
         false,
         Banner::builtIn},
        {"picture past its limit",
         {200, good},
         {200, picture() + std::string(PublicADS::kPictureBodyLimit, 'x')},
         true,
         false,
         Banner::builtIn},
    };
    // Each case gets a new server and a new run, so the previous files and the false setting are
    // laid down again and nothing carries over from the case before.
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::HttpTestServer server;
        // Worked on as a copy because the picture's address is known only once this case's server
        // exists. The copy's body is also what the list file must hold, byte for byte.
        Reply feedReply = c.feed;
        feedReply.body = withPictureUrl(feedReply.body, server.url(kPicturePath));
        server.route(kFeedPath, feedReply);
        server.route(kPicturePath, c.picture);
        FeedRun run(server.url(kFeedPath));
        run.fetch();

        EXPECT_EQ(readFile(writable("recommendlist")),
                  c.listWritten ? feedReply.body : FeedRun::kPreviousList);
        EXPECT_EQ(readFile(writable("RecommendImg.jpg")),
                  c.pictureWritten ? picture() : FeedRun::kPreviousPicture);
        EXPECT_EQ(run.storedShow(), c.listWritten);
        EXPECT_EQ(run.stage.ads()->isPictureReady(), c.pictureWritten);
        // Some cases carry bodies or addresses of hundreds of kilobytes, so a message that quoted
        // one unshortened would break this bound.
        for (const std::string& line : run.stage.logLines()) {
            EXPECT_LT(line.size(), 1024u) << "a log line holds a whole body";
        }
        if (c.logged) {
            EXPECT_TRUE(run.stage.logged(c.logged));
        }
        // The host is never asked about a refused item, nor told of one.
        for (const std::string& package : run.stage.asked) EXPECT_EQ(package, "com.maker.zoo");

        // The game plays on, and the banner is what the answers allow.
        EXPECT_EQ(run.stage.ads()->setADsShow(run.stage.layer), c.banner != Banner::none);
        run.stage.frames(30);
        VTCommendSprite* banner = run.stage.banner();
        // Fatal on purpose: past this point a null banner can only mean that none was expected, so
        // the checks below can be skipped without hiding a failure.
        ASSERT_EQ(banner != nullptr, c.banner != Banner::none);
        if (banner) {
            bool fromFeed = c.banner == Banner::fromFeed;
            EXPECT_EQ(banner->appName(), fromFeed ? "Zoo Words" : "appname");
            EXPECT_EQ(banner->picture()->sourceName(),
                      fromFeed ? writable("RecommendImg.jpg") : "plugs/ads/images/banner.jpg");
            // The position is the same for both kinds of banner.
            EXPECT_EQ(banner->position(), engine::Point(640, 384));
        }
        EXPECT_TRUE(run.stage.missing().empty());
    }
}

TEST(FeedClient, TheRequestIsTheFormTextByteForByteAndThePictureAGetOfItsAddress) {
    testsupport::HttpTestServer server;
    server.route(kFeedPath, {200, feed(item(1, server.url(kPicturePath)))});
    server.route(kPicturePath, {200, picture()});
    FeedRun run(server.url(kFeedPath));
    run.fetch();

    auto received = server.received();
    // Fatal, because the lines below index both requests. The feed must come first, as the
    // picture's address is known only from its answer.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, kFeedPath);
    EXPECT_EQ(received[0].body, kRequestText) << "no terminating zero, no spaces";
    EXPECT_EQ(received[1].method, "GET");
    EXPECT_EQ(received[1].path, kPicturePath);
    EXPECT_TRUE(run.stage.logged("getRequestData = " + kRequestText));
    EXPECT_TRUE(run.stage.logged("recommendlist completed"));
    EXPECT_TRUE(run.stage.logged("RecommendImg.jpg completed"));
    EXPECT_TRUE(run.stage.logged("################setShowAds  isshow:1"));
    EXPECT_EQ(run.stage.asked, std::vector<std::string>{"com.maker.zoo"});
}

TEST(FeedClient, ARefusedConnectionOrAnUnwritableFolderLeavesTheGameToPlayOn) {
    {
        // Nothing answers at this address, so the run sees a failed connection and not an HTTP
        // status; the old list and the old setting must outlive it.
        testsupport::RefusingPort refusing;
        FeedRun run(refusing.url(kFeedPath));
        run.fetch();
        EXPECT_TRUE(run.stage.logged("response failed"));
        EXPECT_EQ(readFile(writable("recommendlist")), FeedRun::kPreviousList);
        EXPECT_FALSE(run.storedShow());
    }
    {
        testsupport::HttpTestServer server;
        server.route(kFeedPath, {200, feed(item(1, server.url(kPicturePath)))});
        server.route(kPicturePath, {200, picture()});
        // A bare stage and not a FeedRun: there is no previous list or picture to compare with
        // here, only a folder that takes no files.
        AdsStage stage(server.url(kFeedPath));
        // A folder nothing can be written to, not even by root.
        engine::FileUtils::shared().setWritablePath("/proc/self/");
        // The folder is switched before the launch, so the list and the picture both meet the
        // failed write.
        stage.launch();
        stage.frames(3);
        EXPECT_TRUE(stage.logged("PublicADS: cannot write /proc/self/recommendlist"));
        EXPECT_FALSE(stage.ads()->isPictureReady());
        EXPECT_TRUE(stage.ads()->setADsShow(stage.layer)) << "the built-in banner still shows";
        EXPECT_TRUE(stage.logged("show local file"));
        stage.frames(30);
        EXPECT_TRUE(stage.missing().empty());
    }
}

// Whether the recommendation is worth showing: its app is not installed and its package name says
// which app it is.
TEST(FeedClient, TheStoredSettingSaysWhetherTheAppIsMissingFromTheDevice) {
    struct Case {
        const char* subtitle;
        bool installed;
        bool show;
    };
    // A package name of one character or none counts as saying nothing: "z" is not installed, yet
    // the banner stays off, just as it does for an app that is installed.
    const Case cases[] = {
        {"com.maker.zoo", false, true},
        {"com.maker.zoo", true, false},
        {"z", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subtitle) + (c.installed ? " installed" : ""));
        testsupport::HttpTestServer server;
        server.route(kFeedPath, {200, feed(item(1, server.url(kPicturePath), c.subtitle))});
        server.route(kPicturePath, {200, picture()});
        FeedRun run(server.url(kFeedPath));
        // Set before fetch(), because the host is asked while the feed's answer is handled.
        run.stage.installed = c.installed;
        // Stores the opposite of what is expected, over the false that FeedRun wrote, so the check
        // passes only if this run stored its own decision. A case that expects false starts from
        // true.
        engine::UserDefaults::shared().setBool("adsisshow", !c.show);
        engine::UserDefaults::shared().flush();
        run.fetch();
        EXPECT_EQ(run.stage.asked, std::vector<std::string>{c.subtitle})
            << "the host is asked even for a short name";
        EXPECT_EQ(run.storedShow(), c.show);
        EXPECT_EQ(run.stage.ads()->setADsShow(run.stage.layer), c.show);
    }
}

TEST(FeedClient, TwoItemsOfTheOrderFetchBothPicturesAndTheLaterWins) {
    testsupport::HttpTestServer server;
    // Its bytes differ from those of picture(), so the file's content tells which of the two was
    // kept.
    const std::string second = readFile(MERRIVALE_SOURCE_DIR "/tests/fixtures/images/solid-grey.jpg");
    server.route(kFeedPath, {200, feed(item(1, server.url("/first.jpg")) + "," +
                                       item(1, server.url("/second.jpg"), "com.maker.farm", "Farm Words"))});
    server.route("/first.jpg", {200, picture()});
    server.route("/second.jpg", {200, second});
    FeedRun run(server.url(kFeedPath));
    run.fetch();
    // One more frame than a single picture is given, for the second answer to land.
    run.stage.frames(1);
    // One POST for the list and a GET for each of the two pictures.
    EXPECT_EQ(server.received().size(), 3u);
    EXPECT_EQ(readFile(writable("RecommendImg.jpg")), second);
    EXPECT_EQ(run.stage.ads()->getLocalAds()->getTitle(), "Farm Words") << "the last matching item";
}

// Counts, by name, the files renamed into a folder since it was made: each atomic write of a file
// ends with one such rename. The writes of the partial files are watched too, only so that the
// kernel does not fold two renames to one name that follow each other into one event.
class RenamesInto {
public:
    // Non-blocking, so that counts() stops when no events are left and does not wait for the next
    // one.
    explicit RenamesInto(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Counting starts here: renames made before the object exists are not seen.
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    }
    ~RenamesInto() { close(fd_); }
    // A copy would close the same descriptor a second time.
    RenamesInto(const RenamesInto&) = delete;
    RenamesInto& operator=(const RenamesInto&) = delete;

    // Takes in the events waiting since the last call and adds them to the running totals, so a
    // later call returns the counts since construction, not since the call before.
    std::map<std::string, int> counts() {
        // Events are read in place through a cast pointer, so the buffer needs the alignment of
        // the event type. One read can return many events, each of its own length.
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                // Events for closed partial files pass through here uncounted. A length of 0 means
                // that no name follows the event.
                if ((event->mask & IN_MOVED_TO) && event->len > 0) ++counts_[event->name];
                // The length covers the name with its padding, so this step lands exactly on the
                // next event.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return counts_;
    }

private:
    int fd_;
    std::map<std::string, int> counts_;
};

// 6,000 items of the display order (955 KB, under the answer's limit): the first 16 are handled
// as one by one, in feed order (picture request, host asked about the recommendation, which is the
// last item); one line says the rest are skipped; the list, the setting and each picture are written
// once for what they end as.
TEST(FeedClient, AnAnswerOf6000MatchingItemsHandlesTheFirst16AndWritesEachFileOnce) {
    constexpr int kItems = 6000;
    testsupport::HttpTestServer server;
    // One source for the addresses in the feed, the routes and the expected paths, so the three
    // cannot drift apart.
    auto picturePath = [](int i) { return "/pictures/" + std::to_string(i) + ".jpg"; };
    std::string items;
    for (int i = 0; i < kItems; ++i)
        items += (i ? "," : "") + item(1, server.url(picturePath(i)), "com.maker.app" + std::to_string(i));
    const std::string body = feed(items);
    // If the body grew past the limit, it would be refused for its size and the test would no
    // longer reach the limit on items.
    ASSERT_LT(body.size(), PublicADS::kFeedBodyLimit);
    server.route(kFeedPath, {200, body});
    const std::string lastPicture = readFile(MERRIVALE_SOURCE_DIR "/tests/fixtures/images/solid-grey.jpg");
    // Only the first 16 pictures have a route. The sixteenth differs from the rest, which lets the
    // final file show that the last one handled was kept.
    for (int i = 0; i < 16; ++i) server.route(picturePath(i), {200, i == 15 ? lastPicture : picture()});
    FeedRun run(server.url(kFeedPath));
    // Made after the run and before the launch: the run's constructor flushes the settings, and
    // that write would otherwise be counted for UserDefault.xml.
    RenamesInto renames(engine::FileUtils::shared().writablePath());
    run.stage.launch();
    // More frames than the 3 that fetch() gives, as sixteen pictures have to land.
    run.stage.frames(40);

    auto received = server.received();
    // One request for the list and 16 for pictures; the other 5,984 items cause none.
    ASSERT_EQ(received.size(), 17u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(received[i + 1].path, picturePath(i));
    // The host is asked 16 times, each time about item 5999. That item describes the
    // recommendation although it lies beyond the 16 whose pictures are fetched.
    EXPECT_EQ(run.stage.asked, std::vector<std::string>(16, "com.maker.app5999"));
    int skipLines = 0, decisions = 0;
    for (const std::string& line : run.stage.logLines()) {
        skipLines += line.find("skipped") != std::string::npos;
        decisions += line == "################setShowAds  isshow:1";
    }
    EXPECT_EQ(skipLines, 1);
    EXPECT_TRUE(run.stage.logged("5984 further items of display order 1 skipped: at most 16 are handled"));
    EXPECT_EQ(decisions, 16);

    EXPECT_EQ(readFile(writable("recommendlist")), body);
    EXPECT_EQ(readFile(writable("RecommendImg.jpg")), lastPicture) << "the later picture wins";
    EXPECT_TRUE(run.stage.ads()->isPictureReady());
    EXPECT_TRUE(run.storedShow());
    // Sixteen decisions are logged, but the settings file is replaced once. The picture file is
    // replaced once for each picture that arrives. The maps must be equal, so a rename to some
    // other name in the folder fails the test too.
    const std::map<std::string, int> expected{
        {"recommendlist", 1}, {"UserDefault.xml", 1}, {"RecommendImg.jpg", 16}};
    EXPECT_EQ(renames.counts(), expected);
    EXPECT_EQ(run.stage.ads()->getLocalAds()->getSubTitle(), "com.maker.app5999");
}

// The picture is decoded once, on the pool, when it arrives: the banner shows that decode, and does
// not read the file again.
TEST(FeedClient, TheBannerShowsThePictureDecodedWhenItArrived) {
    testsupport::HttpTestServer server;
    server.route(kFeedPath, {200, feed(item(1, server.url(kPicturePath)))});
    server.route(kPicturePath, {200, picture()});
    FeedRun run(server.url(kFeedPath));
    run.fetch();
    ASSERT_TRUE(run.stage.ads()->isPictureReady());
    // Spoils the file after the picture was accepted, so a banner that read it again could not
    // show a picture of 17 by 9.
    writeFile(writable("RecommendImg.jpg"), "no longer a picture");
    ASSERT_TRUE(run.stage.ads()->setADsShow(run.stage.layer));
    run.stage.frames(2);
    VTCommendSprite* banner = run.stage.banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(run.stage.logged("show net file"));
    const engine::Texture* shown = banner->picture()->texture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pixelWidth(), 17);
    EXPECT_EQ(shown->pixelHeight(), 9);
    // Four bytes a pixel: 17 × 9 × 4 = 612.
    EXPECT_EQ(shown->pixels().size(), 17u * 9 * 4);
    EXPECT_FALSE(run.stage.logged("cannot decode"));
}

// A renderer whose uploads are done only after a number of frames.
class SlowUploads : public engine::FrameRenderer {
public:
    explicit SlowUploads(int frames) : framesLeft_(frames) {}
    void drawScene(const engine::Scene*) override {}
    int drawCalls() const override { return 0; }
    // Counts down on each call and reports the uploads done once the count falls below zero.
    // Started at 6, the first six calls return false and the seventh returns true.
    bool uploadTextures(double) override { return --framesLeft_ < 0; }

private:
    int framesLeft_;
};

// Played in real time, the banner waits until its picture has its GPU copy, so that no frame uploads
// a large picture whole to draw it.
TEST(FeedClient, TheBannerAppearsOnceItsPictureIsUploaded) {
    testsupport::HttpTestServer server;
    server.route(kFeedPath, {200, feed(item(1, server.url(kPicturePath)))});
    server.route(kPicturePath, {200, picture()});
    FeedRun run(server.url(kFeedPath));
    run.fetch();
    ASSERT_TRUE(run.stage.ads()->isPictureReady());
    // The director is given a plain pointer to this local, so it must be taken back before the
    // test returns.
    SlowUploads renderer(6);
    engine::Director& director = engine::Director::shared();
    director.setRenderer(&renderer);
    director.setUploadBudget(engine::kRealTimeUploadBudget);
    run.stage.frames(1);
    EXPECT_TRUE(run.stage.ads()->setADsShow(run.stage.layer));
    // With the frame before, that makes five, one short of the six that SlowUploads holds back, so
    // the banner cannot be there yet. The three after it go past the seventh, where the uploads
    // are done.
    run.stage.frames(4);
    EXPECT_EQ(run.stage.banner(), nullptr) << "its picture is still uploading";
    run.stage.frames(3);
    EXPECT_NE(run.stage.banner(), nullptr);
    // Reached even when a check above fails, because only EXPECT checks, which do not return,
    // follow setRenderer(&renderer).
    director.setRenderer(nullptr);
    director.setUploadBudget(0);
}

// Takes the picture's answer in the client's place.
class PictureTaker : public engine::Ref {
public:
    // Keeps the request's tag as a string of its own and not the response pointer, so the list can
    // be read after the call is over.
    void take(engine::Node*, engine::HttpResponse* response) { tags.push_back(response->request()->tag()); }
    std::vector<std::string> tags;
};

TEST(FeedClient, AReplacedPictureCallbackGetsThePicturesAnswer) {
    testsupport::HttpTestServer server;
    server.route(kFeedPath, {200, feed(item(1, server.url(kPicturePath)))});
    server.route(kPicturePath, {200, picture()});
    FeedRun run(server.url(kFeedPath));
    auto taker = engine::RefPtr<PictureTaker>::adopt(new PictureTaker);
    // Set before fetch(), which sends the picture's request and delivers its answer.
    run.stage.ads()->setdownLoadImgCallback(taker.get(), &PictureTaker::take);
    run.fetch();
    // Exactly one tag: the feed's own answer does not come to this callback, only the picture's.
    EXPECT_EQ(taker->tags, std::vector<std::string>{"RecommendImg.jpg"});
    EXPECT_FALSE(run.stage.ads()->isPictureReady()) << "the client's own callback was not called";
    // Storing the picture is the work of the callback that was replaced, so the old bytes stay
    // although the download itself succeeded.
    EXPECT_EQ(readFile(writable("RecommendImg.jpg")), FeedRun::kPreviousPicture);
}

}  // namespace
