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

// The largest picture decoded: 4096 pixels on a side (the renderer tiles one larger than the GPU
// holds), and 16 million pixels in all. A picture over either is refused from its header, before any of its
// pixels is allocated.
constexpr std::uint32_t kMaxImageSide = 4096;
constexpr std::uint64_t kMaxImagePixels = 16'000'000;

// True when a picture of that size is within the limits; otherwise false, with the refusal in `error`.
bool imageWithinLimits(std::uint32_t width, std::uint32_t height, std::string& error);

enum class ImageResult {
    decoded,
    tooLarge,    // the header claims more than the limits above
    unreadable,  // not a PNG, JPEG or PVR image, or a damaged one
};

// Decodes PNG (libpng), JPEG (libjpeg-turbo) or PVR (bare or CCZ-wrapped; see pvr_decoder.h) bytes
// to 8-bit RGBA, telling them apart by their first bytes. Anything but `decoded` leaves
// `out` as it was and puts the reason in `error`. Damaged data, a truncated file included, is a
// failure rather than a partly grey picture. Safe on any thread.
ImageResult decodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& out, std::string& error);

// Reads only the header of PNG, JPEG or PVR bytes: the picture's size, checked against the limits above.
// `decoded` means the header is sound and `width` and `height` are set; anything else leaves them as
// they were and puts the reason in `error`, the same reason decodeImage gives. The pixels may still
// turn out damaged. Safe on any thread.
ImageResult readImageHeader(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                            std::string& error);

}  // namespace engine
