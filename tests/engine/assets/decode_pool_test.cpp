#include "engine/assets/decode_pool.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// Once the pool is idle, nothing a finished task held is held by a worker any more: a sound's data
// freed by the game is freed then, not whenever a worker gets round to it.
TEST(DecodePool, IdleMeansEveryTaskAndWhatItHeldIsGone) {
    DecodePool pool;
    for (int round = 0; round < 2000; ++round) {
        auto held = std::make_shared<int>(round);
        pool.run([held] { (void)*held; });
        pool.waitUntilIdle();
        ASSERT_EQ(held.use_count(), 1) << "round " << round;
    }
}

}  // namespace
}  // namespace engine
