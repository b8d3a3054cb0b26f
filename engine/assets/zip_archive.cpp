/*
 * Lists a ZIP's entries once, when the archive object is built, and later inflates single entries
 * on request. Both ways of opening end in the same constructor, which runs index() to sort raw
 * names into unsafeNames_ or entries_, the latter mapping a name to its position in the archive.
 * After that the shown code never changes the two lists, so lookups take no lock, while read()
 * holds mutex_ for its work on the shared libzip handle. A refusal stored while indexing is what
 * contains() and read() later act on.
 */
#include "engine/assets/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::uint64_t kReserveLimit = 1u << 20;  // reserved at once; beyond, the buffer grows

std::string openError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a string before zip_error_fini, which frees the text libzip returned.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

bool isSafeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // `<=` lets a trailing slash show up as an empty last step: for "a/" the second round starts
    // at 2, the size, and refuses the name. "a/b" leaves the loop with start at 4.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string step = name.substr(start, end - start);
        if (step.empty() || step == "." || step == "..") return false;
        start = end + 1;
    }
    return true;
}

ZipArchive::ZipArchive(zip* handle, const std::string& folder) : zip_(handle) {
    index(folder);
}

ZipArchive::~ZipArchive() {
    // Closes the handle without writing anything back; the archive owns it from construction on.
    zip_discard(zip_);
}

std::unique_ptr<ZipArchive> ZipArchive::open(const std::string& path, const std::string& folder,
                                             std::string& error) {
    int code = 0;
    zip* handle = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!handle) {
        error = openError(code);
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(handle, folder));
}

std::unique_ptr<ZipArchive> ZipArchive::openBytes(const std::uint8_t* data, std::size_t size,
                                                  const std::string& folder, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free `data`, which stays the caller's and is read in place.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &zipError);
    if (!source) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return nullptr;
    }
    zip* handle = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    if (!handle) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        // A failed open leaves the source with the caller; after a successful one the handle owns
        // it and must be the only one to free it.
        zip_source_free(source);
        return nullptr;
    }
    zip_error_fini(&zipError);
    return std::unique_ptr<ZipArchive>(new ZipArchive(handle, folder));
}

// Entries outside the folder and folder entries themselves are not indexed. A name held twice is
// kept only as refused: which copy is meant cannot be known.
void ZipArchive::index(const std::string& folder) {
    zip_int64_t count = zip_get_num_entries(zip_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!raw) continue;
        std::string name = raw;
        bool isFolder = !name.empty() && name.back() == '/';
        // The slash that marks a folder entry is taken off first, or its empty last step would
        // make every folder unsafe. This runs before the folder filter, so unsafe names from the
        // whole archive are recorded.
        if (!isSafeEntryName(isFolder ? name.substr(0, name.size() - 1) : name)) {
            unsafeNames_.push_back(name);
            continue;
        }
        if (isFolder || name.compare(0, folder.size(), folder) != 0) continue;
        // With folder "assets/", "assets/a.png" is indexed as "a.png".
        name.erase(0, folder.size());
        auto [slot, added] = entries_.try_emplace(name, Entry{static_cast<std::uint64_t>(i), {}});
        if (!added) slot->second.refusal = "the archive holds two entries of that name";
    }
}

std::vector<std::string> ZipArchive::names() const {
    std::vector<std::string> all;
    for (const auto& entry : entries_) all.push_back(entry.first);
    // The hash map has no stable order.
    std::sort(all.begin(), all.end());
    return all;
}

bool ZipArchive::contains(const std::string& name) const {
    auto found = entries_.find(name);
    return found != entries_.end() && found->second.refusal.empty();
}

ZipArchive::Read ZipArchive::read(const std::string& name, std::vector<std::uint8_t>& out,
                                  std::string& why) const {
    if (!isSafeEntryName(name)) {
        why = "its name is not a plain relative path inside the archive";
        return Read::refused;
    }
    auto found = entries_.find(name);
    if (found == entries_.end()) return Read::missing;
    if (!found->second.refusal.empty()) {
        why = found->second.refusal;
        return Read::refused;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, found->second.index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        why = std::string("its header cannot be read: ") + zip_strerror(zip_);
        return Read::refused;
    }
    if (stat.size > kEntryLimit) {
        why = "it declares " + std::to_string(stat.size) + " bytes, more than the " +
              std::to_string(kEntryLimit >> 20) + " MiB an entry may hold";
        return Read::refused;
    }
    // Declared after the lock, so it is closed before the lock is released, on every return path.
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(zip_, found->second.index, 0));
    if (!file) {
        why = std::string("it cannot be opened: ") + zip_strerror(zip_);
        return Read::refused;
    }
    // The bytes are counted as they inflate: one past the declared size refuses the entry, and the
    // buffer grows with the bytes that came, not with what the header claims.
    std::vector<std::uint8_t> data;
    // The extra chunk leaves room for the final read that returns 0: an entry of 100000 bytes
    // reserves 165536 and never reallocates.
    data.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(stat.size, kReserveLimit)) + kReadChunk);
    for (;;) {
        std::size_t at = data.size();
        data.resize(at + kReadChunk);
        zip_int64_t n = zip_fread(file.get(), data.data() + at, kReadChunk);
        if (n < 0) {
            why = std::string("it cannot be read: ") + zip_file_strerror(file.get());
            return Read::refused;
        }
        data.resize(at + static_cast<std::size_t>(n));
        // Reading on until 0 matters: libzip compares the CRC at the end of the data and reports a
        // mismatch as a negative count.
        if (n == 0) break;
        if (data.size() > stat.size) {
            why = "it inflates past the " + std::to_string(stat.size) + " bytes it declares";
            return Read::refused;
        }
    }
    if (data.size() != stat.size) {
        why =
            "it is cut short: " + std::to_string(data.size()) + " of " + std::to_string(stat.size) + " bytes";
        return Read::refused;
    }
    // `out` is replaced only here, so a refused or missing entry leaves it as it was.
    out = std::move(data);
    return Read::ok;
}

}  // namespace engine
