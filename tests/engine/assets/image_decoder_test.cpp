/*
 * Decodes committed pictures and hand-built byte strings through decodeImage, and checks the
 * pixels, the result code and the error text. The helpers build PNG files chunk by chunk with true
 * checksums, so a refusal comes from the one thing a case gets wrong and not from a bad CRC. JPEG
 * cases are cut or altered copies of the fixture pictures. In builds with the address sanitizer,
 * allocation hooks also record the largest single request, which shows whether a claimed size was
 * believed before it was checked.
 */
#include "engine/assets/image_decoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime calls these on every allocation of the process.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#endif

#include "asset_test_fixture.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG stores its numbers with the highest byte first: 4097 goes out as 0, 0, 16, 1.
void appendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The checksum PNG puts after each chunk, taken over the bytes from `from` to the end. An empty
// range gives 0.
std::uint32_t crc32(const Bytes& bytes, std::size_t from) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        // 0 minus the low bit is all ones when the bit is set and zero when it isn't, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendChunk(Bytes& png, const char* type, const Bytes& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // The length counts the data alone, but the CRC covers the type and the data, so its start is
    // noted after the length has been written.
    std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(png, crc32(png, start));
}

// A PNG of 8-bit RGBA with the given size whose only data chunk is empty: the header is sound,
// the pixels are not there.
Bytes pngWithEmptyData(std::uint32_t width, std::uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // depth, RGBA, deflate, adaptive filters, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", {});
    appendChunk(png, "IEND", {});
    return png;
}

// A JPEG cut half way through its scan.
Bytes truncatedScan(const std::string& name) {
    Bytes jpeg = testing::imageFixture(name);
    // The headers and tables before the first scan marker are kept whole, with half of what
    // follows. With the marker at 300 in a file of 500 bytes, 400 remain, so the header reads well
    // and only the pixel data runs out.
    std::size_t scan = testing::jpegMarker(jpeg, 0xda);
    jpeg.resize(scan + (jpeg.size() - scan) / 2);
    return jpeg;
}

TEST(ImageDecoderTest, DecodesEveryKindOfPngAndJpegToRgba) {
    // Solid pictures of 8 x 6 in (200, 40, 90), or its grey 94, in the common colour types.
    struct Case {
        const char* file;
        std::uint8_t r, g, b, a;
        int tolerance;  // JPEG is lossy
    };
    // The grey follows from the usual brightness weights: 0.299 x 200 + 0.587 x 40 + 0.114 x 90 is
    // 93.5, rounded to 94.
    const Case cases[] = {
        {"solid-rgb.jpg", 200, 40, 90, 255, 6},       {"solid-progressive.jpg", 200, 40, 90, 255, 6},
        {"solid-grey.jpg", 94, 94, 94, 255, 3},       {"solid-cmyk.jpg", 200, 40, 90, 255, 8},
        {"solid-palette.png", 200, 40, 90, 255, 0},   {"solid-grey16.png", 94, 94, 94, 255, 0},
        {"solid-grey-alpha.png", 94, 94, 94, 128, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DecodedImage image;
        std::string error;
        ASSERT_EQ(decodeImage(testing::imageFixture(c.file), image, error), ImageResult::decoded) << error;
        EXPECT_EQ(image.width, 8);
        EXPECT_EQ(image.height, 6);
        ASSERT_EQ(image.rgba.size(), 8u * 6u * 4u);
        // Column 4 of row 3, inside the picture and away from its edges: index 28, byte 112.
        const std::uint8_t* pixel = &image.rgba[(3 * 8 + 4) * 4];
        EXPECT_NEAR(pixel[0], c.r, c.tolerance);
        EXPECT_NEAR(pixel[1], c.g, c.tolerance);
        EXPECT_NEAR(pixel[2], c.b, c.tolerance);
        // Alpha is compared exactly even for JPEG, which stores none and must come out fully
        // opaque.
        EXPECT_EQ(pixel[3], c.a);
    }
}

TEST(ImageDecoderTest, InterlacedPngComesOutInRowOrder) {
    // 9 x 7, pixel (x, y) = (20x, 30y, 100, 255), stored in the seven interlaced passes.
    DecodedImage image;
    std::string error;
    ASSERT_EQ(decodeImage(testing::imageFixture("gradient-interlaced.png"), image, error),
              ImageResult::decoded)
        << error;
    ASSERT_EQ(image.width, 9);
    ASSERT_EQ(image.height, 7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
            // The first interlaced pass holds columns 0 and 8 of row 0. A decoder that left pixels
            // in stored order would put red 160 at column 1, where 20 is expected.
            const std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>(y * 9 + x) * 4];
            // Copied into ints so that a failure prints numbers instead of characters.
            ASSERT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{20 * x, 30 * y, 100, 255}))
                << x << ", " << y;
        }
    }
}

TEST(ImageDecoderTest, DamagedPicturesFailCleanlyAndLeaveTheResultAlone) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // In the first case the table's first two counts are 0x8a, or 138 each, and already add up to
    // 276. The text case begins with another picture format's signature, which must be refused
    // like any other unknown bytes.
    const Case cases[] = {
        // Huffman table counts adding up to more than 256 codes.
        {"huffman counts over 256", {0xff, 0xd8, 0xff, 0xc4, 0x00, 0x1f, 0x00, 0x8a, 0x8a}},
        {"PNG with an empty data chunk", pngWithEmptyData(1, 1)},
        {"JPEG cut in its scan", truncatedScan("photo-17x9.jpg")},
        {"progressive JPEG cut in its scans", truncatedScan("solid-progressive.jpg")},
        {"JPEG start only", {0xff, 0xd8}},
        {"PNG signature only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}},
        {"zero-sized JPEG frame", testing::jpegClaiming(testing::imageFixture("solid-grey.jpg"), 0, 0)},
        {"text", {'G', 'I', 'F', '8', '9', 'a'}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        // A marker value: it must still be there after the failure, which shows that a failed
        // decode doesn't write to the caller's image.
        image.width = 7;
        std::string error;
        EXPECT_EQ(decodeImage(c.bytes, image, error), ImageResult::unreadable);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image.width, 7);
        EXPECT_TRUE(image.rgba.empty());
    }
}

#if defined(__SANITIZE_ADDRESS__)
// A 1 x 1 PNG header followed by a chunk that claims `claimed` bytes and holds a few.
Bytes pngClaimingChunk(const char* type, std::uint32_t claimed) {
    Bytes png = pngWithEmptyData(1, 1);
    // The header chunk takes 4 bytes of length, 4 of type, 13 of data and 4 of CRC, which makes
    // 25. Cutting here drops the data and end chunks, so the lying chunk comes next.
    png.resize(8 + 25);  // signature and header chunk
    appendBigEndian(png, claimed);
    png.insert(png.end(), type, type + 4);
    // A one-letter keyword, its terminator, the compression method and the start of a zlib stream.
    // That is enough for a reader to begin on the chunk before it finds the rest absent.
    png.insert(png.end(), {'x', 0, 0, 0x78, 0x9c, 0, 0, 0, 0});
    return png;
}

// The largest single request since the last reset. It is atomic because the hook is called from
// whichever thread allocates.
std::atomic<std::size_t> largestAllocation{0};
void noteAllocation(const volatile void*, std::size_t size) {
    std::size_t seen = largestAllocation.load();
    // A failed exchange reloads `seen`, so the loop ends as soon as another thread has recorded
    // something at least as large. The hook runs inside the allocator and must not allocate
    // anything itself.
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
// The installer takes a pair of hooks; frees are of no interest here.
void noteFree(const volatile void*) {}
#endif

TEST(ImageDecoderTest, SizesAFileClaimsAreRefusedBeforeAnythingThatLargeIsAllocated) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are watched through the sanitizer runtime";
#else
    struct Case {
        const char* name;
        Bytes bytes;
        ImageResult expected;
        bool allocatesLittle;  // under 1 MB at a time
    };
    // 4096 x 4096 keeps to the side limit but has 16,777,216 pixels, while 4096 x 3900 has
    // 15,974,400 and passes. The last two cases may allocate their full output, and 4096 x 64 x 4
    // bytes is exactly 1 MiB, so the bound below isn't asked of them. The chunk length 0x7c000000
    // is still one that PNG allows, so it can't be refused as malformed.
    const Case cases[] = {
        {"333-byte grey JPEG claiming 23000 x 23000",
         testing::jpegClaiming(testing::imageFixture("solid-grey.jpg"), 23000, 23000), ImageResult::tooLarge,
         true},
        {"PNG claiming 16000 x 16000", pngWithEmptyData(16000, 16000), ImageResult::tooLarge, true},
        {"JPEG one pixel too wide", testing::jpegClaiming(testing::imageFixture("solid-rgb.jpg"), 4097, 1),
         ImageResult::tooLarge, true},
        {"PNG one pixel too tall", pngWithEmptyData(1, 4097), ImageResult::tooLarge, true},
        {"PNG of 4096 x 4096, over 16 megapixels", pngWithEmptyData(4096, 4096), ImageResult::tooLarge, true},
        // A short file whose text or colour-profile chunk claims 2 GB.
        {"PNG text chunk claiming 2 GB", pngClaimingChunk("zTXt", 0x7c000000), ImageResult::unreadable, true},
        {"PNG profile chunk claiming 2 GB", pngClaimingChunk("iCCP", 0x7c000000), ImageResult::unreadable,
         true},
        // Within the limits the header passes, and the missing pixels are what fail.
        {"PNG of 4096 x 3900", pngWithEmptyData(4096, 3900), ImageResult::unreadable, false},
        {"JPEG of 4096 x 64, cut short",
         testing::jpegClaiming(testing::imageFixture("solid-grey.jpg"), 4096, 64), ImageResult::unreadable,
         false},
    };
    // Static, so the hooks are installed once for the process even if the test is repeated. The
    // installer returns 0 when it fails, and without hooks the size checks would pass with nothing
    // measured.
    static const bool watching = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree) != 0;
    ASSERT_TRUE(watching);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        std::string error;
        // Reset right before the call, so that building the cases and the trace text isn't
        // counted.
        largestAllocation = 0;
        EXPECT_EQ(decodeImage(c.bytes, image, error), c.expected) << error;
        if (c.allocatesLittle) {
            EXPECT_LT(largestAllocation.load(), 1u << 20) << "nothing near the claimed size";
        }
        if (c.expected == ImageResult::tooLarge) {
            EXPECT_NE(error.find("refused"), std::string::npos) << error;
        }
        EXPECT_TRUE(image.rgba.empty());
    }
#endif
}

}  // namespace
}  // namespace engine
