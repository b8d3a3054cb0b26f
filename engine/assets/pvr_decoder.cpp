/*
 * Turns an uncompressed PVR texture, bare or inside a zlib CCZ wrapper, into 8-bit RGBA, or
 * reports its size alone. decodePvr picks the path by the first bytes: decodeCcz inflates and
 * passes the result to decodeBarePvr, which also takes bare files. Both go through readHeader,
 * which chooses the version 2 or version 3 parser and then applies the picture limits, so pixel
 * arithmetic and allocation come after those checks. The parsers pick a row of kFormats, and
 * toRgba converts pixel by pixel according to it. A refusal puts its text in `error` and leaves
 * `out` untouched.
 */
#include "engine/assets/pvr_decoder.h"

#include <cstring>

#include "engine/assets/inflate.h"

namespace engine {
namespace {

// Also the inflate limit for the first pass over a CCZ, which needs no more than this to learn the
// size.
constexpr std::size_t kPvrHeaderSize = 52;  // versions 2 and 3 alike
constexpr std::size_t kCczHeaderSize = 16;
constexpr std::uint16_t kCczZlib = 0;
constexpr std::uint16_t kCczNewestVersion = 2;

// The top byte is cast before its shift because a byte promotes to signed int, and 0x80 or more
// shifted by 24 would not fit one. The bytes 34 00 00 00 (hex) read as 52.
std::uint32_t littleEndian32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

std::uint16_t bigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// The length comes from strlen, so a magic cannot contain a zero byte. The size is compared first,
// so short input is a plain mismatch.
bool startsWith(const std::vector<std::uint8_t>& bytes, const char* magic) {
    std::size_t length = std::strlen(magic);
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// The uncompressed pixel layouts read, one row of this table each. Version 2 names a layout by a
// type number in its flags; version 3 by its channels ("rgba", in order) and their bit counts.
enum class Layout { rgba8888, rgba4444, rgba5551, rgb565, rgb888, a8, la88 };

// `channels` and `bits` are laid out as in a version 3 header, which lets them be compared with
// its bytes directly. A new layout needs a row in kFormats and a case in toRgba, whose switch has
// no default.
struct PixelFormat {
    Layout layout;
    const char* name;
    std::uint32_t bytesPerPixel;
    std::uint32_t version2Type;
    char channels[4];
    std::uint8_t bits[4];
};

// Unused channels are zero in both arrays and take part in the match: the bytes r, g, b, 0
// followed by 5, 6, 5, 0 pick RGB565, and "bgra" with 8, 8, 8, 8 picks nothing.
constexpr PixelFormat kFormats[] = {
    {Layout::rgba8888, "RGBA8888", 4, 0x12, {'r', 'g', 'b', 'a'}, {8, 8, 8, 8}},
    {Layout::rgba4444, "RGBA4444", 2, 0x10, {'r', 'g', 'b', 'a'}, {4, 4, 4, 4}},
    {Layout::rgba5551, "RGBA5551", 2, 0x11, {'r', 'g', 'b', 'a'}, {5, 5, 5, 1}},
    {Layout::rgb565, "RGB565", 2, 0x13, {'r', 'g', 'b', 0}, {5, 6, 5, 0}},
    {Layout::rgb888, "RGB888", 3, 0x15, {'r', 'g', 'b', 0}, {8, 8, 8, 0}},
    {Layout::a8, "A8", 1, 0x1b, {'a', 0, 0, 0}, {8, 0, 0, 0}},
    {Layout::la88, "LA88", 2, 0x17, {'l', 'a', 0, 0}, {8, 8, 0, 0}},
};

// Compressed formats, refused by name.
struct CompressedFormat {
    // Both ends are included.
    std::uint32_t first, last;  // a range of type numbers
    const char* name;
};
constexpr CompressedFormat kVersion2Compressed[] = {
    {0x0c, 0x0d, "PVRTC"}, {0x18, 0x19, "PVRTC"}, {0x36, 0x36, "ETC1"}};
constexpr CompressedFormat kVersion3Compressed[] = {{0, 5, "PVRTC"},
                                                    {6, 6, "ETC1"},
                                                    {7, 21, "DXT/BC"},
                                                    {22, 26, "ETC2/EAC"},
                                                    {27, 0xffffffff, "ASTC or other"}};

// Returns an empty string when no range holds the type. That can happen with the version 2 table;
// the version 3 ranges run without a gap from 0 to 0xffffffff, so there a reason is always found.
template <std::size_t N>
std::string compressedRefusal(const CompressedFormat (&table)[N], std::uint32_t type) {
    for (const CompressedFormat& format : table)
        if (type >= format.first && type <= format.last)
            return std::string("compressed pixel format ") + format.name +
                   " is not read (only uncompressed PVR textures are)";
    return {};
}

// What a PVR header says.
struct PvrHeader {
    // Filled in step by step, so after a failed read some fields may be set and others not.
    // `format` points into the static table and stays valid. `premultiplied` is set from version 3
    // headers and stays false for version 2.
    std::uint32_t width = 0, height = 0;
    const PixelFormat* format = nullptr;
    std::size_t pixelsOffset = 0;
    bool premultiplied = false;
};

// Reads up to offset 51 without checking, so the caller must have at least 52 bytes. Flags of
// 0x212 mean type 0x12, RGBA8888, with the twiddled bit 0x200 set, which is refused below.
bool readVersion2(const std::uint8_t* h, PvrHeader& header, std::string& error) {
    constexpr std::uint32_t kTwiddled = 1 << 9;
    const std::uint32_t flags = littleEndian32(h + 16);
    const std::uint32_t type = flags & 0xff;
    if (littleEndian32(h) != kPvrHeaderSize) {
        error = "PVR version 2 header of " + std::to_string(littleEndian32(h)) + " bytes, not 52";
        return false;
    }
    header.height = littleEndian32(h + 4);
    header.width = littleEndian32(h + 8);
    for (const PixelFormat& format : kFormats)
        if (format.version2Type == type) header.format = &format;
    // The format is judged before the twiddled bit, so a compressed texture is reported by its
    // format's name even when its pixels are twiddled too.
    if (!header.format) {
        error = compressedRefusal(kVersion2Compressed, type);
        if (error.empty()) error = "PVR version 2 pixel type " + std::to_string(type) + " is not read";
        return false;
    }
    if (flags & kTwiddled) {
        error = "twiddled PVR pixels are not read";
        return false;
    }
    // A count of 0 is taken like 1, as a single picture.
    if (littleEndian32(h + 48) > 1) {
        error = "PVR with " + std::to_string(littleEndian32(h + 48)) + " surfaces; only one picture is read";
        return false;
    }
    header.pixelsOffset = kPvrHeaderSize;
    return true;
}

// A version 3 uncompressed format as its channels and bit counts, such as "bgra8888".
std::string describeChannels(const std::uint8_t* format) {
    // The first four bytes are channel letters and the next four their bit counts. Bytes outside a
    // to z are left out, so stray binary data does not end up in the message.
    std::string text;
    for (int i = 0; i < 4; ++i)
        if (format[i] >= 'a' && format[i] <= 'z') text += static_cast<char>(format[i]);
    for (int i = 4; i < 8; ++i)
        if (format[i] != 0) text += std::to_string(format[i]);
    return text.empty() ? "without channels" : text;
}

bool readVersion3(const std::uint8_t* h, PvrHeader& header, std::string& error) {
    constexpr std::uint32_t kPremultiplied = 0x02;
    const std::uint32_t formatLow = littleEndian32(h + 8);
    const std::uint32_t formatHigh = littleEndian32(h + 12);
    header.premultiplied = littleEndian32(h + 4) & kPremultiplied;
    header.height = littleEndian32(h + 24);
    header.width = littleEndian32(h + 28);
    // The format field is 64 bits wide. With the high half zero, the low half is a number naming a
    // format, and this branch always refuses. Otherwise the low half holds the letters and the
    // high half the bit counts, matched against the table below.
    if (formatHigh == 0) {
        error = compressedRefusal(kVersion3Compressed, formatLow);
        return false;
    }
    for (const PixelFormat& format : kFormats)
        if (std::memcmp(format.channels, h + 8, 4) == 0 && std::memcmp(format.bits, h + 12, 4) == 0)
            header.format = &format;
    if (!header.format) {
        error = "PVR version 3 pixel format " + describeChannels(h + 8) + " is not read";
        return false;
    }
    const std::uint32_t depth = littleEndian32(h + 32), surfaces = littleEndian32(h + 36),
                        faces = littleEndian32(h + 40), metadata = littleEndian32(h + 48);
    // Zero passes as well as 1 in these three fields.
    if (depth > 1 || surfaces > 1 || faces > 1) {
        error = "PVR with depth " + std::to_string(depth) + ", " + std::to_string(surfaces) +
                " surfaces and " + std::to_string(faces) + " faces; only one flat picture is read";
        return false;
    }
    // The metadata sits between the header and the pixels, so its length moves the pixel offset:
    // 15 bytes of it put the first pixel at 67. Its content is not read.
    if (metadata > kMaxPvrMetadata) {
        error = "PVR metadata of " + std::to_string(metadata) + " bytes is over the limit of " +
                std::to_string(kMaxPvrMetadata);
        return false;
    }
    header.pixelsOffset = kPvrHeaderSize + metadata;
    return true;
}

// Reads the 52-byte header at the start of `bytes`.
ImageResult readHeader(const std::uint8_t* bytes, std::size_t size, PvrHeader& header, std::string& error) {
    // This check comes first because the magic tests and both parsers read at fixed offsets within
    // the 52 bytes.
    if (size < kPvrHeaderSize) {
        error = "truncated PVR: " + std::to_string(size) + " bytes, less than its header";
        return ImageResult::unreadable;
    }
    bool read;
    // Version 3 has its magic at the start. Version 2 starts with its header length and carries
    // the magic at offset 44.
    if (std::memcmp(bytes, "PVR\x03", 4) == 0) {
        read = readVersion3(bytes, header, error);
    } else if (std::memcmp(bytes + 44, "PVR!", 4) == 0) {
        read = readVersion2(bytes, header, error);
    } else {
        error = "not a PVR texture (version 2 or 3)";
        return ImageResult::unreadable;
    }
    if (!read) return ImageResult::unreadable;
    if (header.width == 0 || header.height == 0) {
        error = "PVR of " + std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels";
        return ImageResult::unreadable;
    }
    // Here `decoded` means that the header is accepted; no pixel has been looked at yet.
    return imageWithinLimits(header.width, header.height, error) ? ImageResult::decoded
                                                                 : ImageResult::tooLarge;
}

// A channel of `bits` bits stretched to 8 (all ones stays all ones).
std::uint8_t widen(unsigned value, unsigned bits) {
    const unsigned top = (1u << bits) - 1;
    return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
}

// Reads bytesPerPixel bytes at `in` and writes four at `out`. Two-byte pixels are stored low byte
// first, so 00 F8 (hex) in RGB565 is the word 0xF800: red 31, widened to 255, with green and blue
// 0.
void toRgba(const PixelFormat& format, const std::uint8_t* in, std::uint8_t* out) {
    // The 16-bit layouts, red in the top bits; the others do not read a second byte.
    const unsigned word = format.bytesPerPixel == 2 ? in[0] | in[1] << 8 : 0;
    switch (format.layout) {
        case Layout::rgba8888:
            std::memcpy(out, in, 4);
            return;
        case Layout::rgba4444:
            out[0] = widen(word >> 12, 4);
            out[1] = widen(word >> 8 & 15, 4);
            out[2] = widen(word >> 4 & 15, 4);
            out[3] = widen(word & 15, 4);
            return;
        case Layout::rgba5551:
            out[0] = widen(word >> 11, 5);
            out[1] = widen(word >> 6 & 31, 5);
            out[2] = widen(word >> 1 & 31, 5);
            out[3] = (word & 1) ? 255 : 0;
            return;
        case Layout::rgb565:
            out[0] = widen(word >> 11, 5);
            out[1] = widen(word >> 5 & 63, 6);
            out[2] = widen(word & 31, 5);
            out[3] = 255;
            return;
        case Layout::rgb888:
            std::memcpy(out, in, 3);
            out[3] = 255;
            return;
        case Layout::a8:
            // An alpha-only picture becomes black with that alpha.
            out[0] = out[1] = out[2] = 0;
            out[3] = in[0];
            return;
        case Layout::la88:
            // The single brightness is repeated in red, green and blue, which gives grey.
            out[0] = out[1] = out[2] = in[0];
            out[3] = in[1];
            return;
    }
}

// Colours multiplied by their alpha back to straight alpha.
void unpremultiply(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Divides by alpha with rounding: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            // Alpha 0 would divide by zero and holds no colour to recover, so it gives black.
            const unsigned straight = alpha == 0 ? 0 : (rgba[i + c] * 255u + alpha / 2) / alpha;
            // A colour greater than its alpha is not valid premultiplied data and would overflow
            // the byte: 200 at alpha 100 comes to 510 and is held at 255.
            rgba[i + c] = static_cast<std::uint8_t>(straight > 255 ? 255 : straight);
        }
    }
}

ImageResult decodeBarePvr(const std::vector<std::uint8_t>& bytes, DecodedImage& out, bool headerOnly,
                          std::string& error) {
    PvrHeader header;
    ImageResult result = readHeader(bytes.data(), bytes.size(), header, error);
    // A size request ends here with the width and height set and `out.rgba` left as it was.
    if (result != ImageResult::decoded || headerOnly) {
        if (result == ImageResult::decoded) out.width = header.width, out.height = header.height;
        return result;
    }
    // Computed in 64 bits, on sides already within the limits. A 4 x 2 RGB565 picture in version 2
    // needs 52 + 8 * 2 = 68 bytes. More bytes than needed are accepted and ignored.
    const std::uint64_t pixels = std::uint64_t{header.width} * header.height;
    const std::uint64_t needed = header.pixelsOffset + pixels * header.format->bytesPerPixel;
    if (needed > bytes.size()) {
        error = "truncated PVR: " + std::to_string(bytes.size()) + " bytes where its " + header.format->name +
                " picture needs " + std::to_string(needed);
        return ImageResult::unreadable;
    }
    // Built in a local buffer after the length check, so a truncated file costs no pixel
    // allocation, and `out` changes only once the picture is complete.
    std::vector<std::uint8_t> rgba(pixels * 4);
    const std::uint8_t* in = bytes.data() + header.pixelsOffset;
    for (std::uint64_t i = 0; i < pixels; ++i)
        toRgba(*header.format, in + i * header.format->bytesPerPixel, &rgba[i * 4]);
    // Runs on the converted RGBA, so one routine serves every layout.
    if (header.premultiplied) unpremultiply(rgba);
    out.width = static_cast<int>(header.width);
    out.height = static_cast<int>(header.height);
    out.rgba = std::move(rgba);
    return ImageResult::decoded;
}

// The CCZ wrapper: its header is checked, then the PVR header is read from the first inflated bytes
// (all a size needs), and only then is the whole of it inflated, up to the length it declares, which
// it must hold exactly. So a header refusal reads the same whether or not the pixels are wanted.
ImageResult decodeCcz(const std::vector<std::uint8_t>& bytes, DecodedImage& out, bool headerOnly,
                      std::string& error) {
    // decodePvr sends anything starting with "CCZ" here, so the encrypted kind can be refused with
    // its own reason.
    if (startsWith(bytes, "CCZp")) {
        error = "encrypted CCZ is not read";
        return ImageResult::unreadable;
    }
    if (!startsWith(bytes, "CCZ!")) {
        error = "not a CCZ file";
        return ImageResult::unreadable;
    }
    if (bytes.size() < kCczHeaderSize) {
        error = "truncated CCZ: " + std::to_string(bytes.size()) + " bytes, less than its header";
        return ImageResult::unreadable;
    }
    // The wrapper's numbers are big-endian, unlike those of the PVR header inside it.
    const std::uint16_t compression = bigEndian16(&bytes[4]), version = bigEndian16(&bytes[6]);
    const std::uint32_t length = bigEndian32(&bytes[12]);
    if (compression != kCczZlib) {
        error = "CCZ compression type " + std::to_string(compression) + " is not zlib";
        return ImageResult::unreadable;
    }
    if (version > kCczNewestVersion) {
        error =
            "CCZ version " + std::to_string(version) + " is newer than " + std::to_string(kCczNewestVersion);
        return ImageResult::unreadable;
    }
    // `length` becomes the limit of the second inflate, so this check caps the memory a small file
    // can ask for.
    if (length > kMaxCczLength) {
        error = "refused: CCZ declares " + std::to_string(length) + " bytes, over the limit of " +
                std::to_string(kMaxCczLength);
        return ImageResult::tooLarge;
    }
    const std::uint8_t* deflated = bytes.data() + kCczHeaderSize;
    const std::size_t deflatedSize = bytes.size() - kCczHeaderSize;
    // The first pass normally ends in overLimit, since a picture goes on past its header; that is
    // no fault here. A stream that ends sooner comes back complete but short, and readHeader
    // refuses it as truncated. Damage further on can go unnoticed until the second pass.
    std::vector<std::uint8_t> inflated;
    InflateResult inflatedHead =
        inflateBytes(deflated, deflatedSize, Deflated::zlib, kPvrHeaderSize, inflated, error);
    if (inflatedHead == InflateResult::damaged) {
        error = "CCZ data damaged: " + error;
        return ImageResult::unreadable;
    }
    PvrHeader header;
    ImageResult result = readHeader(inflated.data(), inflated.size(), header, error);
    if (result != ImageResult::decoded || headerOnly) {
        if (result == ImageResult::decoded) out.width = header.width, out.height = header.height;
        return result;
    }
    // Inflates again from the start; inflateBytes clears the buffer first, so the 52 bytes of the
    // first pass are not doubled.
    switch (inflateBytes(deflated, deflatedSize, Deflated::zlib, length, inflated, error)) {
        case InflateResult::damaged:
            error = "CCZ data damaged: " + error;
            return ImageResult::unreadable;
        case InflateResult::overLimit:
            error = "CCZ holds more than the " + std::to_string(length) + " bytes it declares";
            return ImageResult::unreadable;
        case InflateResult::complete:
            break;
    }
    // Catches a stream shorter than declared; a longer one has already ended as overLimit.
    if (inflated.size() != length) {
        error = "CCZ holds " + std::to_string(inflated.size()) + " bytes, not the " + std::to_string(length) +
                " it declares";
        return ImageResult::unreadable;
    }
    // Reads the PVR header again, now from the full data, and checks that the pixels it calls for
    // are there.
    return decodeBarePvr(inflated, out, false, error);
}

}  // namespace

// Matches on "CCZ" without the fourth byte, so an encrypted file is recognised too and gets its
// specific refusal from decodeCcz. The size test covers offsets 44 to 47; a file of 48 to 51 bytes
// passes here and is then refused as truncated.
bool looksLikePvr(const std::vector<std::uint8_t>& bytes) {
    return startsWith(bytes, "CCZ") || startsWith(bytes, "PVR\x03") ||
           (bytes.size() >= 48 && std::memcmp(&bytes[44], "PVR!", 4) == 0);
}

ImageResult decodePvr(const std::vector<std::uint8_t>& bytes, DecodedImage& out, bool headerOnly,
                      std::string& error) {
    if (startsWith(bytes, "CCZ")) return decodeCcz(bytes, out, headerOnly, error);
    // Bytes of neither kind may arrive here as well; readHeader refuses them with a reason.
    return decodeBarePvr(bytes, out, headerOnly, error);
}

}  // namespace engine
