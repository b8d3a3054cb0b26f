#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One entry of a hand-made ZIP archive. The header fields can be made to lie: a declared size and
// CRC other than the data's, so a test can build each kind of hostile archive in a few hundred bytes.
struct ZipEntry {
    ZipEntry(std::string name, std::string data, bool deflate = false,
             std::optional<std::uint32_t> declaredSize = std::nullopt,
             std::optional<std::uint32_t> declaredCrc = std::nullopt)
        : name(std::move(name)),
          data(std::move(data)),
          deflate(deflate),
          declaredSize(declaredSize),
          declaredCrc(declaredCrc) {}

    std::string name;  // as written: may hold "..", a leading '/', a NUL byte
    std::string data;
    bool deflate = false;
    std::optional<std::uint32_t> declaredSize;  // the uncompressed size the headers claim
    std::optional<std::uint32_t> declaredCrc;
};

// The archive's bytes: local headers and data, the central directory, its end record.
std::string makeZip(const std::vector<ZipEntry>& entries);
// The same bytes with the central directory cut after `keep` of its bytes (the end record gone too).
std::string cutCentralDirectory(const std::string& zip, std::size_t keep);

}  // namespace testsupport
