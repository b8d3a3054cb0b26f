/*
 * Checks WavOutFile by comparing the files it leaves, byte for byte, with a header and samples
 * built here, and once by reading a file back through WavInFile. The writer puts down a
 * provisional header on opening and fills in the lengths when destroyed, so tests end its scope
 * before they read the finished file. Opening and writing report failure by throwing, destruction
 * by logging, which LogCapture records. Tests that lower the process's file size limit do so in a
 * child process, because the limit would otherwise stay in force for later tests.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "voice/wav_file.h"
#include "voice_test_support.h"

using namespace voicetest;

namespace {

const std::string kWriteError = "Error while writing to a wav file.";

// An exception from the action unwinds its locals first, so a writer built inside it is already
// destroyed when the text is returned. "(nothing thrown)" is itself an expected result in one of
// the file size limit cases.
std::string thrownBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

// The header is 44 bytes, and the RIFF length counts what follows its own field: 36 more header
// bytes plus the data. With 12 data bytes it is 48, in a file of 56.
std::string header(std::uint32_t dataBytes, unsigned rate, unsigned bits, unsigned channels) {
    unsigned block = bits * channels / 8;
    return "RIFF" + le32(dataBytes + 36) + "WAVEfmt " + le32(16) + le16(1) + le16(std::uint16_t(channels)) +
           le32(rate) + le32(rate * block) + le16(std::uint16_t(block)) + le16(std::uint16_t(bits)) + "data" +
           le32(dataBytes);
}

// The sample bytes of a file made by `write` at the given depth.
template <class Sample>
std::string written(unsigned bits, const std::vector<Sample>& values) {
    TempDir dir;
    std::string path = dir.file("out.wav");
    {
        WavOutFile out(path, 8000, int(bits), 1);
        out.write(values.data(), int(values.size()));
    }
    std::string bytes = readFile(path);
    // The data length is taken from the file's real size, so this checks that the header agrees
    // with the file; the sample bytes are left to the caller.
    EXPECT_EQ(bytes.substr(0, 44), header(std::uint32_t(bytes.size() - 44), 8000, bits, 1));
    return bytes.substr(44);
}

}  // namespace

TEST(WavOutFile, WritingNothingLeavesACompleteEmptyFile) {
    TempDir dir;
    std::string path = dir.file("empty.wav");
    { WavOutFile out(path, 22050, 16, 1); }
    std::string bytes = readFile(path);
    EXPECT_EQ(bytes, header(0, 22050, 16, 1));
    EXPECT_EQ(u32At(bytes, 4), 36u);
}

TEST(WavOutFile, HeaderHoldsZeroLengthsUntilTheWriterIsDestroyed) {
    TempDir dir;
    std::string path = dir.file("stereo.wav");
    const std::vector<std::int16_t> values = {1, -1, 0x1234, -32768, 32767, 7};
    {
        WavOutFile out(path, 44100, 16, 2);
        // Counts are values, not frames. The three calls must add up to 6 values, or 12 bytes, and
        // the empty one must change nothing.
        out.write(values.data(), 4);
        out.write(values.data() + 4, 2);
        out.write(values.data(), 0);
        // The writer is still open, so samples may be waiting in its buffer; only the 44 header
        // bytes are sure to be in the file.
        std::string provisional = readFile(path).substr(0, 44);
        EXPECT_EQ(u32At(provisional, 4), 0u);
        EXPECT_EQ(u32At(provisional, 40), 0u);
    }
    EXPECT_EQ(readFile(path), header(12, 44100, 16, 2) + pcm16(values));
}

TEST(WavOutFile, HeaderFieldsForEachFormat) {
    struct Format {
        unsigned rate, bits, channels, byteRate, block;
    };
    const std::vector<Format> formats = {
        {8000, 8, 1, 8000, 1},
        {44100, 16, 2, 176400, 4},
        {48000, 24, 2, 288000, 6},
        {22050, 12, 3, 88200, 4},  // block size: integer division of 36 bits
    };
    TempDir dir;
    for (const Format& f : formats) {
        SCOPED_TRACE(f.bits);
        std::string path = dir.file("format.wav");
        { WavOutFile out(path, int(f.rate), int(f.bits), int(f.channels)); }
        std::string bytes = readFile(path);
        // The exact size is required first, because the field reads below go through at(), which
        // throws past the end.
        ASSERT_EQ(bytes.size(), 44u);
        EXPECT_EQ(u16At(bytes, 20), 1u);
        EXPECT_EQ(u16At(bytes, 22), f.channels);
        EXPECT_EQ(u32At(bytes, 24), f.rate);
        EXPECT_EQ(u32At(bytes, 28), f.byteRate);
        EXPECT_EQ(u16At(bytes, 32), f.block);
        EXPECT_EQ(u16At(bytes, 34), f.bits);
    }
}

TEST(WavOutFile, WhatIsWrittenReadsBack) {
    TempDir dir;
    std::string path = dir.file("round.wav");
    const std::vector<std::int16_t> values = {0, 100, -100, 32767, -32768, 2, 3};
    {
        WavOutFile out(path, 16000, 16, 1);
        out.write(values.data(), int(values.size()));
    }
    WavInFile in(path);
    EXPECT_EQ(in.getSampleRate(), 16000u);
    std::vector<std::int16_t> got(16);
    got.resize(std::size_t(in.read(got.data(), int(got.size()))));
    EXPECT_EQ(got, values);
    EXPECT_TRUE(in.eof());
}

TEST(WavOutFile, NarrowsSixteenBitValuesToEightBits) {
    // Values are divided by 256, rounding towards zero, before 128 is added: -1 gives 0 and then
    // 0x80, where an arithmetic shift would give 0x7f. -256 gives -1 and then 0x7f, and 32767
    // gives 127 and then 0xff.
    const std::vector<std::int16_t> values = {-1, -256, 32767, -32768, 255, 256, 0};
    EXPECT_EQ(written(8, values), std::string("\x80\x7f\xff\x00\x80\x81\x80", 7));
}

TEST(WavOutFile, WritesRawEightBitBytes) {
    const std::vector<std::uint8_t> bytes = {0, 0x7f, 0xff};
    EXPECT_EQ(written(8, bytes), std::string("\x00\x7f\xff", 3));
}

TEST(WavOutFile, ClampsFloatsToEachDepth) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The scale is 128 with an offset of 128: 0.5 gives 192 (0xc0), and 1.0 would give 256 and is
    // held at 0xff. -0.004 gives 127.488 and must become 0x7f, not the 0x80 that dropping the
    // fraction before the offset would yield. NaN becomes the middle value.
    const std::vector<float> in = {-1.0f, 0.0f, 0.5f, 1.0f, -2.0f, 0.999f, -0.004f, nan, inf, -inf};
    EXPECT_EQ(written(8, in), std::string("\x00\x80\xc0\xff\x00\xff\x7f\x80\xff\x00", 10));

    // Fractions are dropped towards zero: -0.00002 * 32768 is about -0.66 and gives 0, while
    // 0.00004 * 32768 is about 1.31 and gives 1.
    const std::vector<float> in16 = {1.0f, -1.0f, 0.5f, -0.5f, -0.00002f, 0.00004f, 2.0f, nan};
    EXPECT_EQ(written(16, in16), pcm16({32767, -32768, 16384, -16384, 0, 1, 32767, 0}));

    const std::vector<float> in24 = {1.0f, -1.0f, 0.5f, -1.0f / 8388608.0f, -3.0f};
    EXPECT_EQ(written(24, in24), std::string("\xff\xff\x7f"
                                             "\x00\x00\x80"
                                             "\x00\x00\x40"
                                             "\xff\xff\xff"
                                             "\x00\x00\x80",
                                             15));

    const std::vector<float> in32 = {1.0f, -1.0f, 0.5f, -2.0f, inf};
    EXPECT_EQ(written(32, in32), le32(0x7FFFFFFFu) + le32(0x80000000u) + le32(0x40000000u) +
                                     le32(0x80000000u) + le32(0x7FFFFFFFu));
}

TEST(WavOutFile, FailureMessages) {
    TempDir dir;
    const std::string unreachable = dir.file("no-such-folder/out.wav");
    const std::int16_t values[2] = {1, 2};
    const std::uint8_t bytes[2] = {1, 2};
    const float floats[2] = {0.1f, 0.2f};

    EXPECT_EQ(thrownBy([&] { WavOutFile out(unreachable, 8000, 16, 1); }),
              "Error : Unable to open file \"" + unreachable + "\" for writing.");
    EXPECT_EQ(
        thrownBy([&] { WavOutFile(dir.file("a.wav"), 8000, 24, 1).write(values, 2); }),
        "\nOnly 8/16 bit sample WAV files supported in integer compilation. Can't open WAV file with 24 bit "
        "sample format. ");
    EXPECT_EQ(thrownBy([&] { WavOutFile(dir.file("b.wav"), 8000, 16, 1).write(bytes, 2); }),
              "Error: WavOutFile::write(const char*, int) accepts only 8bit samples.");
    EXPECT_EQ(
        thrownBy([&] { WavOutFile(dir.file("c.wav"), 8000, 40, 1).write(floats, 2); }),
        "\nOnly 8/16/24/32 bit sample WAV files supported. Can't open WAV file with 40 bit sample format. ");
    // A device that takes no bytes: the provisional header cannot be written.
    EXPECT_EQ(thrownBy([&] { WavOutFile out("/dev/full", 8000, 16, 1); }), kWriteError);
}

// A device has no length to cut: writing to it completes without a failure.
TEST(WavOutFile, WritesToADevice) {
    LogCapture log;
    // 80000 bytes exceed the writer's 64 KiB buffer, so some go out before destruction. The log is
    // captured around the writer's whole life because a failure at destruction shows up only
    // there.
    const std::vector<std::int16_t> values(40000, 3);
    {
        WavOutFile out("/dev/null", 8000, 16, 1);
        out.write(values.data(), int(values.size()));
    }
    EXPECT_TRUE(log.lines().empty());
}

// Writes 2000 bytes, held in the stream's buffer, to a file that may not grow past 1000 bytes, so
// the header completed at destruction fails. True when exactly the write error was logged.
bool finishUnderFileSizeLimit(const std::string& path) {
    LogCapture log;
    // By default this signal ends the process when a write passes the limit; ignored, the write
    // fails with an error that the writer can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<std::int16_t> values(1000, 5);
    {
        WavOutFile out(path, 8000, 16, 1);
        out.write(values.data(), int(values.size()));
    }
    return log.lines() == std::vector<std::string>{kWriteError};
}

// The failure is logged and the program goes on: an exception leaving the destructor would end it.
TEST(WavOutFileDeathTest, FailedFinalHeaderIsLoggedNotThrown) {
    TempDir dir;
    const std::string path = dir.file("limited.wav");
    // The child returns its verdict as an exit status, since expectations that fail in it would
    // not reach the parent. _Exit runs no destructors, so the child leaves the folder for the
    // parent to remove.
    EXPECT_EXIT(std::_Exit(finishUnderFileSizeLimit(path) ? 0 : 1), testing::ExitedWithCode(0), "");
}

// A file is rewritten in place: whatever was there before, longer or shorter, on either side of
// the writer's 64 KiB buffer, the new file holds exactly the new sound.
TEST(WavOutFile, RewritingAFileLeavesNothingOfTheOldOne) {
    TempDir dir;
    const std::string path = dir.file("again.wav");
    // At two bytes a value, 10 values are 20 bytes and 33000 are 66000, just over the 65536 of the
    // buffer. The order makes the new file sometimes shorter and sometimes longer than the old
    // one.
    for (std::size_t count : {70000u, 10u, 40000u, 0u, 33000u, 100000u}) {
        SCOPED_TRACE(count);
        std::vector<std::int16_t> values(count);
        // Adding the count shifts the pattern from round to round, so samples left from an earlier
        // file would not match.
        for (std::size_t i = 0; i < count; ++i) values[i] = std::int16_t(i * 7 + count);
        {
            WavOutFile out(path, 22050, 16, 1);
            for (std::size_t first = 0; first < count; first += 2048)
                out.write(values.data() + first, int(std::min<std::size_t>(2048, count - first)));
        }
        EXPECT_TRUE(readFile(path) == header(std::uint32_t(2 * count), 22050, 16, 1) + pcm16(values));
    }
}

namespace {

// Under a file size limit, over a longer file left from before: writes `values` sample values,
// 2048 at a time, and destroys the writer. The file must be a sound of no samples afterwards (or,
// when not even its header fitted, empty), and `thrown` and `logged` what the writer reported.
bool failsToEmptySound(const std::string& path, rlim_t limit, std::size_t values, const std::string& thrown,
                       const std::vector<std::string>& logged) {
    // The old file has to be written before the limit is lowered, or it would be cut short itself.
    // It is longer than any sound tried here, so remains of it would show.
    writeFile(path, std::string(150000, 'x'));
    LogCapture log;
    signal(SIGXFSZ, SIG_IGN);
    rlimit fileSize{limit, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &fileSize);
    std::vector<std::int16_t> samples(values, 5);
    std::string message = thrownBy([&] {
        WavOutFile out(path, 8000, 16, 1);
        for (std::size_t first = 0; first < values; first += 2048)
            out.write(samples.data() + first, int(std::min<std::size_t>(2048, values - first)));
    });
    std::string expected = limit < 44 ? "" : header(0, 8000, 16, 1);
    return message == thrown && log.lines() == logged && readFile(path) == expected;
}

}  // namespace

TEST(WavOutFileDeathTest, FailedWriteLeavesASoundOfNoSamples) {
    struct Case {
        const char* name;
        rlim_t limit;
        std::size_t values;
        std::string thrown;
        std::vector<std::string> logged;
    };
    // A limit of 20 cannot hold the 44-byte header. 50000 values are 100000 bytes, which overflow
    // the buffer and pass the limit during write(); the empty log there means that destruction
    // must not report the failure again. 20000 values are 40000 bytes, which fit in the buffer but
    // not under 30000, so nothing fails until destruction.
    const Case cases[] = {
        {"provisional header", 20, 100, kWriteError, {}},
        {"a full buffer, while writing", 60000, 50000, kWriteError, {}},
        {"the last samples, at destruction", 30000, 20000, "(nothing thrown)", {kWriteError}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("limited.wav");
        // Each case runs in its own child, so one limit does not carry over to the next.
        EXPECT_EXIT(std::_Exit(failsToEmptySound(path, c.limit, c.values, c.thrown, c.logged) ? 0 : 1),
                    testing::ExitedWithCode(0), "");
    }
}
