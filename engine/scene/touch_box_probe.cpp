/*
 * Adds a box to the probe made last, and only while at least one Dispatch is alive.
 */
#include "engine/scene/touch_box_probe.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace engine {
namespace {

TouchBoxProbe* recording = nullptr;
// A count, not a flag, so a nested dispatch that ends leaves the outer one recording.
int dispatchDepth = 0;

}  // namespace

TouchBoxProbe::TouchBoxProbe() {
    recording = this;
}

TouchBoxProbe::~TouchBoxProbe() {
    // A newer probe may have taken over; destroying an older one must not stop it.
    if (recording == this) recording = nullptr;
}

TouchBoxProbe::Dispatch::Dispatch() {
    ++dispatchDepth;
}

TouchBoxProbe::Dispatch::~Dispatch() {
    --dispatchDepth;
}

void TouchBoxProbe::asked(const Node& node, Rect box) {
    if (!recording || dispatchDepth == 0) return;
    std::vector<Box>& boxes = recording->boxes_;
    if (std::any_of(boxes.begin(), boxes.end(), [&node](const Box& b) { return b.node == &node; })) return;
    boxes.push_back({&node, node.tag(), node.className(),
                     node.parent() ? node.parent()->nodeToWorldTransform().applyToRect(box) : box});
}

}  // namespace engine
