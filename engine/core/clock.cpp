#include "engine/core/clock.h"

#include <optional>

#include "engine/core/director.h"

namespace engine {
namespace {

// Drawing thread only, like the director whose time it adds.
std::optional<long> pinnedSeed;

}  // namespace

std::time_t secondsNow() {
    if (!pinnedSeed) return std::time(nullptr);
    return static_cast<std::time_t>(*pinnedSeed + static_cast<long>(Director::shared().gameTime()));
}

void pinClock(long seed) {
    pinnedSeed = seed;
}

void unpinClock() {
    pinnedSeed.reset();
}

}  // namespace engine
