// Feeds arbitrary bytes to the image decoder the texture cache uses (PNG, JPEG, and PVR bare or in
// CCZ); a picture it accepts has a size within the limits and exactly its pixels' bytes, and its
// header alone gives that size (a refused header is refused by the decoder too, for the same reason).
// Run: build/fuzz/fuzz/fuzz_image -dict=fuzz/image.dict CORPUS_DIR fuzz/seeds/image
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/image_decoder.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::prepareEngine();
    std::vector<std::uint8_t> bytes(data, data + size);
    engine::DecodedImage image;
    std::string error;
    engine::ImageResult result = engine::decodeImage(bytes, image, error);
    if (result == engine::ImageResult::decoded) {
        if (image.width <= 0 || image.height <= 0 ||
            image.rgba.size() !=
                static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
            std::abort();
    } else if (error.empty() || image.width != 0 || !image.rgba.empty()) {
        std::abort();  // a failure says why and leaves the picture untouched
    }
    int width = 0, height = 0;
    std::string headerError;
    engine::ImageResult header = engine::readImageHeader(bytes, width, height, headerError);
    if (result == engine::ImageResult::decoded &&
        (header != result || width != image.width || height != image.height))
        std::abort();
    if (header != engine::ImageResult::decoded && (header != result || headerError != error)) std::abort();
    return 0;
}
