#include "engine/assets/inflate.h"

#include <zlib.h>
#include <algorithm>
#include <climits>

namespace engine {

InflateResult inflateBytes(const std::uint8_t* data, std::size_t size, Deflated wrapper, std::size_t limit,
                           std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    z_stream stream{};
    // 15 is the largest window; adding 32 lets zlib take a gzip header as well as a zlib one.
    const int windowBits = wrapper == Deflated::zlib ? 15 : 15 + 32;
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        error = "cannot start inflating";
        return InflateResult::damaged;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(size, UINT_MAX));
    // The output grows a chunk at a time, never past the limit plus one byte: that byte tells a
    // stream that ends exactly at the limit from one that goes on.
    constexpr std::size_t kChunk = 64 * 1024;
    int status = Z_OK;
    const char* truncated = nullptr;
    while (status == Z_OK) {
        std::size_t used = out.size();
        if (used > limit) break;
        std::size_t room = std::min(kChunk, limit + 1 - used);
        out.resize(used + room);
        stream.next_out = out.data() + used;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(used + room - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            status = Z_DATA_ERROR;  // no more input, and the stream has not ended
            truncated = "the data ends early";
        }
    }
    const char* message = truncated ? truncated : stream.msg;
    inflateEnd(&stream);
    if (out.size() > limit) {
        out.resize(limit);
        return InflateResult::overLimit;
    }
    if (status == Z_STREAM_END) return InflateResult::complete;
    error = message ? message : "damaged compressed data";
    return InflateResult::damaged;
}

}  // namespace engine
