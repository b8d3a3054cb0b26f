#pragma once

#include <pthread.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/assets/texture.h"
#include "engine/base/ref.h"
#include "engine/net/http_client.h"
#include "engine/scene/node.h"
#include "plugins/ads/ADS.h"
#include "plugins/ads/FeedJson.h"

class VTCommendSprite;

// The recommendation feed client: at launch it asks the resource server for its list, keeps the item
// with its display order, downloads that item's picture into the writable directory and stores
// whether the recommendation may be shown ("adsisshow"); later it puts the banner on a layer, at most
// once a run. Everything but the fetch thread runs on the drawing thread.
class PublicADS : public engine::Ref {
public:
    // The address and the request text are each kept under this many bytes.
    static constexpr std::size_t kBufferSize = 256;
    // Answers past these sizes fail as transfers.
    static constexpr std::size_t kFeedBodyLimit = 1 << 20;
    static constexpr std::size_t kPictureBodyLimit = 8 << 20;
    // The most matching items of one feed answer that are handled; each sends a picture request.
    static constexpr std::size_t kMostHandledItems = 16;
    static constexpr int kBannerTag = 252;
    static constexpr int kBannerZOrder = 1000;

    // The one client of the run, made on first use.
    static PublicADS* sharedPublicADS();
    // Drops the client (tests start each run afresh); a transfer still under way keeps it alive
    // until answered.
    static void purgeSharedPublicADS();

    ~PublicADS() override;

    virtual bool init();
    virtual const char* getAdsURL() const { return adsUrl_.c_str(); }
    virtual const char* getRequestData() const { return requestData_.c_str(); }
    // Copies the text; one of kBufferSize bytes or more is refused (logged, the old text stays).
    virtual bool setRequestData(const char* text);
    virtual int getDisplayOrder() const { return displayOrder_; }
    virtual void setDisplayOrder(int order) { displayOrder_ = order; }

    // Copies the feed address; one of kBufferSize bytes or more is refused (logged, the old address
    // stays).
    bool setAdsUrl(const char* url);
    // Formats the request text "appId=..&fetchGroup=..&categoryName=..&resourceType=..&pageFetchId=..".
    bool setRequestData(int appId, const char* categoryName, int fetchGroup, int resourceType,
                        int pageFetchId);
    // Who receives the picture's answer (by default this client's downLoadImgBack). The picture's
    // request holds the target until it is answered.
    template <class T>
    void setdownLoadImgCallback(T* target, void (T::*callback)(engine::Node*, engine::HttpResponse*)) {
        // The client itself is not held here, which would keep it alive for ever.
        pictureTarget_ = static_cast<engine::Ref*>(target) == this ? nullptr : target;
        pictureCallback_ = [callback](engine::Ref* held, engine::HttpResponse* response) {
            (static_cast<T*>(held)->*callback)(nullptr, response);
        };
    }
    // The connect and total time-outs of both transfers.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);

    // Starts the fetch in the background.
    void getAds();
    // Starts the detached fetch thread; 0 or the thread library's error code.
    int getAds_thread_start();
    // The fetch thread: one request to the feed, handed to the HTTP client.
    static void* getAds_thread_run(void* job);

    // The picture's answer, on the drawing thread: the picture decodes on the worker pool, which
    // also writes it to the writable directory; it is ready once both are done.
    void downLoadImgBack(engine::Node* sender, engine::HttpResponse* response);

    // Writable directory + "RecommendImg.jpg".
    std::string getAdsImgPath() const;
    // True when the path is not empty and the file can be opened for reading.
    static bool isFileExist(const std::string& path);

    // Whether a banner may be shown now: "adsisshow", and only the first time in a run.
    bool isShowAds();
    // Whether the recommendation of that package may be shown: its app is not installed (the host
    // is asked, even for a short name) and the name says which app it is. Logs the decision.
    bool decideShowAds(const std::string& package);
    // Stores the decision under "adsisshow" and flushes the settings (without waiting for the disk).
    void storeShowAds(bool show);
    // The last item with the display order in a feed text, or in the cached "recommendlist"; empty
    // texts when there is none.
    ADS* getCurrentAds(const std::string& text);
    ADS* getLocalAds();

    // Puts the banner on the parent when allowed (online, allowed to show, the first time in the
    // run): the downloaded picture when it is ready, the built-in one otherwise. Answers whether it did.
    bool setADsShow(engine::Node* parent);

    bool isPictureReady() const { return pictureReady_; }

private:
    struct ReceivedFeed;
    PublicADS() = default;
    // The feed's answer on the network thread: parsed once, and the list written when it names an
    // item to handle.
    static void receiveFeed(const engine::HttpResponse& response, int displayOrder, const std::string& folder,
                            ReceivedFeed& feed);
    // The feed's answer on the drawing thread, with what the network thread made of it.
    void getRecommendFinish(engine::HttpResponse* response, const ReceivedFeed& feed);
    void sendPictureRequest(const std::string& url);
    void decodeNextPicture();
    void pictureDecoded(engine::Texture* picture);
    void addBanner(engine::Node* parent, VTCommendSprite* banner, const char* logLine);

    std::string adsUrl_;
    std::string requestData_;
    int displayOrder_ = 1;
    engine::RefPtr<engine::Ref> pictureTarget_;  // empty: this client
    std::function<void(engine::Ref*, engine::HttpResponse*)> pictureCallback_;
    std::chrono::milliseconds connectTimeout_{10000};
    std::chrono::milliseconds totalTimeout_{20000};
    pthread_t fetchThread_{};
    int showCounter_ = 0;
    bool pictureReady_ = false;
    // Picture answers waiting for their decode, the oldest decoding: one at a time, so that the
    // later picture's file and texture win.
    std::deque<engine::RefPtr<engine::HttpResponse>> picturesToDecode_;
    // The decoded picture of the ready item, kept for the banner (which shows once a run).
    engine::RefPtr<engine::Texture> bannerPicture_;
    // The recommendation of the list this run wrote, as it was parsed on the network thread.
    std::optional<FeedJson::Item> listedAds_;
};
