#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// Decodes PNG or JPEG bytes to 8-bit RGBA. False, with the reason in `error`, when the bytes are
// not such an image. Safe on any thread.
bool decodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& out, std::string& error);

}  // namespace engine
