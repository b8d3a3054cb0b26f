/*
 * Builds a batch node around a sheet texture obtained from the shared texture cache.
 */
#include "engine/scene/sprite_batch_node.h"

#include "engine/assets/texture_cache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& textureFile, int capacity) {
    SpriteBatchNode* batch = make<SpriteBatchNode>();
    batch->file_ = textureFile;
    batch->texture_ = TextureCache::shared().addImage(textureFile);
    // A negative capacity cast to size_t would become enormous, so it reserves nothing.
    batch->children_.reserve(static_cast<size_t>(capacity > 0 ? capacity : 0));
    return batch;
}

}  // namespace engine
