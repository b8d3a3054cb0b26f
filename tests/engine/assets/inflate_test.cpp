/*
 * Packs known bytes with the test support code and inflates them again, to check that the output
 * limit is exact and that damaged input is told apart from input that is merely too large. The
 * base64 decoder is tested here as well, against texts it must accept and texts it must refuse.
 */
#include "engine/assets/inflate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/base64.h"
#include "support/packed_bytes.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::deflated;
using testing::Wrapper;

// The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256 is
// 1792 + 1, which is 1 in eight bits. Output copied from the wrong place therefore shows up.
Bytes counting(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

InflateResult inflateAll(const Bytes& in, Deflated wrapper, std::size_t limit, Bytes& out,
                         std::string& error) {
    return inflateBytes(in.data(), in.size(), wrapper, limit, out, error);
}

TEST(InflateTest, BothWrappersInflateWholeUpToAndAtTheLimit) {
    const Bytes original = counting(200'000);
    for (Wrapper wrapper : {Wrapper::zlib, Wrapper::gzip}) {
        SCOPED_TRACE(wrapper == Wrapper::zlib ? "zlib" : "gzip");
        Bytes out;
        std::string error;
        // The limit equals the original size, so output that exactly fills it must count as
        // complete.
        EXPECT_EQ(inflateAll(deflated(original, wrapper), Deflated::zlibOrGzip, original.size(), out, error),
                  InflateResult::complete)
            << error;
        EXPECT_EQ(out, original);
    }
    // zlib alone takes no gzip stream.
    Bytes out;
    std::string error;
    EXPECT_EQ(inflateAll(deflated(original, Wrapper::gzip), Deflated::zlib, original.size(), out, error),
              InflateResult::damaged);
    EXPECT_FALSE(error.empty());
}

TEST(InflateTest, ABombStopsAtTheLimitAndDamageSaysWhy) {
    // 8 MiB of zeros deflate to some 8 KiB.
    const Bytes bomb = deflated(Bytes(8 << 20), Wrapper::gzip);
    ASSERT_LT(bomb.size(), 10'000u);
    Bytes out;
    std::string error;
    EXPECT_EQ(inflateAll(bomb, Deflated::zlibOrGzip, 1 << 20, out, error), InflateResult::overLimit);
    // On reaching the limit, the output holds exactly that many bytes and no more.
    EXPECT_EQ(out.size(), std::size_t{1} << 20);
    // One byte under the true size is over the limit, and the exact size on the next line is not.
    EXPECT_EQ(inflateAll(bomb, Deflated::zlibOrGzip, (8 << 20) - 1, out, error), InflateResult::overLimit);
    EXPECT_EQ(inflateAll(bomb, Deflated::zlibOrGzip, 8 << 20, out, error), InflateResult::complete);

    Bytes truncated = deflated(counting(5000), Wrapper::zlib);
    truncated.resize(truncated.size() / 2);
    EXPECT_EQ(inflateAll(truncated, Deflated::zlib, 10'000, out, error), InflateResult::damaged);
    EXPECT_EQ(error, "the data ends early");
    // These bytes start neither a zlib nor a gzip stream. Empty input, checked next, is damaged
    // too and not a complete stream of nothing.
    EXPECT_EQ(inflateAll(Bytes{'P', 'K', 3, 4, 0, 0}, Deflated::zlibOrGzip, 10'000, out, error),
              InflateResult::damaged);
    EXPECT_EQ(inflateAll(Bytes{}, Deflated::zlibOrGzip, 10'000, out, error), InflateResult::damaged);
}

TEST(Base64Test, DecodesPaddedUnpaddedAndWrappedTextAndRefusesTheRest) {
    // Padding may be left off: eleven characters give 8 bytes, as the same text does with its "=".
    // Spaces, tabs and line ends are skipped. "+/8=" uses the last two letters of the alphabet, 62
    // and 63, and gives 0xfb 0xff.
    const std::pair<const char*, std::string> good[] = {
        {"", ""},
        {"TWVycml2YWxl", "Merrivale"},
        {"TWVycml2YWw=", "Merrival"},
        {"TWVycml2YWw", "Merrival"},
        {"TWVycml2YQ==", "Merriva"},
        {"TWVy\n cml2\r\n\tYQ==\n", "Merriva"},
        {"+/8=", "\xfb\xff"},
    };
    for (const auto& [text, bytes] : good) {
        SCOPED_TRACE(text);
        std::optional<Bytes> decoded = decodeBase64(text);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), bytes);
    }
    // In order: a foreign character, a single character left over (6 bits, too few for a byte),
    // padding in the middle, too much padding, padding alone, a character after padding, and the
    // URL variant of the alphabet.
    for (const char* text : {"TWVy*ml2", "TWVycml2Y", "TW=Vy", "TWVycml2YQ===", "====", "TQ=x", "-_8="}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(decodeBase64(text).has_value());
    }
}

}  // namespace
}  // namespace engine
