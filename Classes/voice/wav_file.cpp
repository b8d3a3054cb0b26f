/*
 * Reads and writes PCM samples in RIFF WAVE files, with the header held as a 44-byte image in disk
 * order. The reader walks the chunks until "data", copying what it needs into that image, and then
 * counts each byte it hands out against the declared data length. The writer puts a header with
 * zero lengths on disk, collects header and samples in one buffer, and fills in the real lengths
 * only in its destructor, so a sound is complete only once its writer is gone. A failed flush sets
 * a flag that blocks later writes and makes the destructor leave a sound of no samples.
 */
#include "voice/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/base/log.h"

// Sample data is moved between files and arrays of 16-bit values without reordering bytes.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "WAV samples are little-endian");

namespace {

const char* const kCorrupt = "Input file is corrupt or not a WAV file";
const char* const kWriteError = "Error while writing to a wav file.";
// In the writer's first bufferful 44 of the 65536 bytes are the header, which leaves 65492 for
// samples.
constexpr std::size_t kReadBufferSize = 64 * 1024, kWriteBufferSize = 64 * 1024;

std::runtime_error integerDepthError(unsigned bits) {
    return std::runtime_error(
        "\nOnly 8/16 bit sample WAV files supported in integer compilation. Can't open WAV file with " +
        std::to_string(bits) + " bit sample format. ");
}

std::runtime_error floatDepthError(unsigned bits) {
    return std::runtime_error("\nOnly 8/16/24/32 bit sample WAV files supported. Can't open WAV file with " +
                              std::to_string(bits) + " bit sample format. ");
}

// Bytes per value for float conversions: 1 to 4, or the depth is refused.
std::size_t floatBytesPerValue(unsigned bits) {
    // Whole bytes only: 24 bits give 3, while 4 bits give 0 and 40 bits give 5, both refused.
    unsigned bytes = bits / 8;
    if (bytes < 1 || bytes > 4) throw floatDepthError(bits);
    return bytes;
}

// Byte i lands at bit 8 * i, so 44 AC 00 00 (hex) gives 0xAC44 = 44100. `bytes` may be 4 at most,
// or the shift would exceed the word.
std::uint32_t readLe(const std::uint8_t* p, std::size_t bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value |= std::uint32_t(p[i]) << (8 * i);
    return value;
}

// Only the low `bytes` bytes are kept. That stores negative samples correctly once they are cast
// to unsigned: -2 in two bytes becomes FE FF.
void writeLe(std::uint8_t* p, std::uint32_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) p[i] = std::uint8_t(value >> (8 * i));
}

// The signed value of a little-endian integer of 1..4 bytes whose top bit is the sign.
std::int32_t signedLe(const std::uint8_t* p, std::size_t bytes) {
    std::uint32_t raw = readLe(p, bytes);
    std::uint32_t sign = std::uint32_t(1) << (8 * bytes - 1);
    // Flipping the sign bit and subtracting its weight extends the sign: FE FF is 65534, flipped
    // 32766, minus 32768 gives -2. The subtraction is done in 64 bits because the weight for 4
    // bytes, 2^31, does not fit a signed 32-bit integer.
    return std::int32_t(std::int64_t(raw ^ sign) - std::int64_t(sign));
}

// A float scaled and clamped to [low, high], then truncated toward zero. NaN counts as silence.
std::int64_t clampedSample(float value, double scale, double offset, double low, double high) {
    // NaN has to go before the clamp, which would let it through to an integer conversion with no
    // defined result. The offset is the silent level: 128 for 8-bit data, 0 for the deeper
    // formats.
    double scaled = std::isnan(value) ? offset : value * scale + offset;
    return std::int64_t(std::clamp(scaled, low, high));
}

}  // namespace

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
}

bool cutTo(int fd, off_t length) {
    struct stat status;
    if (fstat(fd, &status) != 0) return false;
    // A file that is already short enough is left alone, not extended, and counts as success.
    return status.st_size <= length || ftruncate(fd, length) == 0;
}

bool writeAt(int fd, const void* bytes, std::size_t size, off_t offset) {
    const auto* next = static_cast<const std::uint8_t*>(bytes);
    while (size > 0) {
        // pwrite may store only part: if 60 of 100 bytes go out, the next round sends 40 from 60
        // further on. It ignores the descriptor's own position, so the header at offset 0 can be
        // rewritten after the samples.
        ssize_t done = pwrite(fd, next, size, offset);
        // Interrupted before anything was stored: the same range is tried again.
        if (done < 0 && errno == EINTR) continue;
        // Zero progress counts as failure too, otherwise the loop could spin forever.
        if (done <= 0) return false;
        next += done;
        size -= std::size_t(done);
        offset += done;
    }
    return true;
}

std::uint16_t WavHeader::u16(std::size_t offset) const {
    return std::uint16_t(readLe(bytes + offset, 2));
}
std::uint32_t WavHeader::u32(std::size_t offset) const {
    return readLe(bytes + offset, 4);
}
void WavHeader::setU16(std::size_t offset, std::uint16_t value) {
    writeLe(bytes + offset, value, 2);
}
void WavHeader::setU32(std::size_t offset, std::uint32_t value) {
    writeLe(bytes + offset, value, 4);
}
// The parameter type takes a four-character literal with its terminator; the terminator is not
// compared.
bool WavHeader::hasId(std::size_t offset, const char (&id)[5]) const {
    return std::memcmp(bytes + offset, id, 4) == 0;
}
void WavHeader::setId(std::size_t offset, const char (&id)[5]) {
    std::memcpy(bytes + offset, id, 4);
}

// Growing replaces the buffer without copying its contents, so a pointer from an earlier call must
// no longer be used. The conversions here call this once and finish with the buffer before
// returning.
std::uint8_t* WavFileBase::getConvBuffer(std::size_t bytes) {
    if (!convBuffer_ || convBufferSize_ < bytes) {
        // Rounds down to a multiple of 8 after adding 15, which leaves 8 to 15 spare bytes: 8
        // gives 16, 10 gives 24.
        convBufferSize_ = (bytes + 15) & ~std::size_t(7);
        convBuffer_.reset(new std::uint8_t[convBufferSize_]);
    }
    return convBuffer_.get();
}

// ---- Reading ----

WavInFile::WavInFile(const std::string& path)
    : streamBuffer_(new char[kReadBufferSize]), file_(std::fopen(path.c_str(), "rb")) {
    if (!file_) throw std::runtime_error("Error : Unable to open file \"" + path + "\" for reading.");
    // The stream accepts a buffer only before its first read, so this comes ahead of init().
    std::setvbuf(file_.get(), streamBuffer_.get(), _IOFBF, kReadBufferSize);
    init();
}

void WavInFile::init() {
    if (!readWavHeaders()) throw std::runtime_error(kCorrupt);
    dataRead_ = 0;
}

bool WavInFile::readWavHeaders() {
    // Starting from zeros makes the id checks below fail for a chunk that was never met. As the
    // walk stops at "data", a "fmt " chunk placed after it is not seen and the file is refused.
    header_ = WavHeader{};
    if (!readRIFFBlock()) return false;
    Block block;
    while ((block = readHeaderBlock()) == Block::kMore) {
    }
    return block == Block::kData && header_.hasId(WavHeader::kFmtId, "fmt ") &&
           header_.hasId(WavHeader::kDataId, "data");
}

bool WavInFile::readRIFFBlock() {
    // "RIFF", the RIFF length (not relied on), "WAVE".
    if (std::fread(header_.bytes, 1, 12, file_.get()) != 12) return false;
    return header_.hasId(WavHeader::kRiffId, "RIFF") && header_.hasId(WavHeader::kWaveId, "WAVE");
}

// Accepts characters from space to 'z' and stops checking at a zero byte. A byte such as 0xFF,
// typical of a walk that has landed in the middle of other data, ends the parse.
bool WavInFile::checkCharTags(const std::uint8_t* id) {
    for (int i = 0; i < 4 && id[i] != 0; ++i) {
        if (id[i] < ' ' || id[i] > 'z') return false;
    }
    return true;
}

WavInFile::Block WavInFile::readHeaderBlock() {
    std::FILE* f = file_.get();
    std::uint8_t id[4];
    std::uint8_t length[4];
    // A file that ends before any "data" chunk stops here, as no further id can be read.
    if (std::fread(id, 1, 4, f) != 4 || !checkCharTags(id)) return Block::kBad;
    if (std::fread(length, 1, 4, f) != 4) return Block::kBad;

    if (std::memcmp(id, "fmt ", 4) == 0) {
        auto formatLength = std::int32_t(readLe(length, 4));
        // Lengths of 2^31 and more come out negative and are refused, so the conversions and the
        // seek below work with a non-negative number.
        if (formatLength < 0) return Block::kBad;
        std::memcpy(header_.bytes + WavHeader::kFmtId, id, 4);
        std::memcpy(header_.bytes + WavHeader::kFormatLength, length, 4);
        // At most 16 bytes fit the header image; a chunk of 18 has its last 2 skipped by the seek
        // below. In a shorter chunk the missing fields stay zero unless an earlier "fmt " chunk
        // set them, and a depth of zero makes read() throw.
        auto fieldBytes = std::min<std::size_t>(formatLength, WavHeader::kFormatFieldsSize);
        if (std::fread(header_.bytes + WavHeader::kFormatTag, 1, fieldBytes, f) != fieldBytes)
            return Block::kBad;
        if (formatLength > std::int32_t(WavHeader::kFormatFieldsSize) &&
            std::fseek(f, formatLength - long(WavHeader::kFormatFieldsSize), SEEK_CUR) != 0) {
            return Block::kBad;
        }
        return Block::kMore;
    }
    if (std::memcmp(id, "data", 4) == 0) {
        // The stream is not moved past this point: it now stands at the first sample byte, where
        // readBytes() starts.
        std::memcpy(header_.bytes + WavHeader::kDataId, id, 4);
        std::memcpy(header_.bytes + WavHeader::kDataLength, length, 4);
        return Block::kData;
    }
    // Any other chunk is skipped byte by byte (no pad byte after an odd length).
    for (std::uint32_t skip = readLe(length, 4); skip > 0; --skip) {
        if (std::fgetc(f) == EOF) return Block::kBad;
    }
    return Block::kMore;
}

std::size_t WavInFile::bytesLeft(std::size_t wanted) const {
    // Cannot wrap below zero, because readBytes() never takes more than this function allows. With
    // 100 bytes declared and 96 read, a request for 8 gives 4.
    std::size_t left = header_.u32(WavHeader::kDataLength) - dataRead_;
    return std::min(wanted, left);
}

std::size_t WavInFile::readBytes(void* buffer, std::size_t bytes) {
    std::size_t got = std::fread(buffer, 1, bytesLeft(bytes), file_.get());
    // Counts what really arrived, not what was asked for, so a short file does not pass for fully
    // read.
    dataRead_ += std::uint32_t(got);
    return got;
}

int WavInFile::read(std::int16_t* buffer, int count) {
    unsigned bits = getNumBits();
    if (bits == 16) {
        if (count < 1) return 0;
        // An odd last byte is consumed but not returned: with 5 bytes left and room for 4 values,
        // the result is 2.
        return int(readBytes(buffer, 2 * std::size_t(count)) / 2);
    }
    if (bits == 8) {
        if (count < 1) return 0;
        // Trimmed to the remaining data first, so a large `count` does not enlarge the buffer for
        // nothing.
        auto wanted = int(bytesLeft(std::size_t(count)));
        std::uint8_t* bytes = getConvBuffer(std::size_t(wanted));
        int got = read(bytes, wanted);
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (int i = 0; i < got; ++i) buffer[i] = std::int16_t((int(bytes[i]) - 128) * 256);
        return got;
    }
    throw integerDepthError(bits);
}

int WavInFile::read(std::uint8_t* buffer, int count) {
    if (getNumBits() != 8)
        throw std::runtime_error("Error: WavInFile::read(char*, int) works only with 8bit samples.");
    if (count < 1) return 0;
    return int(readBytes(buffer, std::size_t(count)));
}

int WavInFile::read(float* buffer, int count) {
    // The depth is checked before the count, so an unsupported depth throws even when no values
    // are asked for.
    std::size_t k = floatBytesPerValue(getNumBits());
    if (count < 1) return 0;
    std::size_t wanted = bytesLeft(std::size_t(count) * k);
    std::uint8_t* bytes = getConvBuffer(wanted);
    // Bytes that do not make up a whole value are consumed and dropped: 10 bytes of 24-bit data
    // give 3 values.
    std::size_t values = readBytes(bytes, wanted) / k;
    for (std::size_t i = 0; i < values; ++i) {
        const std::uint8_t* p = bytes + i * k;
        switch (k) {
            case 1:
                // 1/128 per step: 0 gives -1, 128 gives 0 and 255 gives 0.9921875. The deeper
                // formats divide by 2^15, 2^23 and 2^31 in the same way.
                buffer[i] = float(p[0] * 0.0078125 - 1.0);
                break;
            case 2:
                buffer[i] = float(signedLe(p, 2) * 0.000030517578125);
                break;
            case 3:
                buffer[i] = float(signedLe(p, 3) * 1.1920928955078125e-7);
                break;
            default:
                buffer[i] = float(signedLe(p, 4) * 4.656612873077393e-10);
                break;
        }
    }
    return int(values);
}

bool WavInFile::eof() const {
    // The stream's state matters when the file is shorter than its header declares: the count
    // would never reach the declared length, and a caller looping until eof() would not finish.
    return dataRead_ >= header_.u32(WavHeader::kDataLength) || std::feof(file_.get()) ||
           std::ferror(file_.get());
}

// ---- Writing ----

WavOutFile::WavOutFile(const std::string& path, int sampleRate, int bits, int channels)
    : file_(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666)),
      buffer_(new std::uint8_t[kWriteBufferSize]) {
    if (!file_) throw std::runtime_error("Error : Unable to open file \"" + path + "\" for writing.");
    fillInHeader(unsigned(sampleRate), unsigned(bits), unsigned(channels));
    // The destructor does not run for an object whose constructor throws, so the cleanup has to
    // happen here.
    try {
        writeHeader();
    } catch (const std::runtime_error&) {
        // Whatever sound the file held before must not stay behind under the old header.
        (void)ftruncate(file_.get(), 0);
        throw;
    }
    // The buffer stands for the file from offset 0, so it starts with the header too.
    // bytesWritten_ stays 0, as it counts sample bytes alone.
    std::memcpy(buffer_.get(), header_.bytes, WavHeader::kSize);
    bufferFill_ = WavHeader::kSize;
}

WavOutFile::~WavOutFile() {
    // A failed write has already been thrown to the writer's user.
    if (failed_) {
        leaveEmpty();
        return;
    }
    // An exception leaving a destructor would end the process, so a failure stops here.
    try {
        finishHeader();
    } catch (const std::runtime_error& error) {
        engine::log("%s", error.what());
        leaveEmpty();
    }
}

void WavOutFile::fillInHeader(unsigned sampleRate, unsigned bits, unsigned channels) {
    // Bytes per frame: 16 bits in 2 channels give 4, and at 44100 frames a second the byte rate
    // below is 176400.
    auto blockSize = std::uint16_t(bits * channels / 8);
    header_.setId(WavHeader::kRiffId, "RIFF");
    header_.setU32(WavHeader::kRiffLength, 0);
    header_.setId(WavHeader::kWaveId, "WAVE");
    header_.setId(WavHeader::kFmtId, "fmt ");
    header_.setU32(WavHeader::kFormatLength, 16);
    header_.setU16(WavHeader::kFormatTag, 1);
    header_.setU16(WavHeader::kChannels, std::uint16_t(channels));
    header_.setU32(WavHeader::kSampleRate, sampleRate);
    header_.setU32(WavHeader::kByteRate, sampleRate * blockSize);
    header_.setU16(WavHeader::kBlockSize, blockSize);
    header_.setU16(WavHeader::kBits, std::uint16_t(bits));
    header_.setId(WavHeader::kDataId, "data");
    header_.setU32(WavHeader::kDataLength, 0);
}

void WavOutFile::writeHeader() {
    if (!writeAt(file_.get(), header_.bytes, WavHeader::kSize, 0)) throw std::runtime_error(kWriteError);
}

void WavOutFile::finishHeader() {
    // The RIFF length leaves out its own 8-byte prefix, and 44 - 8 = 36: 1000 sample bytes give
    // 1036.
    header_.setU32(WavHeader::kRiffLength, bytesWritten_ + 36);
    header_.setU32(WavHeader::kDataLength, bytesWritten_);
    // Nothing has been flushed yet, so the finished header can still leave together with the
    // samples.
    bool headerInBuffer = bufferOffset_ == 0;
    if (headerInBuffer) std::memcpy(buffer_.get(), header_.bytes, WavHeader::kSize);
    // Cut first, so what an older, longer sound left beyond the end goes before the header is whole.
    if (!cutTo(file_.get(), off_t(WavHeader::kSize) + bytesWritten_)) throw std::runtime_error(kWriteError);
    // For a longer sound the remaining samples go out before the header, so the real lengths are
    // declared only after the samples have been written.
    flushBuffer();
    if (!headerInBuffer) writeHeader();
}

// The file as a sound of no samples: the header with zero lengths and nothing after it, or, when
// even that cannot be written, an empty file.
void WavOutFile::leaveEmpty() {
    header_.setU32(WavHeader::kRiffLength, 36);
    header_.setU32(WavHeader::kDataLength, 0);
    if (!cutTo(file_.get(), off_t(WavHeader::kSize)) ||
        !writeAt(file_.get(), header_.bytes, WavHeader::kSize, 0)) {
        (void)ftruncate(file_.get(), 0);
    }
}

void WavOutFile::flushBuffer() {
    if (!writeAt(file_.get(), buffer_.get(), bufferFill_, bufferOffset_)) {
        // Makes later writes throw and tells the destructor to empty the file instead of
        // completing it.
        failed_ = true;
        throw std::runtime_error(kWriteError);
    }
    bufferOffset_ += off_t(bufferFill_);
    bufferFill_ = 0;
}

void WavOutFile::writeBytes(const void* bytes, std::size_t size) {
    if (failed_) throw std::runtime_error(kWriteError);
    const auto* next = static_cast<const std::uint8_t*>(bytes);
    while (size > 0) {
        // Flushes only when more bytes are waiting. A sound of exactly 65492 sample bytes fills
        // the buffer and still leaves in one write with its header.
        if (bufferFill_ == kWriteBufferSize) flushBuffer();
        std::size_t taken = std::min(size, kWriteBufferSize - bufferFill_);
        std::memcpy(buffer_.get() + bufferFill_, next, taken);
        bufferFill_ += taken;
        // Counted on entering the buffer, not on reaching the disk: finishHeader() needs the full
        // total before its last flush.
        bytesWritten_ += std::uint32_t(taken);
        next += taken;
        size -= taken;
    }
}

void WavOutFile::write(const std::int16_t* buffer, int count) {
    if (count < 1) return;
    unsigned bits = header_.u16(WavHeader::kBits);
    if (bits == 16) {
        writeBytes(buffer, 2 * std::size_t(count));
    } else if (bits == 8) {
        std::uint8_t* bytes = getConvBuffer(std::size_t(count));
        // The division truncates toward zero: -32768 gives 0, -255 to 255 give 128, and 32767
        // gives 255.
        for (int i = 0; i < count; ++i) bytes[i] = std::uint8_t(buffer[i] / 256 + 128);
        write(bytes, count);
    } else {
        throw integerDepthError(bits);
    }
}

void WavOutFile::write(const std::uint8_t* buffer, int count) {
    // Checked before the count, so a wrong depth throws here even for an empty write; the other
    // two overloads return first.
    if (header_.u16(WavHeader::kBits) != 8) {
        throw std::runtime_error("Error: WavOutFile::write(const char*, int) accepts only 8bit samples.");
    }
    if (count < 1) return;
    writeBytes(buffer, std::size_t(count));
}

void WavOutFile::write(const float* buffer, int count) {
    if (count < 1) return;
    std::size_t k = floatBytesPerValue(header_.u16(WavHeader::kBits));
    std::uint8_t* bytes = getConvBuffer(std::size_t(count) * k);
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        std::uint8_t* p = bytes + i * k;
        float f = buffer[i];
        switch (k) {
            case 1:
                // Silence is 128; 1.0 scales to 256 and is clamped to 255, and -1.0 gives 0.
                p[0] = std::uint8_t(clampedSample(f, 128.0, 128.0, 0.0, 255.0));
                break;
            case 2:
                // -0.5 becomes -16384, stored as 00 C0. 1.0 would be 32768, one too many, and is
                // clamped to 32767.
                writeLe(p, std::uint32_t(clampedSample(f, 32768.0, 0.0, -32768.0, 32767.0)), 2);
                break;
            case 3:
                writeLe(p, std::uint32_t(clampedSample(f, 8388608.0, 0.0, -8388608.0, 8388607.0)), 3);
                break;
            default:
                // The limits are doubles because a float cannot hold 2147483647 exactly; it would
                // round up to 2^31 and overflow the sample.
                writeLe(p, std::uint32_t(clampedSample(f, 2147483648.0, 0.0, -2147483648.0, 2147483647.0)),
                        4);
                break;
        }
    }
    writeBytes(bytes, std::size_t(count) * k);
}
