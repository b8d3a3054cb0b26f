// Feeds arbitrary bytes to the archive reader as a ZIP archive, at its root and as an APK's assets
// folder, and reads every entry it indexed.
// Run: build/fuzz/fuzz/fuzz_archive -dict=fuzz/zip.dict CORPUS_DIR fuzz/seeds/archive
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/zip_archive.h"
#include "engine/base/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::setLogToStderr(false);
    for (const char* folder : {"", "assets/"}) {
        std::string error;
        std::unique_ptr<engine::ZipArchive> archive =
            engine::ZipArchive::openBytes(data, size, folder, error);
        if (!archive) {
            if (error.empty()) std::abort();  // a refusal says why
            continue;
        }
        for (const std::string& name : archive->unsafeNames())
            if (engine::isSafeEntryName(name)) std::abort();
        for (const std::string& name : archive->names()) {
            if (!engine::isSafeEntryName(name)) std::abort();  // only plain names are indexed
            std::vector<std::uint8_t> bytes;
            std::string why;
            switch (archive->read(name, bytes, why)) {
                case engine::ZipArchive::Read::ok:
                    if (!archive->contains(name) || bytes.size() > engine::ZipArchive::kEntryLimit)
                        std::abort();
                    break;
                case engine::ZipArchive::Read::refused:
                    if (why.empty()) std::abort();
                    break;
                case engine::ZipArchive::Read::missing:
                    std::abort();  // an indexed name is never simply absent
            }
        }
    }
    return 0;
}
