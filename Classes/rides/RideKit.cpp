#include "rides/RideKit.h"

#include "shell/PersonalApi.h"

using namespace engine;

namespace RideKit {

Animate* animateOnce(int count, const char* stem, int width, float delay) {
    return PersonalApi::animate(PersonalApi::getArrayOfFrames(count, stem, width), delay);
}

}  // namespace RideKit
