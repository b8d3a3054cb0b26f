#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class InflateResult {
    complete,   // the whole stream, within the limit
    overLimit,  // the stream holds more than the limit; `out` has the first `limit` bytes
    damaged,    // not a stream of the expected wrapper, or broken part way
};

// Which header and trailer the deflated data carries.
enum class Deflated {
    zlib,
    zlibOrGzip,  // told apart by the stream's first bytes
};

// Inflates deflated bytes (zlib) into `out`, counting the bytes as they come out, so a small stream
// that claims gigabytes stops at `limit` having allocated no more than that. `damaged` puts the
// reason in `error`; `out` then holds what came out before the fault. Safe on any thread.
InflateResult inflateBytes(const std::uint8_t* data, std::size_t size, Deflated wrapper, std::size_t limit,
                           std::vector<std::uint8_t>& out, std::string& error);

}  // namespace engine
