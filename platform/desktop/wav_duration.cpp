/*
 * Finds the playing time without decoding a sample: after the 12-byte RIFF header it walks from
 * chunk to chunk, takes the bytes per second from "fmt " and divides the length of "data" by it.
 * The first data chunk ends the walk, so the format has to come before it.
 */
#include "platform/desktop/wav_duration.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace desktop {
namespace {

// RIFF numbers are little-endian; building them from bytes gives the same value on any machine.
std::uint32_t u32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool readBytes(std::ifstream& in, unsigned char* buffer, std::size_t count) {
    in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

}  // namespace

std::optional<double> wavDuration(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0);

    unsigned char riff[12];
    if (!readBytes(in, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;

    double byteRate = 0;
    for (;;) {
        unsigned char chunk[8];
        if (!readBytes(in, chunk, sizeof chunk)) return std::nullopt;
        const std::uint32_t size = u32(chunk + 4);
        // The chunk's contents begin here. The skip below counts from this point, so it lands
        // right even after part of a format chunk was read.
        const std::streamoff start = in.tellg();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char format[16];
            if (size < sizeof format || !readBytes(in, format, sizeof format)) return std::nullopt;
            const std::uint32_t sampleRate = u32(format + 4);
            const std::uint16_t blockSize = u16(format + 12);
            // A byte rate of zero is replaced by sample rate times block size: 44100 blocks of 4
            // bytes make 176400 bytes a second.
            byteRate = u32(format + 8) ? u32(format + 8) : static_cast<double>(sampleRate) * blockSize;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate <= 0) return std::nullopt;
            const std::streamoff present = std::min<std::streamoff>(size, fileSize - start);
            return static_cast<double>(present) / byteRate;
        }
        // Chunks are padded to an even length.
        in.seekg(start + static_cast<std::streamoff>(size) + (size & 1));
        // Seeking past the end of a file can succeed; the short header read on the next turn then
        // ends the loop.
        if (!in) return std::nullopt;
    }
}

}  // namespace desktop
