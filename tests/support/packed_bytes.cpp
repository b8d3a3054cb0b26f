/*
 * Packs bytes in two independent ways, as a deflate stream under a chosen wrapper and as
 * line-broken Base64 text, each taking the whole input from memory and returning a new container.
 */
#include "packed_bytes.h"

#include <zlib.h>

#include <stdexcept>

namespace engine::testing {

std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& bytes, Wrapper wrapper) {
    z_stream stream{};
    // 15 is the largest window; 16 more asks for a gzip header and trailer instead of zlib's, and
    // its negative for neither.
    const int windowBits = wrapper == Wrapper::gzip ? 15 + 16 : wrapper == Wrapper::zlib ? 15 : -15;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // Sized for the worst case, so one deflate call with Z_FINISH can take all the input and end
    // the stream.
    std::vector<std::uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Tested only after deflateEnd, so the throw leaks no zlib state.
    if (status != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    return out;
}

std::string base64Lines(const std::vector<std::uint8_t>& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned group = bytes[i] << 16;
        if (i + 1 < bytes.size()) group |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) group |= bytes[i + 2];
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        // A lone last byte gives two characters and two pads: 0x4D becomes "TQ==".
        text += i + 1 < bytes.size() ? kAlphabet[group >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
        // i moves in threes, so 45 is a line's sixteenth group, which completes 64 characters; a
        // 48-byte input therefore ends with a newline, a 50-byte one does not.
        if (i % 48 == 45) text += '\n';
    }
    return text;
}

}  // namespace engine::testing
