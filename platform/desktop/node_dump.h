#pragma once

#include <string>

namespace engine {
class Node;
}

namespace desktop {

// A node tree as JSON, one node a line: per node its class, tag, z, position, anchor, scale x and
// y, rotation, visible, opacity, content size, world bounding box in design points ("bounds"),
// the picture's frame or file name ("source") and its mirroring ("flipX", "flipY"; both for
// sprites only), the text ("text", labels only) and its children in child order. A null root
// dumps as null.
std::string dumpNodeTree(const engine::Node* root);

}  // namespace desktop
