/*
 * Builds PVR version 2 and 3 textures and their CCZ wrapper byte by byte, then decodes them
 * through the same decodeImage entry point as other pictures. One table of small pictures gives
 * the expected RGBA for each pixel format and is run through both versions, bare and wrapped. The
 * refusal cases start from files that decode well and break one thing each, so the reason in the
 * error text can be checked. The last test loads such files by name through the texture cache.
 */
#include "engine/assets/pvr_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "asset_test_fixture.h"
#include "engine/assets/image_decoder.h"
#include "engine/assets/texture_cache.h"
#include "support/packed_bytes.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::deflated;
using testing::Wrapper;

// Lowest byte first, as the PVR headers are written: 52 goes out as 52, 0, 0, 0.
void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Highest byte first, as the CCZ header is written. Mixing up the two helpers would turn small
// sizes into huge ones.
void putBig32(Bytes& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A PVR version 2 file: its 52-byte header, then `pixels`.
Bytes pvr2(std::uint32_t type, std::uint32_t width, std::uint32_t height, const Bytes& pixels,
           std::uint32_t flags = 0, std::uint32_t surfaces = 1) {
    Bytes out;
    // Eleven words make 44 bytes; the tag and the surface count below bring the header to 52.
    // Height comes before width. The flags share a word with the pixel type, which takes the low
    // byte, so a flag passed in must lie above it.
    for (std::uint32_t v : {52u, height, width, 0u, flags | type, static_cast<std::uint32_t>(pixels.size()),
                            32u, 0u, 0u, 0u, 0u})
        put32(out, v);
    out.insert(out.end(), {'P', 'V', 'R', '!'});
    put32(out, surfaces);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// A PVR version 3 file: its header (pixel format as 8 bytes: channel names, then bit counts), its
// metadata, then `pixels`.
Bytes pvr3(const char (&format)[9], std::uint32_t width, std::uint32_t height, const Bytes& pixels,
           std::uint32_t flags = 0, std::uint32_t metadata = 0, std::uint32_t depth = 1) {
    Bytes out = {'P', 'V', 'R', 3};
    put32(out, flags);
    // The array has nine places but only eight belong to the file; the ninth is there so that a
    // string literal fits as well.
    out.insert(out.end(), format, format + 8);
    // The tag, flags and format take 16 bytes and these nine words 36, again 52 in all. The
    // metadata length comes last and isn't part of the 52.
    for (std::uint32_t v : {0u, 0u, height, width, depth, 1u, 1u, 1u, metadata}) put32(out, v);
    // A filler that no expected picture contains, so a decoder that took metadata for pixels would
    // give wrong colours.
    out.insert(out.end(), metadata, 0xAB);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// A compressed version 3 format: the number in the low half, zero in the high half.
Bytes pvr3Compressed(std::uint32_t number, std::uint32_t width, std::uint32_t height) {
    Bytes out = {'P', 'V', 'R', 3};
    put32(out, 0);
    put32(out, number);
    // Zero in the high half marks the low half as a format number. In an uncompressed format those
    // four bytes are the bit counts.
    put32(out, 0);
    for (std::uint32_t v : {0u, 0u, height, width, 1u, 1u, 1u, 1u, 0u}) put32(out, v);
    // Half a byte per pixel, so 8 x 8 gets 32 zero bytes. The files aren't short of pixels, and
    // the refusal has to come from the format.
    out.resize(out.size() + width * height / 2);
    return out;
}

// A CCZ wrapper around `inner`, declaring `declared` bytes (by default the true length).
Bytes ccz(const Bytes& inner, std::int64_t declared = -1, std::uint16_t compression = 0) {
    Bytes out = {'C',
                 'C',
                 'Z',
                 '!',
                 static_cast<std::uint8_t>(compression >> 8),
                 static_cast<std::uint8_t>(compression),
                 0,
                 2};
    putBig32(out, 0);
    // The declared size is 64 bits wide so that -1 can stand for "the true length" while
    // 0xF0000000 still passes as a real value.
    putBig32(out, static_cast<std::uint32_t>(declared < 0 ? inner.size() : declared));
    // The body is zlib data whatever `compression` says, so a file marked as another method is
    // refused for its header field alone.
    Bytes body = deflated(inner, Wrapper::zlib);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// 16-bit pixels as the file holds them, low byte first: 0xF00F becomes 0x0F, 0xF0.
Bytes le16(std::initializer_list<std::uint16_t> words) {
    Bytes out;
    for (std::uint16_t w : words) {
        out.push_back(static_cast<std::uint8_t>(w));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return out;
}

// One 2 x 2 picture per pixel format, as version 2 and version 3 store it, and the RGBA it stands for.
struct FormatCase {
    const char* name;
    std::uint32_t version2Type;
    // Eight bytes of format and a spare ninth, to match the array type that pvr3 takes.
    char version3Format[9];
    Bytes pixels;
    Bytes rgba;
};

// Narrow channels are stretched to the full 0 to 255. In RGBA4444 an 8 becomes 8 x 17 = 136. In
// RGB565 the pixel 0x8410 holds 16, 32 and 16, which become 132, 130 and 132. Formats without
// alpha come out opaque, A8 gives black with the stored alpha, and LA88 repeats its first byte in
// all three colours. The order matters: the texture cache test picks its entry by index.
const FormatCase kFormats[] = {
    {"RGBA8888",
     0x12,
     {'r', 'g', 'b', 'a', 8, 8, 8, 8},
     {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40},
     {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40}},
    {"RGBA4444",
     0x10,
     {'r', 'g', 'b', 'a', 4, 4, 4, 4},
     le16({0xF00F, 0x0F0F, 0x00F0, 0x8888}),
     {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 136, 136, 136, 136}},
    {"RGBA5551",
     0x11,
     {'r', 'g', 'b', 'a', 5, 5, 5, 1},
     le16({0xF801, 0x07C1, 0x003E, 0x8421}),
     {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 132, 132, 132, 255}},
    {"RGB565",
     0x13,
     {'r', 'g', 'b', 0, 5, 6, 5, 0},
     le16({0xF800, 0x07E0, 0x001F, 0x8410}),
     {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 132, 130, 132, 255}},
    {"RGB888",
     0x15,
     {'r', 'g', 'b', 0, 8, 8, 8, 0},
     {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3},
     {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 255}},
    {"A8",
     0x1b,
     {'a', 0, 0, 0, 8, 0, 0, 0},
     {0, 85, 170, 255},
     {0, 0, 0, 0, 0, 0, 0, 85, 0, 0, 0, 170, 0, 0, 0, 255}},
    {"LA88",
     0x17,
     {'l', 'a', 0, 0, 8, 8, 0, 0},
     {0, 255, 255, 0, 100, 200, 50, 25},
     {0, 0, 0, 255, 255, 255, 255, 0, 100, 100, 100, 200, 50, 50, 50, 25}},
};

TEST(PvrDecoderTest, EveryUncompressedFormatDecodesBareAndWrappedInBothVersions) {
    for (const FormatCase& format : kFormats) {
        // The 15 bytes of metadata put the pixels at offset 67, an odd address within the file, so
        // 16-bit pixels must be read without assuming alignment.
        const std::pair<const char*, Bytes> files[] = {
            {"v2", pvr2(format.version2Type, 2, 2, format.pixels)},
            {"v3", pvr3(format.version3Format, 2, 2, format.pixels)},
            {"v3 with metadata", pvr3(format.version3Format, 2, 2, format.pixels, 0, 15)},
            {"v2 in CCZ", ccz(pvr2(format.version2Type, 2, 2, format.pixels))},
            {"v3 in CCZ", ccz(pvr3(format.version3Format, 2, 2, format.pixels))},
        };
        for (const auto& [how, file] : files) {
            SCOPED_TRACE(std::string(format.name) + " " + how);
            // Exactly the file's bytes, so the sanitizer sees a read past its end.
            Bytes bytes = file;
            bytes.shrink_to_fit();
            DecodedImage image;
            std::string error;
            ASSERT_EQ(decodeImage(bytes, image, error), ImageResult::decoded) << error;
            EXPECT_EQ(image.width, 2);
            EXPECT_EQ(image.height, 2);
            EXPECT_EQ(image.rgba, format.rgba);
            int width = 0, height = 0;
            // The size must also be readable without decoding the picture, and from inside the CCZ
            // wrapper too.
            EXPECT_EQ(readImageHeader(bytes, width, height, error), ImageResult::decoded);
            EXPECT_EQ(width, 2);
            EXPECT_EQ(height, 2);
        }
    }
}

TEST(PvrDecoderTest, RowsComeTopToBottomAndOnlyTheFirstMipmapIsRead) {
    // 3 x 2, the top row red, the bottom row blue, then a 1 x 1 mipmap level of green.
    Bytes pixels;
    for (int i = 0; i < 3; ++i) pixels.insert(pixels.end(), {255, 0, 0, 255});
    for (int i = 0; i < 3; ++i) pixels.insert(pixels.end(), {0, 0, 255, 255});
    // These four bytes lie past the 24 that a 3 x 2 picture needs. They must be neither decoded
    // nor taken for damage.
    pixels.insert(pixels.end(), {0, 255, 0, 255});
    DecodedImage image;
    std::string error;
    ASSERT_EQ(decodeImage(pvr3({'r', 'g', 'b', 'a', 8, 8, 8, 8}, 3, 2, pixels), image, error),
              ImageResult::decoded);
    ASSERT_EQ(image.rgba.size(), 24u);
    // The first 12 bytes are the top row of three pixels. A decoder that flipped the picture would
    // put blue here.
    EXPECT_EQ(Bytes(image.rgba.begin(), image.rgba.begin() + 12), Bytes(pixels.begin(), pixels.begin() + 12));
    EXPECT_EQ(Bytes(image.rgba.begin() + 12, image.rgba.end()),
              Bytes(pixels.begin() + 12, pixels.begin() + 24));
}

TEST(PvrDecoderTest, PremultipliedColoursAreDividedBackByTheirAlpha) {
    // One pixel for each situation: half transparent, fully transparent, opaque, and a red larger
    // than its alpha.
    const Bytes pixels = {64, 32, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255, 200, 10, 10, 100};
    constexpr std::uint32_t kPremultiplied = 0x02;
    DecodedImage image;
    std::string error;
    ASSERT_EQ(decodeImage(pvr3({'r', 'g', 'b', 'a', 8, 8, 8, 8}, 2, 2, pixels, kPremultiplied), image, error),
              ImageResult::decoded);
    // A colour over its alpha is capped at full.
    EXPECT_EQ(image.rgba, (Bytes{128, 64, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255, 255, 26, 26, 100}));
    // Without the flag the colours are taken as they are.
    ASSERT_EQ(decodeImage(pvr3({'r', 'g', 'b', 'a', 8, 8, 8, 8}, 2, 2, pixels), image, error),
              ImageResult::decoded);
    EXPECT_EQ(image.rgba, pixels);
}

TEST(PvrDecoderTest, DamagedLyingAndUnsupportedFilesAreRefusedWithTheirReason) {
    // The pixel values don't matter in this test. The three files built from them are sound, and
    // each damaged copy below changes one of them in one place.
    const Bytes rgba4 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Bytes v2 = pvr2(0x12, 2, 2, rgba4);
    const Bytes v3 = pvr3({'r', 'g', 'b', 'a', 8, 8, 8, 8}, 2, 2, rgba4);
    const Bytes wrapped = ccz(v3);
    Bytes truncatedZlib = wrapped;
    // The zlib checksum at the end is 4 bytes, so cutting 6 also takes the end of the compressed
    // data.
    truncatedZlib.resize(truncatedZlib.size() - 6);
    Bytes garbageAfterHeader = wrapped;
    // The 16 bytes of the CCZ header stay as they were, so the file is recognised and the failure
    // comes from inflating the body.
    std::memset(&garbageAfterHeader[16], 0x5A, garbageAfterHeader.size() - 16);
    Bytes encrypted = wrapped;
    encrypted[3] = 'p';
    Bytes newer = wrapped;
    newer[7] = 3;
    // Metadata of 8 bytes, and the pixels 8 bytes short.
    Bytes metadataOverPixels = pvr3({'r', 'g', 'b', 'a', 8, 8, 8, 8}, 2, 2, rgba4, 0, 8);
    // 52 + 8 + 16 - 8 is 68 bytes, the length of a whole file without metadata. A length check
    // that left the metadata out would pass this file and read past its end.
    metadataOverPixels.resize(metadataOverPixels.size() - 8);
    struct Case {
        const char* name;
        Bytes bytes;
        ImageResult result;
        const char* reason;
    };
    // 4000 x 4001 is 16,004,000 pixels with both sides under 4096, so only the pixel limit can
    // refuse it, while 5000 x 10 breaks only the side limit. Both come without pixels and must
    // still be called too large, so the size has to be judged before the length. The 60 bytes that
    // are no PVR are longer than a header, so they can't be refused merely for being short.
    const Case cases[] = {
        {"v2 pixels cut short", Bytes(v2.begin(), v2.end() - 1), ImageResult::unreadable, "truncated PVR"},
        {"v3 pixels cut short", Bytes(v3.begin(), v3.end() - 5), ImageResult::unreadable, "truncated PVR"},
        {"header cut short", Bytes(v3.begin(), v3.begin() + 40), ImageResult::unreadable,
         "less than its header"},
        {"metadata taking the pixels' place", metadataOverPixels, ImageResult::unreadable, "truncated PVR"},
        {"over 4096 on a side", pvr3({'r', 'g', 'b', 'a', 8, 8, 8, 8}, 5000, 10, {}), ImageResult::tooLarge,
         "over the limit"},
        {"over 16 megapixels", pvr2(0x12, 4000, 4001, {}), ImageResult::tooLarge, "over the limit"},
        {"no pixels", pvr2(0x12, 0, 4, {}), ImageResult::unreadable, "0 x 4"},
        {"v2 PVRTC", pvr2(0x19, 8, 8, Bytes(32)), ImageResult::unreadable, "compressed pixel format PVRTC"},
        {"v2 ETC1", pvr2(0x36, 8, 8, Bytes(32)), ImageResult::unreadable, "compressed pixel format ETC1"},
        {"v3 PVRTC", pvr3Compressed(3, 8, 8), ImageResult::unreadable, "compressed pixel format PVRTC"},
        {"v3 ETC1", pvr3Compressed(6, 8, 8), ImageResult::unreadable, "compressed pixel format ETC1"},
        {"v3 ETC2 in CCZ", ccz(pvr3Compressed(23, 8, 8)), ImageResult::unreadable,
         "compressed pixel format ETC2"},
        {"v3 BGRA8888", pvr3({'b', 'g', 'r', 'a', 8, 8, 8, 8}, 2, 2, rgba4), ImageResult::unreadable,
         "bgra8888 is not read"},
        {"v2 twiddled", pvr2(0x12, 2, 2, rgba4, 1 << 9), ImageResult::unreadable, "twiddled"},
        {"v2 cube map", pvr2(0x12, 2, 2, rgba4, 0, 6), ImageResult::unreadable, "6 surfaces"},
        {"v3 volume", pvr3({'r', 'g', 'b', 'a', 8, 8, 8, 8}, 2, 2, rgba4, 0, 0, 4), ImageResult::unreadable,
         "depth 4"},
        {"CCZ declaring fewer bytes than it holds", ccz(v3, static_cast<std::int64_t>(v3.size()) - 1),
         ImageResult::unreadable, "more than the"},
        {"CCZ declaring more bytes than it holds", ccz(v3, static_cast<std::int64_t>(v3.size()) + 100),
         ImageResult::unreadable, "not the"},
        {"CCZ declaring more than any picture", ccz(v3, 0xF0000000), ImageResult::tooLarge, "over the limit"},
        {"CCZ of bzip2", ccz(v3, -1, 1), ImageResult::unreadable, "not zlib"},
        {"CCZ newer than version 2", newer, ImageResult::unreadable, "newer than 2"},
        {"encrypted CCZ", encrypted, ImageResult::unreadable, "encrypted"},
        {"CCZ cut short", truncatedZlib, ImageResult::unreadable, "CCZ data damaged"},
        {"CCZ of no zlib data", garbageAfterHeader, ImageResult::unreadable, "CCZ data damaged"},
        {"CCZ header cut short", Bytes(wrapped.begin(), wrapped.begin() + 10), ImageResult::unreadable,
         "truncated CCZ"},
        {"CCZ header alone", Bytes(wrapped.begin(), wrapped.begin() + 16), ImageResult::unreadable,
         "CCZ data damaged"},
        {"CCZ wrapping no PVR", ccz(Bytes(60, 7)), ImageResult::unreadable, "not a PVR texture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        std::string error;
        EXPECT_EQ(decodeImage(c.bytes, image, error), c.result);
        // Only part of the message is compared, enough to prove that the file was refused for the
        // intended reason and not by another check that happened to fail first.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused file leaves the image as it was constructed, with no size and no pixels.
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.rgba.empty());
        // A header refused alone gives the same reason; one that reads leaves the pixels to fail.
        int width = 0, height = 0;
        std::string headerError;
        // Reading the header alone can succeed on a file whose pixels are cut short, so agreement
        // is asked only where it fails. Then the result and the whole message must match those of
        // the full decode.
        ImageResult header = readImageHeader(c.bytes, width, height, headerError);
        if (header != ImageResult::decoded) {
            EXPECT_EQ(header, c.result);
            EXPECT_EQ(headerError, error);
        }
    }
}

using PvrTextureTest = testing::AssetTest;

TEST_F(PvrTextureTest, TheTextureCacheLoadsCczAndBarePvrFilesByTheirBytes) {
    // Index 3 is RGB565, whose stored pixels differ from their RGBA, so a match below proves that
    // they were converted.
    const FormatCase& rgb565 = kFormats[3];
    const Bytes wrapped = ccz(pvr2(rgb565.version2Type, 2, 2, rgb565.pixels));
    const Bytes bare = pvr3(rgb565.version3Format, 2, 2, rgb565.pixels);
    // The file is held as a string because writeResource takes one; the iterator pair keeps zero
    // bytes, where a C string would end at the first.
    writeResource("sheets/park.pvr.ccz", std::string(wrapped.begin(), wrapped.end()));
    writeResource("sheets/park.pvr", std::string(bare.begin(), bare.end()));
    for (const char* file : {"sheets/park.pvr.ccz", "sheets/park.pvr"}) {
        SCOPED_TRACE(file);
        Texture* texture = TextureCache::shared().addImage(file);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->contentSize(), Size(2, 2));
        // The wrapped version 2 file and the bare version 3 file must give the same pixels.
        EXPECT_EQ(texture->pixels(), rgb565.rgba);
    }
    // A compressed texture is refused with one line naming the file and the reason.
    const Bytes pvrtc = ccz(pvr3Compressed(2, 8, 8));
    // The refusal is that of the decoder test, but here it has to come through the cache as a null
    // texture.
    writeResource("sheets/gpu.pvr.ccz", std::string(pvrtc.begin(), pvrtc.end()));
    EXPECT_EQ(TextureCache::shared().addImage("sheets/gpu.pvr.ccz"), nullptr);
    // The file name may appear in one line only, so a failed load doesn't fill the log by
    // reporting the same picture twice.
    ASSERT_EQ(logLinesContaining("gpu.pvr.ccz"), 1);
    EXPECT_EQ(logLinesContaining("compressed pixel format PVRTC"), 1);
}

}  // namespace
}  // namespace engine
