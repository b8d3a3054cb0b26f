#include <gtest/gtest.h>

#include "ads_stage.h"
#include "engine/assets/user_defaults.h"

namespace {

TEST(BannerShow, OfflineShowsNothingAndKeepsTheRunsOneShowForLater) {
    AdsStage stage;
    stage.online = false;
    EXPECT_FALSE(stage.ads()->setADsShow(stage.layer));
    EXPECT_EQ(stage.banner(), nullptr);

    stage.online = true;
    EXPECT_TRUE(stage.ads()->setADsShow(stage.layer)) << "the offline visit used up nothing";
    VTCommendSprite* banner = stage.banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->zOrder(), PublicADS::kBannerZOrder);
    EXPECT_TRUE(stage.logged("show local file"));
    EXPECT_EQ(banner->picture()->sourceName(), "plugs/ads/images/banner.jpg");
    EXPECT_EQ(banner->appName(), "appname");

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
    EXPECT_FALSE(stage.ads()->setADsShow(stage.layer));
    engine::UserDefaults::shared().setBool("adsisshow", true);
    EXPECT_TRUE(stage.ads()->setADsShow(stage.layer)) << "a refused show leaves the counter alone";
}

}  // namespace
