#include "plugins/ads/PublicADS.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/assets/user_defaults.h"
#include "engine/base/atomic_file.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "host/JNItools.h"
#include "plugins/ads/FeedJson.h"
#include "plugins/ads/VTCommendSprite.h"

using namespace engine;

namespace {

constexpr const char* kFeedTag = "recommendlist";
constexpr const char* kPictureTag = "RecommendImg.jpg";
constexpr const char* kShowKey = "adsisshow";
constexpr const char* kBuiltInBanner = "plugs/ads/images/banner.jpg";
constexpr const char* kSourcePath = "jni/../../Classes/plugins/ads/PublicADS";
constexpr const char* kBannerWaitKey = "PublicADS.bannerWaitsForItsPicture";
// A received body is logged only this far: the rest of a long answer says nothing more.
constexpr std::size_t kLoggedBodyBytes = 256;

// Holds the reference that new gives, which purgeSharedPublicADS releases.
PublicADS* sharedClient = nullptr;

// What the fetch thread works from: its own copies, so nothing it reads can be freed under it.
struct FetchJob {
    std::string url;
    std::string body;
    RefPtr<PublicADS> client;
    std::chrono::milliseconds connectTimeout;
    std::chrono::milliseconds totalTimeout;
    int displayOrder;
    std::string writableFolder;
};

// Writes a file of the writable directory whole or not at all (the old file stays unless the new one
// was written and synced); false after one log line. Safe on any thread: the feed's list is written
// on the network thread, the picture on a worker.
bool saveFile(const std::string& path, const void* data, std::size_t size) {
    std::string error;
    if (writeFileAtomically(path, data, size, error)) return true;
    log("PublicADS: cannot write %s: %s", path.c_str(), error.c_str());
    return false;
}

ADS* adsOf(const FeedJson::Item& item) {
    ADS* ads = make<ADS>();
    ads->setAction(item.action);
    ads->setTitle(item.title);
    ads->setSubTitle(item.subtitle);
    return ads;
}

std::string bodyText(const HttpResponse& response) {
    return std::string(response.body().begin(), response.body().end());
}

// "%s completed" and, for a failure or an empty body, why; answers whether there is a body to use.
bool reportResponse(const HttpResponse* response) {
    // Without a response there is no request to take a tag from, so nothing is logged.
    if (!response) return false;
    const std::string& tag = response->request()->tag();
    if (!tag.empty()) log("%s completed", tag.c_str());
    if (!response->succeeded()) {
        log("response failed");
        log("error buffer: %s", response->errorText().c_str());
        return false;
    }
    if (response->body().empty()) {
        log("ResponseData is null");
        return false;
    }
    return true;
}

}  // namespace

PublicADS* PublicADS::sharedPublicADS() {
    if (!sharedClient) {
        sharedClient = new PublicADS;
        sharedClient->init();
    }
    return sharedClient;
}

void PublicADS::purgeSharedPublicADS() {
    if (PublicADS* client = sharedClient) {
        // Cleared before the release, so nobody can fetch the old client through the shared
        // pointer while it is being destroyed.
        sharedClient = nullptr;
        client->release();
    }
}

PublicADS::~PublicADS() {
    // A transfer can keep a purged client alive until after a new one has been made. The
    // comparison stops the old client's destructor from clearing the pointer to the new one.
    if (sharedClient == this) sharedClient = nullptr;
}

bool PublicADS::init() {
    adsUrl_.clear();
    requestData_.clear();
    displayOrder_ = 1;
    // Passing this client leaves pictureTarget_ empty, and sendPictureRequest fills in the client
    // again for each request.
    setdownLoadImgCallback(this, &PublicADS::downLoadImgBack);
    showCounter_ = 0;
    pictureReady_ = false;
    return true;
}

bool PublicADS::setAdsUrl(const char* url) {
    if (!url || std::strlen(url) >= kBufferSize) {
        log("PublicADS: feed address refused (no address, or %zu bytes or more)", kBufferSize);
        return false;
    }
    adsUrl_ = url;
    return true;
}

bool PublicADS::setRequestData(const char* text) {
    if (!text || std::strlen(text) >= kBufferSize) {
        log("PublicADS: request text refused (no text, or %zu bytes or more)", kBufferSize);
        return false;
    }
    requestData_ = text;
    return true;
}

bool PublicADS::setRequestData(int appId, const char* categoryName, int fetchGroup, int resourceType,
                               int pageFetchId) {
    char text[kBufferSize];
    int length = std::snprintf(text, sizeof text,
                               "appId=%d&fetchGroup=%d&categoryName=%s&resourceType=%d&pageFetchId=%d", appId,
                               fetchGroup, categoryName ? categoryName : "", resourceType, pageFetchId);
    // snprintf returns the length the full text needs, not what it wrote. 255 bytes fit beside the
    // terminator; 256 or more would be cut, so they are refused and the old request text stays.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof text) {
        log("PublicADS: request text refused (%zu bytes or more)", kBufferSize);
        return false;
    }
    requestData_.assign(text, static_cast<std::size_t>(length));
    return true;
}

void PublicADS::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    connectTimeout_ = connect;
    totalTimeout_ = total;
}

// Starting the fetch --------------------------------------------------------------------------------

void PublicADS::getAds() {
    getAds_thread_start();
}

int PublicADS::getAds_thread_start() {
    auto* job = new FetchJob{adsUrl_,       requestData_,  RefPtr<PublicADS>(this),           connectTimeout_,
                             totalTimeout_, displayOrder_, FileUtils::shared().writablePath()};
    // Counted from now, so a headless frame waits for this transfer even before the thread runs.
    HttpClient::shared().announceRequest();
    pthread_attr_t attributes;
    int result = pthread_attr_init(&attributes);
    if (result == 0) {
        result = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        if (result == 0)
            result = pthread_create(&fetchThread_, &attributes, &PublicADS::getAds_thread_run, job);
        pthread_attr_destroy(&attributes);
    }
    if (result != 0) {
        HttpClient::shared().withdrawAnnouncedRequest();
        delete job;
    }
    log("%s(%d)-%s:\n", kSourcePath, 118, "getAds_thread_start");
    return result;
}

void* PublicADS::getAds_thread_run(void* data) {
    auto* job = static_cast<FetchJob*>(data);
    // Made with new and released here: this thread has no end-of-frame release pool.
    auto* request = new HttpRequest;
    request->setMethod(HttpRequest::Method::Post);
    request->setUrl(job->url);
    request->setBody(job->body.data(), job->body.size());
    request->setTag(kFeedTag);
    request->setMaxBodyBytes(kFeedBodyLimit);
    request->setTimeouts(job->connectTimeout, job->totalTimeout);
    // The answer is parsed (and the list written) on the network thread, which hands what it made
    // of it to the callback on the drawing thread. The request holds the client until then.
    auto feed = std::make_shared<ReceivedFeed>();
    request->setPreparation(
        [feed, order = job->displayOrder, folder = job->writableFolder](const HttpResponse& response) {
            receiveFeed(response, order, folder, *feed);
        });
    request->setCallback([client = std::move(job->client), feed](HttpResponse* response) {
        client->getRecommendFinish(response, *feed);
    });
    // Logged before the hand-off, so the line is held before the transfer can end: a headless
    // frame that waits for the transfer then always finds it.
    log("getRequestData = %s", job->body.c_str());
    HttpClient::shared().sendAnnounced(request);
    request->release();
    delete job;
    return nullptr;
}

// The feed's answer --------------------------------------------------------------------------------

struct PublicADS::ReceivedFeed {
    FeedJson::Answer answer;
    bool listWritten = false;
};

void PublicADS::receiveFeed(const HttpResponse& response, int displayOrder, const std::string& folder,
                            ReceivedFeed& feed) {
    if (response.body().empty()) return;
    feed.answer = FeedJson::read(bodyText(response), displayOrder, kMostHandledItems);
    // Handling the items one by one would write the same body once for each: it is written once.
    if (!feed.answer.handled.empty())
        feed.listWritten =
            saveFile(folder + response.request()->tag(), response.body().data(), response.body().size());
}

// Each matching item (up to kMostHandledItems) in feed order: picture ready cleared, its picture
// asked for, the host asked whether its app is installed. The list was written on the network
// thread; "adsisshow" is stored once, as the last item left it.
void PublicADS::getRecommendFinish(HttpResponse* response, const ReceivedFeed& feed) {
    if (!reportResponse(response)) return;
    const FeedJson::Answer& answer = feed.answer;
    const std::vector<char>& body = response->body();
    log("receiveData = %.*s", static_cast<int>(std::min(body.size(), kLoggedBodyBytes)), body.data());
    if (!answer.parsed) return;
    log("------------------------->json reader get serverArray");
    if (answer.refused > 0)
        log("PublicADS: %zu items skipped: a name, address or package holds a NUL byte or is longer than %zu "
            "bytes",
            answer.refused, FeedJson::kMaxTextBytes);
    if (answer.pastLimit > 0)
        log("PublicADS: %zu further items of display order %d skipped: at most %zu are handled",
            answer.pastLimit, displayOrder_, kMostHandledItems);
    if (answer.handled.empty()) return;
    if (feed.listWritten) listedAds_ = answer.last;
    bool show = false;
    for (const FeedJson::Item& item : answer.handled) {
        pictureReady_ = false;
        sendPictureRequest(*item.original);
        show = decideShowAds(answer.last.subtitle);
    }
    storeShowAds(show);
}

void PublicADS::sendPictureRequest(const std::string& url) {
    auto request = RefPtr<HttpRequest>::adopt(new HttpRequest);
    request->setMethod(HttpRequest::Method::Get);
    request->setUrl(url);
    request->setTag(kPictureTag);
    request->setMaxBodyBytes(kPictureBodyLimit);
    request->setTimeouts(connectTimeout_, totalTimeout_);
    // The callback captures its own reference to the target and a copy of the handler, so a later
    // setdownLoadImgCallback affects only requests made after it.
    RefPtr<Ref> target = pictureTarget_ ? pictureTarget_ : RefPtr<Ref>(this);
    request->setCallback(
        [target, callback = pictureCallback_](HttpResponse* response) { callback(target.get(), response); });
    HttpClient::shared().send(request.get());
}

void PublicADS::downLoadImgBack(Node*, HttpResponse* response) {
    if (!reportResponse(response)) return;
    picturesToDecode_.emplace_back(response);
    if (picturesToDecode_.size() == 1) decodeNextPicture();
}

// The oldest picture answer decodes on the pool, where a picture that decodes is also written to
// its file: neither the decode nor the disk holds up a frame.
void PublicADS::decodeNextPicture() {
    if (picturesToDecode_.empty()) return;
    const HttpResponse& response = *picturesToDecode_.front();
    const std::string path = FileUtils::shared().writablePath() + response.request()->tag();
    const std::vector<char>& body = response.body();
    TextureCache::shared().addImageDataAsync(
        path, std::vector<std::uint8_t>(body.begin(), body.end()),
        [path](const std::vector<std::uint8_t>& bytes) { return saveFile(path, bytes.data(), bytes.size()); },
        [client = RefPtr<PublicADS>(this)](Texture* picture) { client->pictureDecoded(picture); });
}

// Ready only once a complete picture that decodes has been written.
void PublicADS::pictureDecoded(Texture* picture) {
    picturesToDecode_.pop_front();
    if (picture) {
        pictureReady_ = true;
        bannerPicture_ = picture;
    }
    decodeNextPicture();
}

// Files and the stored setting ---------------------------------------------------------------------

std::string PublicADS::getAdsImgPath() const {
    return FileUtils::shared().writablePath() + kPictureTag;
}

bool PublicADS::isFileExist(const std::string& path) {
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    return in.is_open();
}

// Asking uses up the run's one show, so call this only when a banner is about to be added. If
// allowed, the first call raises the counter from 0 to 1 and answers true; the second raises it to
// 2, sets it back to 1 and answers false, as do later ones. While the setting is off the counter
// does not move, so the show is not used up.
bool PublicADS::isShowAds() {
    bool allowed = UserDefaults::shared().getBool(kShowKey, true);
    if (allowed) ++showCounter_;
    if (showCounter_ <= 1) return allowed;
    showCounter_ = 1;
    return false;
}

bool PublicADS::decideShowAds(const std::string& package) {
    bool installed = JNItools::callJavaStaticStringMathodgetbool("isAppInstalled", package);
    bool show = !installed && package.size() > 1;
    log("################setShowAds  isshow:%d", show ? 1 : 0);
    return show;
}

void PublicADS::storeShowAds(bool show) {
    UserDefaults::shared().setBool(kShowKey, show);
    UserDefaults::shared().flushInBackground();
}

ADS* PublicADS::getCurrentAds(const std::string& text) {
    return adsOf(FeedJson::read(text, displayOrder_, 0).last);
}

ADS* PublicADS::getLocalAds() {
    const std::string path = FileUtils::shared().writablePath() + kFeedTag;
    if (!isFileExist(path)) return make<ADS>();
    log("file is exit");
    // The list this run wrote says what it was parsed into then: a long list is not parsed again on
    // the drawing thread when the banner shows.
    if (listedAds_) return adsOf(*listedAds_);
    std::vector<std::uint8_t> bytes;
    if (!FileUtils::readWholeFile(path, bytes, kFeedBodyLimit)) return make<ADS>();
    return getCurrentAds(std::string(bytes.begin(), bytes.end()));
}

// The banner ---------------------------------------------------------------------------------------

bool PublicADS::setADsShow(Node* parent) {
    if (!parent) {
        log("PublicADS: no layer to show the banner on");
        return false;
    }
    if (!JNItools::callJavaStaticVoidMathodgetbool("isNetWork")) return false;
    if (!isShowAds()) return false;

    if (pictureReady_) {
        const std::string path = getAdsImgPath();
        log("path: %s", path.c_str());
        // The picture decoded when it arrived; the banner shows once a run, so it is let go now.
        RefPtr<Texture> picture = std::move(bannerPicture_);
        if (VTCommendSprite* banner = picture && isFileExist(path)
                                          ? VTCommendSprite::CreateSpriteWithTexture(picture.get())
                                          : nullptr) {
            addBanner(parent, banner, "show net file");
            return true;
        }
        // This run's one show is already taken: the built-in banner stands in for the lost picture.
        log("PublicADS: the downloaded picture is gone, showing the built-in banner");
    }
    VTCommendSprite* banner = VTCommendSprite::creates(kBuiltInBanner);
    if (!banner) {
        log("PublicADS: the built-in banner cannot be built");
        return false;
    }
    addBanner(parent, banner, "show local file");
    return true;
}

// The banner goes on at once when every decoded picture has its GPU copy (always without an upload
// step); otherwise it waits on the parent, frame by frame, so that no frame uploads a large
// picture whole just to draw it.
void PublicADS::addBanner(Node* parent, VTCommendSprite* banner, const char* logLine) {
    log("%s", logLine);
    if (Director::shared().texturesUploaded()) {
        parent->addChild(banner, kBannerZOrder, kBannerTag);
        return;
    }
    RefPtr<VTCommendSprite> waiting(banner);
    parent->schedule(kBannerWaitKey, [parent, waiting](float) {
        if (!Director::shared().texturesUploaded()) return;
        parent->unschedule(kBannerWaitKey);
        parent->addChild(waiting.get(), kBannerZOrder, kBannerTag);
    });
}
