/*
 * Encodes an RGBA image to PNG in memory, then hands the finished bytes to writeFileAtomically, so
 * the target path is not touched until encoding has succeeded.
 */
#include "engine/render/png_writer.h"

#include <cstdint>
#include <vector>

#include "engine/base/atomic_file.h"
#include "engine/base/log.h"

// The encoder is compiled into this file only, its symbols kept private to it.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// The encoder passes its output here with `context` pointing at the caller's vector; appending
// keeps the bytes in order however many calls deliver them.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool writePng(const std::string& path, const DecodedImage& image) {
    // Widened before multiplying, so the product is not computed in int: 2 x 3 pixels need 24
    // bytes. A negative side converts to a huge value, but the sign tests below come first.
    std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        log("cannot write %s: the image is empty or its pixels do not match its %d x %d size", path.c_str(),
            image.width, image.height);
        return false;
    }
    std::vector<std::uint8_t> png;
    // The encoder gets no buffer length and reads `height` rows of `width * 4` bytes, so it relies
    // on the size check above.
    if (!stbi_write_png_to_func(appendBytes, &png, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        log("cannot write %s: PNG encoding failed", path.c_str());
        return false;
    }
    std::string error;
    if (!writeFileAtomically(path, png.data(), png.size(), error)) {
        log("cannot write %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
