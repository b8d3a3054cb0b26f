// The recommendation feed's work on the drawing thread, played in real time against a loopback
// server: frames paced at 60 a second, the director driven as the window drives it (no waiting for
// the network or the decoders before a frame), the writable directory on the machine's disk. Each
// frame is timed on the drawing thread both in wall time (which a loaded machine stretches, the GL
// driver's own threads included) and in that thread's CPU time.
//
// FeedAnswer/<shape>: a feed answer of about 1 MiB of one shape, from the fetch to the last of its
// work (the feed's answer handled, every picture it asks for answered, decoded and written). Counters:
// "drawing_ms" and "drawing_cpu_ms", the drawing thread's time summed over those frames (its share of
// handling the answer, with the idle part of each frame); "worst_frame_ms"; "idle_frame_ms", an idle
// frame of the same run; "parse_ms", one parse of the same answer timed on its own, the baseline (what
// the drawing thread would pay to parse it once); "vs_parse", drawing_ms over parse_ms; "local_ads_ms",
// the recommendation the banner asks for when it shows (getLocalAds), on the drawing thread.
//
// UnitPage/Picture<side>: the unit page drawn by the offscreen GL renderer with the real-time upload
// budget while the feed sends a square JPEG of that side (4000, 2048, 880) as its picture, from the
// fetch and the switch to the page until its banner (from that picture) has been on it for a
// second. Counters: "worst_ms" and "of_frame" (its ratio to 16.7 ms), "worst_cpu_ms";
// "base_worst_ms" and "base_worst_cpu_ms", the same page and banner without the feed (the built-in
// banner), the baseline; "vs_base", worst_ms over base_worst_ms; "frames".
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/headless_stage.h"
#include "engine/net/http_client.h"
#include "engine/render/gl/offscreen_renderer.h"
#include "home/UnitSence.h"
#include "host/HostClasses.h"
#include "plugins/ads/FeedJson.h"
#include "plugins/ads/PublicADS.h"
#include "plugins/ads/VTCommendSprite.h"
#include "tests/support/http_test_server.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using Clock = std::chrono::steady_clock;
using Reply = testsupport::HttpTestServer::Reply;
constexpr double kFrameMs = 1000.0 / 60;
constexpr int kMostFrames = 60 * 20;  // a run that takes longer is a failure
constexpr const char* kFeedPath = "/api/app/resourcelist_ng.json?";
constexpr const char* kPicturePath = "/pictures/app.jpg";

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The calling thread's CPU time, in milliseconds.
double threadCpuMs() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// What one frame cost the drawing thread: wall time (which a loaded machine stretches) and CPU time.
struct FrameCost {
    double wallMs = 0;
    double cpuMs = 0;
};

// Frames paced at 60 a second.
class Pacer {
public:
    explicit Pacer(std::function<void()> afterDraw = {}) : afterDraw_(std::move(afterDraw)) {}
    FrameCost frame() {
        Clock::time_point start = Clock::now();
        double cpuStart = threadCpuMs();
        engine::Director::shared().drawFrame();
        if (afterDraw_) afterDraw_();
        FrameCost cost{msSince(start), threadCpuMs() - cpuStart};
        due_ += std::chrono::microseconds(16'667);
        if (Clock::now() < due_)
            std::this_thread::sleep_until(due_);
        else
            due_ = Clock::now();
        return cost;
    }

private:
    std::function<void()> afterDraw_;
    Clock::time_point due_ = Clock::now();
};

// The sum and the worst of a run's frame costs.
struct Costs {
    FrameCost sum, worst;
    void add(const FrameCost& c) {
        sum.wallMs += c.wallMs;
        sum.cpuMs += c.cpuMs;
        worst.wallMs = std::max(worst.wallMs, c.wallMs);
        worst.cpuMs = std::max(worst.cpuMs, c.cpuMs);
    }
};

// A fresh engine on the packaged resources, on a device that is online and lacks the recommended app.
std::unique_ptr<engine::HeadlessStage> onlineStage() {
    engine::HeadlessStage::Options options;
    options.resourceRoot = MERRIVALE_SOURCE_DIR "/Resources/";
    auto stage = std::make_unique<engine::HeadlessStage>(options);
    stage->host().registerMethod(host::kActivityClass, "isNetWork", "()Z", [](const auto&) { return true; });
    stage->host().registerMethod(host::kToolsClass, "isAppInstalled", "(Ljava/lang/String;)Z",
                                 [](const auto&) { return false; });
    engine::setLogToStderr(false);
    return stage;
}

PublicADS* fetchFrom(const testsupport::HttpTestServer& server) {
    PublicADS::purgeSharedPublicADS();
    PublicADS* ads = PublicADS::sharedPublicADS();
    ads->setAdsUrl(server.url(kFeedPath).c_str());
    ads->setRequestData(341, "plinkor", 1, 5, -1);
    ads->setDisplayOrder(1);
    ads->getAds();
    return ads;
}

std::string item(int order, const std::string& original, const std::string& title, int n) {
    return R"({"displayOrder":)" + std::to_string(order) + R"(,"original":")" + original +
           R"(","action":"https://store.example/app)" + std::to_string(n) + R"(","title":")" + title +
           R"(","subtitle":"com.maker.app)" + std::to_string(n) + R"(","id":)" + std::to_string(n) + "}";
}

// A feed of `count` items made by `each`, as long as the answer's limit allows.
std::string feedOf(int count, const std::function<std::string(int)>& each) {
    std::string items;
    for (int i = 0; i < count; ++i) {
        std::string next = (i ? "," : "") + each(i);
        if (items.size() + next.size() + 64 > PublicADS::kFeedBodyLimit) break;
        items += next;
    }
    return R"({"code":0,"data":{"resourceList":[)" + items + "]}}";
}

// The answers' shapes, each close to the 1 MiB limit; `pictures` is how many pictures it asks for.
struct Shape {
    const char* name;
    std::string (*body)(const std::string& pictureUrl);
    int pictures;
};
const Shape kShapes[] = {
    {"6000_matching_items",
     [](const std::string& url) { return feedOf(6000, [&](int i) { return item(1, url, "Zoo Words", i); }); },
     16},
    {"one_item_and_a_1MiB_string",
     [](const std::string& url) {
         return R"({"code":0,"pad":")" + std::string(PublicADS::kFeedBodyLimit - 400, 'x') +
                R"(","data":{"resourceList":[)" + item(1, url, "Zoo Words", 1) + "]}}";
     },
     1},
    {"items_of_another_order",
     [](const std::string& url) {
         return feedOf(100000, [&](int i) { return item(2, url, "Zoo Words", i); });
     },
     0},
    {"items_with_a_nul",
     [](const std::string& url) {
         return feedOf(100000, [&](int i) { return item(1, url, "Zoo\\u0000", i); });
     },
     0},
    {"an_array_of_numbers",
     [](const std::string&) {
         std::string numbers;
         while (numbers.size() < PublicADS::kFeedBodyLimit - 64) numbers += "1234567,";
         return R"({"data":{"resourceList":[)" + numbers + "0]}}";
     },
     0},
    {"nested_arrays", [](const std::string&) { return std::string(PublicADS::kFeedBodyLimit - 1, '['); }, 0},
};

std::string jpegOf(int width, int height, const std::vector<std::uint8_t>& rgb, int quality) {
    std::string jpeg;
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
    };
    stbi_write_jpg_to_func(append, &jpeg, width, height, 3, rgb.data(), quality);
    return jpeg;
}

const std::string& smallPicture() {
    static const std::string bytes = jpegOf(64, 48, std::vector<std::uint8_t>(64 * 48 * 3, 180), 90);
    return bytes;
}

void FeedAnswer(benchmark::State& state, const Shape& shape) {
    for (auto _ : state) {
        auto stage = onlineStage();
        testsupport::HttpTestServer server;
        const std::string body = shape.body(server.url(kPicturePath));
        server.route(kFeedPath, {200, body});
        server.route(kPicturePath, {200, smallPicture()});

        double parseMs = 0;
        {
            Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(FeedJson::read(body, 1, PublicADS::kMostHandledItems));
            parseMs = msSince(start);
        }
        int answers = 0;
        engine::HttpClient::shared().setResponseObserver(
            [&](const engine::HttpRequest&, const engine::HttpResponse&) { ++answers; });
        Pacer pacer;
        Costs idle;
        constexpr int kIdleFrames = 30;
        for (int i = 0; i < kIdleFrames; ++i) idle.add(pacer.frame());

        PublicADS* ads = fetchFrom(server);
        Costs run;
        int frames = 0;
        auto done = [&] {
            if (answers < 1 + shape.pictures) return false;
            return shape.pictures == 0 ||
                   (ads->isPictureReady() && !engine::TextureCache::shared().decodesPending());
        };
        while (!done() && frames < kMostFrames) {
            run.add(pacer.frame());
            ++frames;
        }
        // What the banner asks for when it shows, on the drawing thread.
        Clock::time_point asked = Clock::now();
        benchmark::DoNotOptimize(ads->getLocalAds());
        const double localAdsMs = msSince(asked);
        engine::HttpClient::shared().setResponseObserver(nullptr);
        PublicADS::purgeSharedPublicADS();
        if (frames >= kMostFrames) state.SkipWithError("the feed's work never ended");
        state.counters["drawing_ms"] = run.sum.wallMs;
        state.counters["drawing_cpu_ms"] = run.sum.cpuMs;
        state.counters["worst_frame_ms"] = run.worst.wallMs;
        state.counters["idle_frame_ms"] = idle.sum.wallMs / kIdleFrames;
        state.counters["parse_ms"] = parseMs;
        state.counters["vs_parse"] = run.sum.wallMs / parseMs;
        state.counters["local_ads_ms"] = localAdsMs;
        state.counters["answer_kb"] = static_cast<double>(body.size()) / 1024;
    }
}

engine::OffscreenRenderer* offscreen = nullptr;

// A square photograph-like JPEG: smooth shading with fine detail, so its decode does real work.
std::string largePicture(int side) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(side) * side * 3);
    std::uint32_t noise = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            noise = noise * 1664525u + 1013904223u;
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * side + x) * 3];
            p[0] = static_cast<std::uint8_t>(x * 255 / side);
            p[1] = static_cast<std::uint8_t>(y * 255 / side);
            p[2] = static_cast<std::uint8_t>(128 + (noise >> 28));
        }
    }
    return jpegOf(side, side, rgb, 80);
}

struct PageRun {
    Costs costs;
    int frames = 0;
    bool bannerShown = false;
    bool fromPicture = false;  // the banner shows the feed's picture
};

// The unit page running from its first frame while the feed answers; ends a second after the banner
// is on the page.
PageRun playUnitPage(const std::string* picture, int side) {
    auto stage = onlineStage();
    testsupport::HttpTestServer server;
    if (picture) {
        server.route(
            kFeedPath,
            {200, feedOf(1, [&](int i) { return item(1, server.url(kPicturePath), "Zoo Words", i); })});
        server.route(kPicturePath, {200, *picture});
    }
    engine::Director& director = engine::Director::shared();
    director.setRenderer(&offscreen->renderer());
    director.setUploadBudget(engine::kRealTimeUploadBudget);
    offscreen->context().makeCurrent();
    Pacer pacer([] { glFinish(); });

    // A settled scene first; then the fetch starts and the page is switched to as the game does,
    // the switch waiting for the page's own pictures.
    director.runWithScene(engine::make<engine::Scene>());
    for (int i = 0; i < 30; ++i) pacer.frame();
    fetchFrom(server);
    engine::RefPtr<engine::Scene> page(UnitSence::scene());
    director.replaceScene(page.get());
    PageRun run;
    int shownAt = -1;
    while (run.frames < kMostFrames && (shownAt < 0 || run.frames < shownAt + 60)) {
        run.costs.add(pacer.frame());
        ++run.frames;
        auto* layer = page->layer();
        auto* banner =
            layer ? dynamic_cast<VTCommendSprite*>(layer->getChildByTag(PublicADS::kBannerTag)) : nullptr;
        if (shownAt < 0 && banner) {
            shownAt = run.frames;
            const engine::Texture* shown = banner->picture()->texture();
            run.fromPicture = shown && shown->pixelWidth() == side;
        }
    }
    run.bannerShown = shownAt >= 0;
    director.setRenderer(nullptr);
    PublicADS::purgeSharedPublicADS();
    return run;
}

void UnitPagePicture(benchmark::State& state, int side) {
    const std::string picture = largePicture(side);
    for (auto _ : state) {
        PageRun base = playUnitPage(nullptr, side);
        PageRun withPicture = playUnitPage(&picture, side);
        if (!base.bannerShown || !withPicture.bannerShown) state.SkipWithError("the banner never showed");
        if (!withPicture.fromPicture) state.SkipWithError("the feed's picture was not ready a second in");
        state.counters["worst_ms"] = withPicture.costs.worst.wallMs;
        state.counters["of_frame"] = withPicture.costs.worst.wallMs / kFrameMs;
        state.counters["worst_cpu_ms"] = withPicture.costs.worst.cpuMs;
        state.counters["base_worst_ms"] = base.costs.worst.wallMs;
        state.counters["base_worst_cpu_ms"] = base.costs.worst.cpuMs;
        state.counters["vs_base"] = withPicture.costs.worst.wallMs / base.costs.worst.wallMs;
        state.counters["frames"] = withPicture.frames;
        state.counters["picture_kb"] = static_cast<double>(picture.size()) / 1024;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const Shape& shape : kShapes)
        benchmark::RegisterBenchmark((std::string("FeedAnswer/") + shape.name).c_str(), FeedAnswer, shape)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    std::unique_ptr<engine::OffscreenRenderer> renderer;
    {
        engine::HeadlessStage stage;
        renderer = engine::OffscreenRenderer::create(1280, 768);
    }
    if (renderer) {
        offscreen = renderer.get();
        for (int side : {4000, 2048, 880})
            benchmark::RegisterBenchmark(("UnitPage/Picture" + std::to_string(side)).c_str(), UnitPagePicture,
                                         side)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    } else {
        fprintf(stderr, "bench_feed: no OpenGL ES context on this machine; the unit page is not measured\n");
    }
    benchmark::RunSpecifiedBenchmarks();
    offscreen = nullptr;
    return 0;
}
