/*
 * Drives the ads banner on a staged scene and checks when it shows, which touches it keeps, what
 * download text it sends and how it sizes its picture. Each test builds an AdsStage, whose host
 * answers and recorded lists the checks read. In the full path setADsShow puts the banner on the
 * layer, a tap on its picture removes it and opens the gate, and the right answer sends JSON that
 * lands in stage.downloads. Touch tests let the banner slide in first, because they tap fixed
 * screen points.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>

#include "ads_stage.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/assets/user_defaults.h"
#include "voice/voice_test_support.h"

namespace {

// The run's single show is spent by a banner that really appears, not by an attempt.
TEST(BannerShow, OfflineShowsNothingAndKeepsTheRunsOneShowForLater) {
    AdsStage stage;
    stage.online = false;
    EXPECT_FALSE(stage.ads()->setADsShow(stage.layer));
    EXPECT_EQ(stage.banner(), nullptr);

    // The registered host method reads this field at each call, so flipping it takes effect
    // without registering again.
    stage.online = true;
    EXPECT_TRUE(stage.ads()->setADsShow(stage.layer)) << "the offline visit used up nothing";
    VTCommendSprite* banner = stage.banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->zOrder(), PublicADS::kBannerZOrder);
    EXPECT_TRUE(stage.logged("show local file"));
    EXPECT_EQ(banner->picture()->sourceName(), "plugs/ads/images/banner.jpg");
    EXPECT_EQ(banner->appName(), "appname");

    // With the first banner off the layer, the second refusal can only come from the spent show,
    // not from a banner still in place.
    banner->removeFromParent();
    EXPECT_FALSE(stage.ads()->setADsShow(stage.layer)) << "one show per run";
    EXPECT_EQ(stage.banner(), nullptr);
    EXPECT_TRUE(stage.missing().empty());
}

TEST(BannerShow, AStoredNoShowsNothingAndANullLayerIsRefused) {
    AdsStage stage;
    EXPECT_FALSE(stage.ads()->setADsShow(nullptr));
    engine::UserDefaults::shared().setBool("adsisshow", false);
    EXPECT_FALSE(stage.ads()->setADsShow(stage.layer));
    // Refused twice on purpose: if a refusal used up the show, the last call, with the setting
    // back to true, would return false.
    EXPECT_FALSE(stage.ads()->setADsShow(stage.layer));
    engine::UserDefaults::shared().setBool("adsisshow", true);
    EXPECT_TRUE(stage.ads()->setADsShow(stage.layer)) << "a refused show leaves the counter alone";
}

}  // namespace

namespace {

constexpr engine::Point kClose{1100, 704};      // the close button's centre on the screen
constexpr engine::Point kPicture{640, 384};     // the picture's centre
// A picture filling its 880-point place around x = 640 spans 200 to 1080, so x = 150 is left of it
// yet still on the panel.
constexpr engine::Point kPanelOnly{150, 384};   // the panel, outside both
constexpr engine::Point kBesidePanel{60, 384};  // the screen left of the panel

Json::Value parsed(const std::string& text) {
    Json::Value value;
    std::string errors;
    std::istringstream in(text);
    // A parse failure is recorded but does not stop the test, because gtest's ASSERT macros need a
    // function returning void; the caller then goes on with whatever value was read.
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &value, &errors))
        << text << ": " << errors;
    return value;
}

// Touches that begin on the panel stay on the banner; the rest reach the layer below.
TEST(BannerTouches, TheCloseButtonClosesWithoutADownloadAndOnlyTouchesBesideThePanelReachBelow) {
    AdsStage stage;
    VTCommendSprite* banner = stage.showBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position(), engine::Point(640, 384));
    // This tap sets the count to 1, so a count that stays at 1 below means the banner kept the
    // touch.
    stage.tap(kBesidePanel);
    EXPECT_EQ(stage.layer->touches, 1);
    stage.tap(kClose);
    EXPECT_EQ(stage.layer->touches, 1) << "the panel swallows its touches";
    // Six frames are enough for the swelling to begin while the banner is still on the layer, so
    // its pointer can be used and the next tap meets it as it leaves.
    stage.frames(6);
    EXPECT_GT(banner->closeButton()->scale(), 1.0f) << "the close button swells";
    stage.tap(kPicture);  // while it leaves: nothing more, and still swallowed
    EXPECT_EQ(stage.layer->touches, 1);
    stage.wait(0.5);
    // From here the banner is looked up by tag again, as the layer no longer holds the one the
    // local pointer named.
    EXPECT_EQ(stage.banner(), nullptr);
    EXPECT_EQ(stage.gate(), nullptr);
    EXPECT_TRUE(stage.downloads.empty());
    stage.tap(kPicture);
    EXPECT_EQ(stage.layer->touches, 2) << "gone: the middle of the screen is the page's again";
}

// The picture sends the banner away and opens one grown-up gate, however often it is tapped; the
// right answer there sends the one download.
TEST(BannerTouches, ThePictureOpensOneGateAfterTheBannerHasGoneAndItsAnswerSendsOneDownload) {
    AdsStage stage;
    VTCommendSprite* banner = stage.showBanner();
    ASSERT_NE(banner, nullptr);
    stage.tap(kPanelOnly);
    stage.wait(0.5);
    EXPECT_EQ(stage.banner(), banner) << "a touch on the bare panel does nothing";
    EXPECT_EQ(stage.layer->touches, 0);

    // The first tap decides the outcome: neither the second tap nor the close button may add a
    // gate or cancel the one to come.
    stage.tap(kPicture);
    stage.tap(kPicture);
    stage.tap(kClose);
    EXPECT_EQ(stage.gate(), nullptr) << "not before the banner has gone";
    stage.wait(0.3);
    EXPECT_EQ(stage.banner(), nullptr);
    EXPECT_FALSE(engine::Director::shared().touchDispatcher().isRegistered(banner));
    VTGrownUpGate* gate = stage.gate();
    ASSERT_NE(gate, nullptr);
    int opened = 0;
    // rfind with position 0 matches only at the start of the line, and each match adds 1, so two
    // gates opened in turn would count as 2 even if just one were still up.
    for (const std::string& line : stage.logLines()) opened += line.rfind("VTGrownUpGate: open", 0) == 0;
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(stage.downloads.empty()) << "nothing before the gate is passed";

    // Factors 6 and 7 would give "42", tapped as key 4 and then key 2. enter() checks before each
    // digit that the gate is still there, so one that closed early fails the test.
    stage.enter(std::to_string(gate->first() * gate->second()));
    // Fatal on purpose, as the next line reads the first element.
    ASSERT_EQ(stage.downloads.size(), 1u);
    Json::Value message = parsed(stage.downloads[0]);
    // JsonCpp returns member names sorted, so the order in which the message was written does not
    // matter. The names are compared before the lookups because operator[] on a non-const value
    // adds a missing key.
    EXPECT_EQ(message.getMemberNames(), (std::vector<std::string>{"appname", "apppackage", "downurl"}));
    EXPECT_EQ(message["appname"], "appname");
    EXPECT_EQ(message["downurl"].asString().rfind("market:", 0), 0u);
    EXPECT_EQ(stage.gate(), nullptr);
    EXPECT_TRUE(stage.logged("VTGrownUpGate: closed, passed"));
    EXPECT_EQ(stage.layer->touches, 0) << "no touch reached the page";
}

TEST(BannerTouches, LeavingWithTheLayerUnregistersTheBanner) {
    AdsStage stage;
    VTCommendSprite* banner = stage.showBanner();
    ASSERT_NE(banner, nullptr);
    // The extra reference keeps the banner alive after the layer drops it, so the registration
    // must end through leaving the scene and not through destruction.
    engine::RefPtr<VTCommendSprite> held(banner);
    EXPECT_TRUE(engine::Director::shared().touchDispatcher().isRegistered(banner));
    stage.layer->removeAllChildren();
    EXPECT_FALSE(engine::Director::shared().touchDispatcher().isRegistered(banner));
    stage.tap(kPicture);
    stage.wait(0.5);
    EXPECT_TRUE(stage.downloads.empty());
}

// The host receives a JSON object with exactly the three texts, whatever they hold, and only for an
// address that nobody on the way can have changed.
TEST(BannerDownload, TheMessageIsValidJsonAndOnlyTrustedAddressesAreSent) {
    AdsStage stage;
    struct Case {
        const char* name;
        std::string appName, url, package;
        bool sent;
    };
    // The text mixes characters JSON must escape (quote, backslash, newline, tab, control 1) with
    // multi-byte UTF-8, and has to come back unchanged after parsing.
    const std::string tricky = "Say \"hi\" \\ to\nthe\tlion\x01 – 狮子";
    const Case cases[] = {
        {"https", "Zoo Words", "https://store.example/zoo", "com.maker.zoo", true},
        {"https in capitals", "Zoo", "HTTPS://store.example/zoo", "com.maker.zoo", true},
        {"the store", "Zoo", "market://details?id=com.maker.zoo", "com.maker.zoo", true},
        {"quotes, backslashes and controls", tricky, "https://store.example/a\"b\\c", tricky, true},
        {"a long name in full", std::string(3000, 'n'), "https://store.example/zoo", "p", true},
        {"plain http", "Zoo", "http://store.example/zoo", "com.maker.zoo", false},
        {"another scheme", "Zoo", "intent://evil#Intent;end", "com.maker.zoo", false},
        {"https only inside", "Zoo", "javascript:https://x", "com.maker.zoo", false},
        {"no name", "", "https://store.example/zoo", "com.maker.zoo", false},
        {"no address", "Zoo", "", "com.maker.zoo", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one stage, so the list is emptied for each; the log is not, which is why
        // the refusal line is checked once after the loop.
        stage.downloads.clear();
        VTCommendSprite* banner = VTCommendSprite::creates("plugs/ads/images/banner.jpg");
        ASSERT_NE(banner, nullptr);
        banner->setAppName(c.appName.c_str());
        banner->setAppUrl(c.url.c_str());
        banner->setAppPackage(c.package.c_str());
        // Called directly on a banner that is on no layer, so neither touches nor the gate take
        // part.
        banner->sendMSGDownApp();
        ASSERT_EQ(stage.downloads.size(), c.sent ? 1u : 0u);
        if (!c.sent) continue;
        Json::Value message = parsed(stage.downloads[0]);
        // Checked before the lookups, which would add any missing key and so raise the size.
        EXPECT_EQ(message.size(), 3u);
        EXPECT_EQ(message["appname"].asString(), c.appName);
        EXPECT_EQ(message["downurl"].asString(), c.url);
        EXPECT_EQ(message["apppackage"].asString(), c.package);
    }
    EXPECT_TRUE(stage.logged("download address refused"));
}

TEST(BannerDownload, AFeedBannerWithoutACachedItemOpensNoGateAndSendsNothing) {
    AdsStage stage;
    engine::Texture* texture = engine::TextureCache::shared().addImage("plugs/ads/images/banner.jpg");
    VTCommendSprite* banner = VTCommendSprite::CreateSpriteWithTexture(texture);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(stage.logged("get ads locads"));
    // Added by hand with the order and tag the ads code uses, since stage.banner() finds it by
    // that tag.
    stage.layer->addChild(banner, PublicADS::kBannerZOrder, PublicADS::kBannerTag);
    // The slide starts on the frame after the banner is added, so one frame runs before the wait.
    stage.frames(1);
    stage.wait(0.3);
    stage.tap(kPicture);
    stage.wait(0.5);
    EXPECT_EQ(stage.banner(), nullptr);
    EXPECT_EQ(stage.gate(), nullptr) << "no gate in front of nothing";
    EXPECT_TRUE(stage.logged("VTCommendSprite: nothing to download, so no grown-up gate"));
    EXPECT_TRUE(stage.downloads.empty());
}

// However large the feed's picture, the banner shows it within the panel, shrunk to fit its place
// and never enlarged; its whole picture stays the part that opens the gate.
TEST(BannerPicture, APictureLargerThanItsPlaceIsShrunkToFitAndASmallerOneKeepsItsSize) {
    struct Case {
        int width, height;
        float scale;
    };
    // The scale is the smallest of 1, 880 / width and 560 / height. For 4000 x 4000 that is
    // min(0.22, 0.14) = 0.14, set by the height; 4096 x 500 is limited by its width alone, and 400
    // x 300 stays at 1.
    const Case cases[] = {
        {880, 560, 1},    {400, 300, 1}, {1760, 1120, 0.5f}, {4000, 4000, 0.14f}, {4096, 500, 880.0f / 4096},
        {300, 2800, 0.2f}};
    AdsStage stage;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The pixel data is left empty because only the stated width and height matter to the fit.
        engine::RefPtr<engine::Texture> picture = engine::RefPtr<engine::Texture>::adopt(
            new engine::Texture("feed.jpg", c.width, c.height, std::vector<std::uint8_t>{}));
        VTCommendSprite* banner = VTCommendSprite::CreateSpriteWithTexture(picture.get());
        ASSERT_NE(banner, nullptr);
        EXPECT_NEAR(banner->picture()->scale(), c.scale, 1e-5);
        const engine::Rect shown = banner->picture()->boundingBox();
        // The small margin allows for float rounding when the size is multiplied by a scale such
        // as 880 / 4096.
        EXPECT_LE(shown.size.width, 880.001f);
        EXPECT_LE(shown.size.height, 560.001f);
        EXPECT_EQ(shown.origin.x + shown.size.width / 2, banner->contentSize().width / 2) << "centred";
    }
}

TEST(BannerDownload, ABannerWhosePanelIsMissingIsNeverAdded) {
    AdsStage stage;
    voicetest::TempDir emptyResources;
    // Swapped after the stage is up, so the scene starts normally and only the banner's images
    // cannot be found.
    engine::FileUtils::shared().setResourceRoot(emptyResources.path());
    EXPECT_EQ(VTCommendSprite::creates("plugs/ads/images/banner.jpg"), nullptr);
    EXPECT_FALSE(stage.ads()->setADsShow(stage.layer));
    EXPECT_TRUE(stage.layer->children().empty());
    // Two more frames give anything left behind by the failed creation the chance to run and show
    // itself.
    stage.frames(2);
}

}  // namespace
