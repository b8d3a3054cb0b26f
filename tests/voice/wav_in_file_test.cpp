/*
 * Feeds WavInFile small WAV files built byte by byte and checks what it reads, refuses or reports.
 * The tests write fixtures into a TempDir, open them and pull values out through the int16, raw
 * byte or float form of read(). A table of chunk layouts covers parsing; later tests cover reading
 * in pieces, the conversion for each sample depth and the error texts. Failures are expected as
 * std::runtime_error, whose text thrownBy() hands back for comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "voice/wav_file.h"
#include "voice_test_support.h"

using namespace voicetest;

namespace {

const std::string kCorrupt = "Input file is corrupt or not a WAV file";
const std::vector<std::int16_t> kSamples = {1, -2, 300, -32768, 32767};

// Only std::runtime_error is turned into text; another exception type passes through and fails the
// calling test.
std::string thrownBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

struct ReaderCase {
    const char* name;
    std::string bytes;
    std::vector<std::int16_t> expected;  // the values read; ignored when refused
    bool refused = false;
};

// Accepted rows must describe mono, 22050 Hz and 16 bits, because the test asserts those values
// for each of them. A declared length may disagree with its body: 5 bytes over three values gives
// two whole values, {7, 8}. The "cut inside fmt" row keeps 12 bytes of RIFF header, 8 of chunk
// header and 10 of the 16 body bytes. Strings with embedded zero bytes need their explicit size,
// or they would end at the first zero.
std::vector<ReaderCase> readerCases() {
    const std::string fmt = fmtChunk(1, 22050, 16);
    const std::string data = chunk("data", pcm16(kSamples));
    return {
        {"plain", riff(fmt + data), kSamples},
        {"list chunk between fmt and data",
         riff(fmt + chunk("LIST", std::string("INFOISFT\x04\0\0\0abc\0", 16)) + data), kSamples},
        {"chunk before fmt", riff(chunk("junk", std::string(6, 'j')) + fmt + data), kSamples},
        // No pad byte is skipped after an odd-length chunk: "data" follows the third byte directly.
        {"odd chunk without pad byte", riff(fmt + chunk("odd ", "abc") + data), kSamples},
        {"fmt of 18 bytes", riff(fmtChunk(1, 22050, 16, 2) + data), kSamples},
        {"fmt of 40 bytes", riff(fmtChunk(1, 22050, 16, 24) + data), kSamples},
        // Only the characters before the first zero byte are checked.
        {"id with a zero byte", riff(fmt + chunk(std::string("ab\0\x80", 4), "xy") + data), kSamples},
        {"declared data shorter than the file", riff(fmt + chunk("data", 4, pcm16(kSamples))), {1, -2}},
        {"file shorter than its data length", riff(fmt + chunk("data", 1000, pcm16(kSamples))), kSamples},
        {"odd data length", riff(fmt + chunk("data", 5, pcm16({7, 8, 9}))), {7, 8}},
        {"no samples", riff(fmt + chunk("data", "")), {}},

        {"character above z in an id", riff(fmt + chunk("LI\x80T", "abcd") + data), {}, true},
        {"brace just above z", riff(fmt + chunk("{ist", "abcd") + data), {}, true},
        {"control character in an id", riff(fmt + chunk("LI\x1fT", "abcd") + data), {}, true},
        {"big-endian RIFX", riff(fmt + data, "RIFX"), {}, true},
        {"missing WAVE", riff(fmt + data, "RIFF", "AVI "), {}, true},
        {"data before fmt", riff(data + fmt), {}, true},
        {"no data chunk", riff(fmt), {}, true},
        {"no fmt chunk", riff(data), {}, true},
        {"cut inside fmt", riff(fmt).substr(0, 30), {}, true},
        {"cut inside a chunk id", riff(fmt) + "da", {}, true},
        {"cut inside a chunk length", riff(fmt) + "data" + std::string("\x05\0", 2), {}, true},
        {"skipped chunk longer than the file", riff(fmt + chunk("LIST", 0xFFFFFFF0u, "abc")), {}, true},
        {"negative fmt length", riff(chunk("fmt ", 0x80000000u, std::string(16, '\0')) + data), {}, true},
        {"only the RIFF header", riff(""), {}, true},
        {"empty file", "", {}, true},
    };
}

}  // namespace

TEST(WavInFile, ReadsOrRefusesEachFixture) {
    TempDir dir;
    for (const ReaderCase& c : readerCases()) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file("case.wav");
        writeFile(path, c.bytes);
        if (c.refused) {
            EXPECT_EQ(thrownBy([&] { WavInFile in(path); }), kCorrupt);
            continue;
        }
        WavInFile in(path);
        EXPECT_EQ(in.getSampleRate(), 22050u);
        EXPECT_EQ(in.getNumBits(), 16u);
        EXPECT_EQ(in.getNumChannels(), 1u);
        // Room for 100 values is more than any row holds, so read() has to return a short count;
        // the 0x5555 filler makes a slot that was counted but not written show up as a mismatch.
        std::vector<std::int16_t> got(100, 0x5555);
        got.resize(std::size_t(in.read(got.data(), int(got.size()))));
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(in.eof());
        EXPECT_EQ(in.read(got.data(), 10), 0);
    }
}

TEST(WavInFile, ReadsInPiecesAndStopsAtTheDeclaredLength) {
    TempDir dir;
    std::string path = dir.file("pieces.wav");
    // The five values take 10 bytes and the LIST chunk follows directly, so reading past the
    // declared length would return its bytes as samples.
    writeFile(path, riff(fmtChunk(2, 8000, 16) + chunk("data", pcm16(kSamples)) + chunk("LIST", "trailing")));
    WavInFile in(path);
    EXPECT_EQ(in.getNumChannels(), 2u);
    EXPECT_EQ(in.getSampleRate(), 8000u);
    std::int16_t values[8] = {};
    // Counts are single values, not stereo frames: 2 is one frame, and the 3 left afterwards are
    // one and a half.
    EXPECT_EQ(in.read(values, 2), 2);
    EXPECT_FALSE(in.eof());
    EXPECT_EQ(in.read(values + 2, 0), 0);
    EXPECT_EQ(in.read(values + 2, 8), 3);  // only what is left of the data
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(std::vector<std::int16_t>(values, values + 5), kSamples);
}

TEST(WavInFile, WidensEightBitSamples) {
    TempDir dir;
    std::string path = dir.file("eight.wav");
    // Each byte b becomes (b - 128) * 256: 0x00 gives -32768, 0x80 gives 0 and 0xff gives 127 *
    // 256 = 32512, so the top stays short of 32767.
    writeFile(path, riff(fmtChunk(1, 11025, 8) + chunk("data", std::string("\x00\x80\xff\x01\x7f", 5))));
    WavInFile in(path);
    std::int16_t values[8];
    // ASSERT stops the test on a wrong count, since the comparison below reads five elements of an
    // array that starts uninitialised.
    ASSERT_EQ(in.read(values, 8), 5);
    EXPECT_EQ(std::vector<std::int16_t>(values, values + 5),
              (std::vector<std::int16_t>{-32768, 0, 32512, -32512, -256}));
    EXPECT_TRUE(in.eof());
}

TEST(WavInFile, ReadsRawEightBitBytes) {
    TempDir dir;
    std::string path = dir.file("raw.wav");
    // Four bytes follow a declared length of 3, so 0x40 must stay unread.
    writeFile(path, riff(fmtChunk(1, 11025, 8) + chunk("data", 3, "\x10\x20\x30\x40")));
    WavInFile in(path);
    std::uint8_t bytes[4] = {};
    EXPECT_EQ(in.read(bytes, 4), 3);
    EXPECT_EQ(std::vector<int>(bytes, bytes + 3), (std::vector<int>{0x10, 0x20, 0x30}));
    EXPECT_TRUE(in.eof());
}

// Eight bits is a depth that all three forms of read() accept. Each call gets a fresh reader, so
// the 0 comes from the empty chunk and not from an earlier read reaching the end.
TEST(WavInFile, EmptyDataReadsNothingInEveryForm) {
    TempDir dir;
    std::string path = dir.file("empty.wav");
    writeFile(path, riff(fmtChunk(1, 8000, 8) + chunk("data", "")));
    std::int16_t values[4];
    std::uint8_t bytes[4];
    float floats[4];
    EXPECT_EQ(WavInFile(path).read(values, 4), 0);
    EXPECT_EQ(WavInFile(path).read(bytes, 4), 0);
    EXPECT_EQ(WavInFile(path).read(floats, 4), 0);
}

TEST(WavInFile, ConvertsEachDepthToFloats) {
    struct FloatCase {
        unsigned bits;
        std::string samples;
        std::vector<float> expected;
    };
    // Signed values are divided by half their range: 8-bit 0xff is (255 - 128) / 128 = 0.9921875,
    // and 24-bit 0x000001 is 1 / 8388608. The results are exact binary fractions, so equality is a
    // fair test. For 32 bits, 0x7FFFFFFF gives 1.0 because a float's 24-bit significand rounds
    // 2147483647 up to 2147483648.
    const std::vector<FloatCase> cases = {
        {8, std::string("\x00\x80\xff\x40", 4), {-1.0f, 0.0f, 0.9921875f, -0.5f}},
        {16,
         pcm16({-32768, 0, 16384, 32767, -1}),
         {-1.0f, 0.0f, 0.5f, 0.999969482421875f, -0.000030517578125f}},
        {24,
         std::string("\x00\x00\x80"
                     "\x01\x00\x00"
                     "\xff\xff\xff"
                     "\xff\xff\x7f"
                     "\x00\x00\x40",
                     15),
         {-1.0f, 1.1920928955078125e-7f, -1.1920928955078125e-7f, 0.99999988079071044921875f, 0.5f}},
        {32,
         le32(0x80000000u) + le32(0x7FFFFFFFu) + le32(0x40000000u) + le32(0xFFFFFFFFu),
         {-1.0f, 1.0f, 0.5f, -4.656612873077393e-10f}},
    };
    TempDir dir;
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.bits);
        std::string path = dir.file("float.wav");
        // At 8 bits one more byte would be a whole value, so that case gets none. The 16-bit case
        // declares 11 bytes for five values, and eof() must still become true.
        std::string partialValue = c.bits > 8 ? "\x01" : "";  // a trailing byte short of a whole value
        writeFile(path, riff(fmtChunk(1, 44100, c.bits) + chunk("data", c.samples + partialValue)));
        WavInFile in(path);
        std::vector<float> got(16);
        got.resize(std::size_t(in.read(got.data(), int(got.size()))));
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(in.eof());
    }
}

TEST(WavInFile, FailureMessages) {
    TempDir dir;
    auto wavOfDepth = [&](unsigned bits) {
        std::string path = dir.file("depth" + std::to_string(bits) + ".wav");
        writeFile(path, riff(fmtChunk(1, 8000, bits) + chunk("data", std::string(12, '\0'))));
        return path;
    };
    std::int16_t values[4];
    std::uint8_t bytes[4];
    float floats[4];
    const std::string missing = dir.file("missing.wav");

    EXPECT_EQ(thrownBy([&] { WavInFile in(missing); }),
              "Error : Unable to open file \"" + missing + "\" for reading.");
    // Opening a 24-bit file succeeds, as the float test shows; it is the int16 form of read() that
    // refuses the depth.
    EXPECT_EQ(
        thrownBy([&] { WavInFile(wavOfDepth(24)).read(values, 4); }),
        "\nOnly 8/16 bit sample WAV files supported in integer compilation. Can't open WAV file with 24 bit "
        "sample format. ");
    EXPECT_EQ(
        thrownBy([&] { WavInFile(wavOfDepth(32)).read(values, 4); }),
        "\nOnly 8/16 bit sample WAV files supported in integer compilation. Can't open WAV file with 32 bit "
        "sample format. ");
    EXPECT_EQ(thrownBy([&] { WavInFile(wavOfDepth(16)).read(bytes, 4); }),
              "Error: WavInFile::read(char*, int) works only with 8bit samples.");
    EXPECT_EQ(
        thrownBy([&] { WavInFile(wavOfDepth(40)).read(floats, 4); }),
        "\nOnly 8/16/24/32 bit sample WAV files supported. Can't open WAV file with 40 bit sample format. ");
    // With 4 bits and one channel the fixture's block size is 4 / 8 = 0, and the message must
    // still name the depth.
    EXPECT_EQ(
        thrownBy([&] { WavInFile(wavOfDepth(4)).read(floats, 4); }),
        "\nOnly 8/16/24/32 bit sample WAV files supported. Can't open WAV file with 4 bit sample format. ");
}
