#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

namespace engine {

// A ZIP archive (a Resources.zip, an APK) opened once and read by any thread at once: libzip's
// handle is not safe to share, so each read takes the archive's lock. The archive comes from outside
// the package and is not trusted: entries with unsafe or duplicate names are refused, sizes are
// capped and counted as the bytes inflate, and the CRC of every entry read is checked.
class ZipArchive {
public:
    // The most one entry may hold, declared or inflated.
    static constexpr std::uint64_t kEntryLimit = 64u << 20;

    // Opens `path` and indexes the entries under `folder` ("" for all, else ending with '/'), by
    // their names inside it. Nullptr, with `error` set, for a file that is not a readable archive.
    static std::unique_ptr<ZipArchive> open(const std::string& path, const std::string& folder,
                                            std::string& error);
    // The same over bytes in memory (the fuzzer), which must outlive the archive.
    static std::unique_ptr<ZipArchive> openBytes(const std::uint8_t* data, std::size_t size,
                                                 const std::string& folder, std::string& error);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    enum class Read { ok, missing, refused };
    // The whole entry `name` (relative to the folder). `refused` comes with the reason in `why`:
    // a name held twice, a size past the cap, bytes past the declared size, a cut entry, a bad CRC.
    Read read(const std::string& name, std::vector<std::uint8_t>& out, std::string& why) const;
    // Whether `name` is an entry that may be read (refused names count as absent).
    bool contains(const std::string& name) const;
    // Every indexed name, refused ones included, sorted.
    std::vector<std::string> names() const;
    // Entries never indexed because their names are unsafe ("../../etc/passwd", "/etc/passwd").
    const std::vector<std::string>& unsafeNames() const { return unsafeNames_; }

private:
    struct Entry {
        std::uint64_t index;
        std::string refusal;  // why it is never read; empty for a usable entry
    };
    ZipArchive(zip* handle, const std::string& folder);
    void index(const std::string& folder);

    zip* zip_;
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::string> unsafeNames_;
    mutable std::mutex mutex_;
};

// Whether an entry name may be served: relative, no "." or ".." step, no empty step, no backslash.
bool isSafeEntryName(const std::string& name);

}  // namespace engine
