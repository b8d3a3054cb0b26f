#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/image_decoder.h"

namespace engine {

// The most a CCZ wrapper may declare: a PVR header, its metadata and the largest picture decoded
// (kMaxImagePixels at four bytes a pixel). A file declaring more is refused as too large before
// anything is inflated.
constexpr std::uint32_t kMaxPvrMetadata = 1 << 20;
constexpr std::uint64_t kMaxCczLength = 52 + kMaxPvrMetadata + kMaxImagePixels * 4;

// Whether the bytes begin as a PVR texture, bare or CCZ-wrapped.
bool looksLikePvr(const std::vector<std::uint8_t>& bytes);

// PVR textures as texture packers write them, bare (".pvr") or in a CCZ wrapper (".pvr.ccz": a
// 16-byte header "CCZ!", compression type zlib, version, inflated length, then zlib). PVR versions 2
// and 3 with one flat picture in an uncompressed pixel format: RGBA8888, RGBA4444, RGBA5551, RGB565,
// RGB888, A8 (black, with its alpha) and LA88. Only the first mipmap level is read. Version 3's
// premultiplied flag is honoured: the colours are divided back by their alpha, since textures hold
// straight alpha. Compressed formats (PVRTC, ETC) are refused. Decodes to 8-bit RGBA, or reads only
// the size when `headerOnly`; results as decodeImage gives them. Safe on any thread.
ImageResult decodePvr(const std::vector<std::uint8_t>& bytes, DecodedImage& out, bool headerOnly,
                      std::string& error);

}  // namespace engine
