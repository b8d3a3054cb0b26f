#pragma once

#include <string>

#include "engine/assets/image_decoder.h"

namespace engine {

// Saves an RGBA image (rows top to bottom) as a PNG file, through writeFileAtomically, so a failed
// write never leaves a partial file; false after one log line when the image is empty or malformed
// or the file cannot be written.
bool writePng(const std::string& path, const DecodedImage& image);

}  // namespace engine
