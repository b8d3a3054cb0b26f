#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Uncompressed PCM sound files in the RIFF WAVE container. Every failure throws std::runtime_error
// with a message naming what went wrong.

// The 44-byte header, kept exactly as it lies on disk (little-endian fields at fixed offsets).
struct WavHeader {
    static constexpr std::size_t kSize = 44;
    // Offsets of the fields.
    static constexpr std::size_t kRiffId = 0, kRiffLength = 4, kWaveId = 8, kFmtId = 12, kFormatLength = 16,
                                 kFormatTag = 20, kChannels = 22, kSampleRate = 24, kByteRate = 28,
                                 kBlockSize = 32, kBits = 34, kDataId = 36, kDataLength = 40;
    // The fields after the format length, as many as a "fmt " chunk of 16 bytes holds.
    static constexpr std::size_t kFormatFieldsSize = 16;

    std::uint8_t bytes[kSize] = {};

    std::uint16_t u16(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;
    void setU16(std::size_t offset, std::uint16_t value);
    void setU32(std::size_t offset, std::uint32_t value);
    bool hasId(std::size_t offset, const char (&id)[5]) const;
    void setId(std::size_t offset, const char (&id)[5]);
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using WavStream = std::unique_ptr<std::FILE, FileCloser>;

// An open file descriptor, closed when the object goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// Cuts the file to `length` bytes if it is longer. Only then: on ext4 an ftruncate costs more than
// writing a word's samples, even to the length the file already has. A device has no length.
bool cutTo(int fd, off_t length);
// Writes all `size` bytes at `offset`, however the kernel splits them. False on any failure.
bool writeAt(int fd, const void* bytes, std::size_t size, off_t offset);

// The conversion buffer that one file object reuses for all its conversions.
class WavFileBase {
public:
    WavFileBase() = default;
    WavFileBase(const WavFileBase&) = delete;
    WavFileBase& operator=(const WavFileBase&) = delete;
    virtual ~WavFileBase() = default;

protected:
    // The conversion buffer, at least `bytes` long. It only grows, and always by at least 8 bytes
    // more than asked, so a 3-byte value may be handled as a 4-byte word at any 3-byte step.
    std::uint8_t* getConvBuffer(std::size_t bytes);

private:
    std::unique_ptr<std::uint8_t[]> convBuffer_;
    std::size_t convBufferSize_ = 0;
};

// Reads a WAV file forward, never past its declared data length.
class WavInFile : public WavFileBase {
public:
    // Opens the file ("rb") and parses its headers; the stream then stands at the first sample byte.
    explicit WavInFile(const std::string& path);

    unsigned getSampleRate() const { return header_.u32(WavHeader::kSampleRate); }
    unsigned getNumBits() const { return header_.u16(WavHeader::kBits); }
    unsigned getNumChannels() const { return header_.u16(WavHeader::kChannels); }

    // Reads up to `count` sample values (not frames) and returns how many were read. 16-bit data is
    // copied as it is, 8-bit data is widened to 16 bits; other depths throw.
    int read(std::int16_t* buffer, int count);
    // The raw bytes of an 8-bit file.
    int read(std::uint8_t* buffer, int count);
    // Any depth of 8 to 32 bits, scaled to about -1 .. 1.
    int read(float* buffer, int count);
    // All sample data consumed, or the file ended (or failed) first.
    bool eof() const;

private:
    enum class Block { kMore, kData, kBad };

    void init();
    bool readWavHeaders();
    bool readRIFFBlock();
    Block readHeaderBlock();
    static bool checkCharTags(const std::uint8_t* id);
    // How many of `wanted` bytes are still left of the declared data.
    std::size_t bytesLeft(std::size_t wanted) const;
    std::size_t readBytes(void* buffer, std::size_t bytes);

    // A large stream buffer: samples are taken a few kilobytes at a time, and each read from the
    // file system has a fixed cost. Declared before the stream, which uses it until it closes.
    std::unique_ptr<char[]> streamBuffer_;
    WavStream file_;
    std::uint32_t dataRead_ = 0;
    WavHeader header_;
};

// Writes a WAV file. The header is written with zero lengths at once and completed when the object
// is destroyed. The file is rewritten in place and cut to its new length at the end: creating it
// afresh costs more than the samples, and ext4 flushes a file truncated to zero when it is closed.
class WavOutFile : public WavFileBase {
public:
    // Creates the file or opens it to overwrite it, and writes the provisional header.
    WavOutFile(const std::string& path, int sampleRate, int bits, int channels);
    // Completes the header and closes the file; a failure is logged, never thrown. A file whose
    // samples could not all be written is left as a sound of no samples, never a partial one.
    ~WavOutFile() override;

    // Appends `count` sample values. 16-bit files take them as they are, 8-bit files narrowed.
    void write(const std::int16_t* buffer, int count);
    // The raw bytes of an 8-bit file.
    void write(const std::uint8_t* buffer, int count);
    // Any of 8, 16, 24 and 32 bits, clamped to the depth's range.
    void write(const float* buffer, int count);

private:
    void fillInHeader(unsigned sampleRate, unsigned bits, unsigned channels);
    void writeHeader();
    void finishHeader();
    void writeBytes(const void* bytes, std::size_t size);
    void flushBuffer();
    void leaveEmpty();

    FileDescriptor file_;
    WavHeader header_;
    std::uint32_t bytesWritten_ = 0;
    // What goes into the file next, starting at `bufferOffset_` in it. Until it first fills, it
    // begins with the header, so a short sound leaves in one write, header and samples together.
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t bufferFill_ = 0;
    off_t bufferOffset_ = 0;
    // A write failed: what the file holds is not the sound.
    bool failed_ = false;
};
