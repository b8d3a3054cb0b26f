#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::testing {

// Deflated bytes as a gzip or a zlib stream, for files that carry compressed data, or bare (raw), as
// a ZIP archive's entries hold them.
enum class Wrapper { gzip, zlib, raw };
std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& bytes, Wrapper wrapper);
// Base64 text of bytes (the standard alphabet, padded), broken into lines of 64 characters as
// property-list writers break it.
std::string base64Lines(const std::vector<std::uint8_t>& bytes);

}  // namespace engine::testing
