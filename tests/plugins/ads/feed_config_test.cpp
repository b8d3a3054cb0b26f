/*
 * Checks how the ads client stores its feed address and request text, and that a started fetch no
 * longer depends on either. A text fits only if it is shorter than kBufferSize, and a refused one,
 * null address included, leaves the previous text in place. The second test starts the thread
 * against a loopback server, then changes both texts and drops the client, so the request that
 * arrives shows which copies the thread used.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ads_stage.h"
#include "support/http_test_server.h"

namespace {

TEST(FeedConfig, AddressesAndRequestTextsOfABufferOrMoreAreRefusedAndTheOldOnesKept) {
    AdsStage stage;
    PublicADS* ads = stage.ads();
    const std::string longest(PublicADS::kBufferSize - 1, 'a');
    const std::string tooLong(PublicADS::kBufferSize, 'a');

    EXPECT_TRUE(ads->setAdsUrl(("https://x/" + longest.substr(10)).c_str()));
    EXPECT_EQ(std::strlen(ads->getAdsURL()), PublicADS::kBufferSize - 1);
    EXPECT_TRUE(ads->setAdsUrl("https://feed.example/api/app/resourcelist_ng.json?"));
    EXPECT_FALSE(ads->setAdsUrl(tooLong.c_str()));
    EXPECT_FALSE(ads->setAdsUrl(nullptr));
    EXPECT_STREQ(ads->getAdsURL(), "https://feed.example/api/app/resourcelist_ng.json?");

    EXPECT_TRUE(ads->setRequestData(341, "plinkor", 1, 5, -1));
    EXPECT_STREQ(ads->getRequestData(),
                 "appId=341&fetchGroup=1&categoryName=plinkor&resourceType=5&pageFetchId=-1");
    EXPECT_FALSE(ads->setRequestData(341, tooLong.c_str(), 1, 5, -1));
    EXPECT_FALSE(ads->setRequestData(tooLong.c_str()));
    EXPECT_STREQ(ads->getRequestData(),
                 "appId=341&fetchGroup=1&categoryName=plinkor&resourceType=5&pageFetchId=-1");

    // The caller's buffer may go at once: the text is copied.
    char* buffer = strdup("appId=1");
    EXPECT_TRUE(ads->setRequestData(buffer));
    std::memset(buffer, 'x', std::strlen(buffer));
    std::free(buffer);
    EXPECT_STREQ(ads->getRequestData(), "appId=1");
    EXPECT_TRUE(stage.logged("request text refused"));
}

TEST(FeedConfig, TheFetchThreadWorksFromItsOwnCopies) {
    testsupport::HttpTestServer server;
    AdsStage stage;
    PublicADS* ads = stage.ads();
    ads->setAdsUrl(server.url("/first").c_str());
    ads->setRequestData(341, "plinkor", 1, 5, -1);
    EXPECT_EQ(ads->getAds_thread_start(), 0);
    EXPECT_TRUE(stage.logged("jni/../../Classes/plugins/ads/PublicADS(118)-getAds_thread_start:\n"));
    // Changed, and the client itself dropped, while the thread may not have run yet.
    ads->setAdsUrl(server.url("/second").c_str());
    ads->setRequestData("changed");
    PublicADS::purgeSharedPublicADS();
    stage.frames(2);

    auto received = server.received();
    // One request, not two: setting the second address starts no fetch by itself.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/first");
    EXPECT_EQ(received[0].body, "appId=341&fetchGroup=1&categoryName=plinkor&resourceType=5&pageFetchId=-1");
    EXPECT_TRUE(stage.logged("recommendlist completed")) << "the answer still reached the client it was for";
}

}  // namespace
