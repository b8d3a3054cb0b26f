#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/texture.h"

namespace engine {

// The GPU copies of engine textures. A texture is uploaded the first time it is drawn; when it
// dies (the texture cache drops it, a label's text changes), its delete hook queues the copy and
// `deleteDropped` deletes it on the drawing thread, with the context current. Only one instance
// may exist at a time, since the hook is one for all textures. Every call but the hook needs the
// GL context current.
class GlTextures {
public:
    // Null, after one log line, while another instance exists.
    static GlTextures* create();
    // Deletes every copy and clears the textures' handles, so a later renderer uploads them again.
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // Binds the texture's copy to texture unit 0, uploading it first; false (the texture is
    // skipped) when its pixels cannot be uploaded.
    bool bind(Texture& texture);
    // Uploads the texture cache's decoded textures that have no copy yet, for about `budgetSeconds`
    // (at least one); true when none that fits the GPU is left.
    bool uploadDecoded(double budgetSeconds);
    // Deletes the copies of the textures that died since the last call.
    void deleteDropped();
    // Copies alive now.
    std::size_t count() const;

private:
    GlTextures() = default;
    static void textureDied(unsigned handle);
    using Clock = std::chrono::steady_clock;
    unsigned upload(Texture& texture);
    bool fits(const Texture& texture) const;
    // A new GL texture, bound, with its sampling set.
    unsigned newTexture();
    // The texture's copy is complete.
    void adopt(Texture& texture, unsigned handle);
    // Copies strips of the partial upload until it is complete (true) or the deadline has passed.
    bool continuePartial(Clock::time_point deadline);

    // A picture being uploaded a strip at a time over frames; held until it is complete.
    struct PartialUpload {
        RefPtr<Texture> texture;
        unsigned handle = 0;
        int nextRow = 0;
    };
    PartialUpload partial_;

    std::map<unsigned, Texture*> uploaded_;  // by GL name; guarded by the hook's lock
    std::vector<unsigned> dropped_;          // guarded by the hook's lock
    int maxSize_ = 0;
    std::set<std::string> tooLarge_;  // logged once each
};

}  // namespace engine
