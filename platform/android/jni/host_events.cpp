#include "host_events.h"

#include <atomic>
#include <cstddef>

#include "engine/base/log.h"
#include "engine/core/director.h"

namespace {
// Far more than a host sends between two frames; the bound only keeps a host that sends events
// while no frame is drawn (after the end, say) from taking memory without limit.
constexpr std::size_t kMaxQueuedEvents = 65536;
}  // namespace

void atNextFrame(const char* entry, std::function<void()> event) {
    // One log line for each run of dropped events.
    static std::atomic<bool> dropping{false};
    if (engine::Director::shared().hostEvents().tryPost(std::move(event), kMaxQueuedEvents)) {
        dropping = false;
    } else if (!dropping.exchange(true)) {
        engine::log(
            "host events: the queue is full (%zu events wait for a frame); %s is dropped, and so is "
            "every event until a frame drains the queue",
            kMaxQueuedEvents, entry);
    }
}
