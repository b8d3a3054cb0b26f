#pragma once

#include <string>

#include "engine/assets/texture.h"
#include "engine/scene/node.h"

namespace engine {

// A node whose children are sprites of one sheet texture, drawn together in one draw call.
// It sits at (0, 0), so its children's boxes are in its parent's space.
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& textureFile, int capacity = 29);
    Texture* texture() const { return texture_.get(); }
    const std::string& textureFile() const { return file_; }

private:
    RefPtr<Texture> texture_;
    std::string file_;
};

}  // namespace engine
