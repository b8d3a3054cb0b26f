/*
 * Fetches a recommendation feed from a background thread, then handles its answers on the drawing
 * thread. getAds copies the settings into a job, so address, request text and time-outs must be
 * set before it. getRecommendFinish picks the matching items, requests their picture, stores the
 * feed and asks the host whether the app is installed; downLoadImgBack then writes the picture and
 * raises pictureReady_. setADsShow joins the results later: the stored flag and the show counter
 * decide whether a banner appears, and pictureReady_ decides which one is tried first.
 */
#include "plugins/ads/PublicADS.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/image_decoder.h"
#include "engine/assets/texture_cache.h"
#include "engine/assets/user_defaults.h"
#include "engine/base/log.h"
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
};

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

bool isDecodablePicture(const std::vector<char>& body) {
    std::vector<std::uint8_t> bytes(body.begin(), body.end());
    DecodedImage image;
    std::string error;
    if (decodeImage(bytes, image, error) == ImageResult::decoded) return true;
    log("the recommended picture cannot be shown: %s", error.c_str());
    return false;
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
    // The job is filled on the calling thread, and its client reference keeps this object alive
    // even if the shared client is purged before the thread starts.
    auto* job = new FetchJob{adsUrl_, requestData_, RefPtr<PublicADS>(this), connectTimeout_, totalTimeout_};
    // Counted from now, so a headless frame waits for this transfer even before the thread runs.
    HttpClient::shared().announceRequest();
    pthread_attr_t attributes;
    int result = pthread_attr_init(&attributes);
    if (result == 0) {
        // Nothing joins this thread, so it is detached and its resources are freed when it ends.
        result = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        if (result == 0)
            result = pthread_create(&fetchThread_, &attributes, &PublicADS::getAds_thread_run, job);
        pthread_attr_destroy(&attributes);
    }
    // Once pthread_create succeeds, the job belongs to the thread and must not be touched here. On
    // failure no thread will send or free anything, so the announcement is taken back and the job
    // deleted.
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
    // The request holds the client until it is answered on the drawing thread.
    request->setCallback([client = std::move(job->client)](HttpResponse* response) {
        client->getRecommendFinish(nullptr, response);
    });
    // Logged before the hand-off, so the line is held before the transfer can end: a headless
    // frame that waits for the transfer then always finds it.
    log("getRequestData = %s", job->body.c_str());
    HttpClient::shared().sendAnnounced(request);
    request->release();
    // The client reference was moved into the callback, so this frees the copied texts without
    // releasing the client on the fetch thread.
    delete job;
    return nullptr;
}

// The feed's answer --------------------------------------------------------------------------------

void PublicADS::getRecommendFinish(Node*, HttpResponse* response) {
    if (!reportResponse(response)) return;
    std::string text = bodyText(*response);
    log("receiveData = %.*s", static_cast<int>(std::min(text.size(), kLoggedBodyBytes)), text.c_str());
    bool parsed = false;
    std::vector<FeedJson::Item> items = FeedJson::itemsWithDisplayOrder(text, displayOrder_, &parsed);
    // A body that is not JSON leaves the stored feed and "adsisshow" as they were. So does valid
    // JSON without a matching item that has a picture, since the loop then does nothing.
    if (!parsed) return;
    log("------------------------->json reader get serverArray");
    for (const FeedJson::Item& item : items) {
        if (!item.original) continue;
        // Lowered before the request goes out, so until the new picture is written setADsShow uses
        // the built-in banner.
        pictureReady_ = false;
        sendPictureRequest(*item.original);
        // This is the feed's own response, so its tag makes the file "recommendlist", which
        // getLocalAds reads back.
        saveImageList(response);
        setShowAds(text, true);
    }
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

// The picture's answer: ready only once a complete picture that decodes has been written.
void PublicADS::downLoadImgBack(Node*, HttpResponse* response) {
    if (!reportResponse(response)) return;
    // Checked before saving, so a body that is not a picture never replaces an earlier good file.
    if (!isDecodablePicture(response->body())) return;
    if (saveImageList(response)) pictureReady_ = true;
}

bool PublicADS::saveImageList(HttpResponse* response) {
    if (!response) return false;
    const std::string path = FileUtils::shared().writablePath() + response->request()->tag();
    // For the picture, the body goes to "RecommendImg.jpg.part" first, and the final name is
    // touched only by the rename below.
    const std::string partial = path + ".part";
    const std::vector<char>& body = response->body();
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        // Closed before the check because buffered bytes may fail to reach the disk only at this
        // point, for instance when it is full.
        out.close();
        if (!out) {
            log("PublicADS: cannot write %s", partial.c_str());
            std::remove(partial.c_str());
            return false;
        }
    }
    // Source and target are in the same directory, so the rename replaces the old file in one step
    // and a reader sees either the old or the new content.
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        log("PublicADS: cannot write %s", path.c_str());
        std::remove(partial.c_str());
        return false;
    }
    return true;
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

void PublicADS::setShowAds(const std::string& text, bool flag) {
    bool show = false;
    if (flag) {
        std::string package = getCurrentAds(text)->getSubTitle();
        // A host without this method answers false, which counts as not installed.
        bool installed = JNItools::callJavaStaticStringMathodgetbool("isAppInstalled", package);
        // An empty or one-character package name is never shown, whatever the host answers.
        show = !installed && package.size() > 1;
    }
    log("################setShowAds  isshow:%d", show ? 1 : 0);
    UserDefaults::shared().setBool(kShowKey, show);
    UserDefaults::shared().flush();
}

ADS* PublicADS::getCurrentAds(const std::string& text) {
    ADS* ads = make<ADS>();
    // Each match overwrites the one before, so the last in feed order wins: with matches A and B
    // the result is B. Items without a picture count here too, unlike in getRecommendFinish.
    for (const FeedJson::Item& item : FeedJson::itemsWithDisplayOrder(text, displayOrder_)) {
        ads->setAction(item.action);
        ads->setTitle(item.title);
        ads->setSubTitle(item.subtitle);
    }
    return ads;
}

ADS* PublicADS::getLocalAds() {
    const std::string path = FileUtils::shared().writablePath() + kFeedTag;
    if (!isFileExist(path)) return make<ADS>();
    log("file is exit");
    std::vector<std::uint8_t> bytes;
    // The stored feed is held to the same limit as a download, 1048576 bytes; a larger or
    // unreadable file gives an item with empty texts.
    if (!FileUtils::readWholeFile(path, bytes) || bytes.size() > kFeedBodyLimit) return make<ADS>();
    return getCurrentAds(std::string(bytes.begin(), bytes.end()));
}

// The banner ---------------------------------------------------------------------------------------

bool PublicADS::setADsShow(Node* parent) {
    if (!parent) {
        log("PublicADS: no layer to show the banner on");
        return false;
    }
    // The network question comes before isShowAds, because that call counts the show. Asked the
    // other way round, an offline attempt would use it up and no banner could appear later in the
    // run.
    if (!JNItools::callJavaStaticVoidMathodgetbool("isNetWork")) return false;
    if (!isShowAds()) return false;

    if (pictureReady_) {
        const std::string path = getAdsImgPath();
        log("path: %s", path.c_str());
        Texture* texture = isFileExist(path) ? TextureCache::shared().addImage(path) : nullptr;
        // A missing file, a failed texture or a failed sprite all leave banner null and fall
        // through to the built-in picture.
        if (VTCommendSprite* banner = texture ? VTCommendSprite::CreateSpriteWithTexture(texture) : nullptr) {
            parent->addChild(banner, kBannerZOrder, kBannerTag);
            log("show net file");
            return true;
        }
        // This run's one show is already taken: the built-in banner stands in for the lost picture.
        log("PublicADS: the downloaded picture is gone, showing the built-in banner");
    }
    // Reached when no picture is ready or the downloaded one could not be used. The show is
    // already counted, so if this fails too, later calls in the run answer false.
    VTCommendSprite* banner = VTCommendSprite::creates(kBuiltInBanner);
    if (!banner) {
        log("PublicADS: the built-in banner cannot be built");
        return false;
    }
    parent->addChild(banner, kBannerZOrder, kBannerTag);
    log("show local file");
    return true;
}
