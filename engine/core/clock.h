#pragma once

#include <ctime>

namespace engine {

// The time of day as game code reads it, in seconds since the epoch: use this instead of time(),
// e.g. to seed a scene's random draws. It is the wall clock unless the run has pinned it.
std::time_t secondsNow();

// From now on secondsNow() is `seed` plus the director's game time in whole seconds, so a run with
// the same seed and the same input reads the same times (scripted runs, tests).
void pinClock(long seed);
// Back to the wall clock.
void unpinClock();

}  // namespace engine
