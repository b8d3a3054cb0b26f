/*
 * Builds ZIP archives in memory, field by field, and can cut one short. One pass over the entries
 * writes each local header and its data to the output while the matching central record grows in a
 * second string. That string is appended once its offset is known, and the end record then points
 * back to it. Both headers take their shared fields from one helper, so a false size or CRC
 * appears in both alike.
 */
#include "support/zip_writer.h"

#include <zlib.h>

#include "support/packed_bytes.h"

namespace testsupport {
namespace {

// Low byte first, as ZIP requires: through put32, 0x04034b50 comes out as 50 4b 03 04, "PK" and
// two type bytes.
void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Raw deflate (no zlib header), as ZIP stores it.
std::string deflateRaw(const std::string& data) {
    std::vector<std::uint8_t> packed =
        engine::testing::deflated({data.begin(), data.end()}, engine::testing::Wrapper::raw);
    return std::string(packed.begin(), packed.end());
}

// The fields a local header and a central record share, from "version needed" to the name length.
void putCommon(std::string& out, const ZipEntry& e, std::uint32_t crc, std::uint32_t packedSize) {
    put16(out, 20);                 // version needed
    put16(out, 0);                  // flags
    put16(out, e.deflate ? 8 : 0);  // method
    put16(out, 0);                  // time
    put16(out, 0x21);               // date: 1980-01-01
    put32(out, e.declaredCrc.value_or(crc));
    // The packed size has no override: it must stay true for a reader to find where the data ends.
    put32(out, packedSize);
    put32(out, e.declaredSize.value_or(static_cast<std::uint32_t>(e.data.size())));
    put16(out, static_cast<std::uint32_t>(e.name.size()));
    put16(out, 0);  // extra length
}

}  // namespace

std::string makeZip(const std::vector<ZipEntry>& entries) {
    std::string out, directory;
    for (const ZipEntry& e : entries) {
        // The CRC covers the data before compression, whichever method is used.
        std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
        std::string packed = e.deflate ? deflateRaw(e.data) : e.data;
        // Taken before the local header is written, since the central record must point at that
        // header's first byte.
        std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50);
        putCommon(out, e, crc, static_cast<std::uint32_t>(packed.size()));
        out += e.name;
        out += packed;

        put32(directory, 0x02014b50);
        put16(directory, 20);  // version made by
        putCommon(directory, e, crc, static_cast<std::uint32_t>(packed.size()));
        put16(directory, 0);  // comment length
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += e.name;
    }
    std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The count is written twice, for this disk and for the whole archive; 16 bits hold at most
    // 65535 entries.
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

// Cuts from the first central record signature, so no earlier name or data may contain those four
// bytes. Without a signature the archive comes back whole.
std::string cutCentralDirectory(const std::string& zip, std::size_t keep) {
    std::size_t directory = zip.find("PK\x01\x02");
    return zip.substr(0, directory == std::string::npos ? zip.size() : directory + keep);
}

}  // namespace testsupport
