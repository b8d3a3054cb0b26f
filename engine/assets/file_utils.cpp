/*
 * Resolves file names against a resources root, a folder or a folder inside an archive, and reads
 * the files as bytes. Changing the root builds a new immutable Root and swaps the shared pointer
 * to it; a reader takes its own copy of that pointer, then locate() turns the name into an archive
 * entry or a disk path. The mutex covers just that pointer, so the plain path strings must not be
 * read while another thread changes them.
 */
#include "engine/assets/file_utils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/assets/missing_asset.h"
#include "engine/assets/zip_archive.h"
#include "engine/base/log.h"

namespace engine {
namespace fs = std::filesystem;

// One resources root, shared by every reader until the next root replaces it. `prefix` is what full
// paths of its files begin with; `archive` is open for an archive root and null for a folder.
struct FileUtils::Root {
    std::string prefix;
    std::unique_ptr<ZipArchive> archive;
    // Stays true when the archive failed to open, so names still resolve into it and are found
    // missing instead of being looked up on disk.
    bool isArchive = false;
};

namespace {

// An absolute, normalised folder path ending with '/'.
std::string folderPath(const std::string& path) {
    std::error_code error;
    // An empty path means the current directory. With /game as current directory, "Resources"
    // becomes "/game/Resources" here and gains its final '/' below.
    fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), error);
    std::string folder = (error ? fs::path(path) : absolute).lexically_normal().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME, and without HOME to the current
    // directory.
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/merrivale/";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.local/share/merrivale/";
}

// "ARCHIVE!/FOLDER/" (or a bare archive file) split into the archive's absolute path and the folder
// inside it ("" or ending with '/'); false for a folder root.
bool splitArchiveRoot(const std::string& root, std::string& archive, std::string& folder) {
    // A root with "!/" counts as an archive without a look at the disk; one without it must be an
    // existing regular file. From /game, "a.zip!/assets" gives "/game/a.zip" and "assets/", and a
    // bare "a.zip" gives an empty folder.
    std::size_t bang = root.find("!/");
    std::error_code error;
    if (bang == std::string::npos && !fs::is_regular_file(root, error)) return false;
    std::string file = bang == std::string::npos ? root : root.substr(0, bang);
    folder = bang == std::string::npos ? std::string() : root.substr(bang + 2);
    folder = fs::path(folder).lexically_normal().string();
    if (folder == "." || folder == "/") folder.clear();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    fs::path absolute = fs::absolute(file, error);
    archive = (error ? fs::path(file) : absolute).lexically_normal().string();
    return true;
}

}  // namespace

std::shared_ptr<FileUtils::Root> FileUtils::makeRoot(const std::string& given, std::string& problem) {
    auto root = std::make_shared<Root>();
    std::string archive, folder;
    if (!splitArchiveRoot(given, archive, folder)) {
        root->prefix = folderPath(given);
        return root;
    }
    root->isArchive = true;
    root->prefix = archive + "!/" + folder;
    std::string error;
    root->archive = ZipArchive::open(archive, folder, error);
    if (!root->archive) problem = archive + " is not a readable archive: " + error;
    return root;
}

FileUtils::FileUtils() {
    reset();
}

FileUtils& FileUtils::shared() {
    // Created on first use and not deleted, so threads still reading while the program exits keep
    // a valid object.
    static FileUtils* instance = new FileUtils;
    return *instance;
}

// The returned copy keeps the root and its open archive alive for the caller, even if
// setResourceRoot replaces it during a read.
std::shared_ptr<const FileUtils::Root> FileUtils::root() const {
    std::lock_guard<std::mutex> lock(rootMutex_);
    return root_;
}

// The archive is opened before the lock is taken, so readers don't wait on it. A root that failed
// is installed too, so names no longer resolve against the previous one.
bool FileUtils::setResourceRoot(const std::string& root) {
    std::string problem;
    std::shared_ptr<const Root> made = makeRoot(root, problem);
    resourceRoot_ = made->prefix;
    {
        std::lock_guard<std::mutex> lock(rootMutex_);
        root_ = made;
    }
    if (!problem.empty()) {
        log("resources root %s: %s", root.c_str(), problem.c_str());
        return false;
    }
    if (made->archive)
        for (const std::string& name : made->archive->unsafeNames())
            log("archive %s: entry \"%s\" refused: its name is not a plain relative path", root.c_str(),
                name.c_str());
    return true;
}

bool FileUtils::resourceRootIsArchive() const {
    return root()->isArchive;
}

bool FileUtils::checkResourceRoot(const std::string& root, std::string& problem) {
    std::string archive, folder;
    // The archive is opened just for this check and closed again when the temporary root goes.
    if (splitArchiveRoot(root, archive, folder)) return makeRoot(root, problem)->archive != nullptr;
    std::error_code error;
    if (fs::is_directory(root, error)) return true;
    problem = root + ": no such folder or archive";
    return false;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = folderPath(path);
    std::error_code error;
    // A directory that already exists is not an error, so the error code is tested rather than the
    // return value. The path is kept even on failure.
    fs::create_directories(writablePath_, error);
    if (error)
        log("cannot create the writable directory %s: %s", writablePath_.c_str(), error.message().c_str());
}

void FileUtils::reset() {
    setResourceRoot("Resources/");
    setWritablePath(defaultWritablePath());
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    return joined(*root(), name);
}

// A relative name joined to the root. One that climbs out of an archive's folder (a hostile list in
// the archive could name "../../etc/passwd") stays unresolved under it: no entry has such a name.
std::string FileUtils::joined(const Root& root, const std::string& name) {
    // Absolute names pass unchanged, so a result of fullPathForFilename can be given back as a
    // name and reach the same file.
    if (!name.empty() && name.front() == '/') return name;
    std::string path = fs::path(root.prefix + name).lexically_normal().string();
    // With prefix "/game/a.zip!/assets/", the name "../../x" normalises to "/game/x", which lacks
    // the prefix, so the unnormalised join is returned and locate() still treats it as an archive
    // entry.
    if (root.isArchive && path.compare(0, root.prefix.size(), root.prefix) != 0) return root.prefix + name;
    return path;
}

// Where `name` is: an entry of the root's archive, or an ordinary file (anything outside the
// archive, or any file under a folder root).
FileUtils::Place FileUtils::locate(const Root& root, const std::string& name) {
    Place place{false, joined(root, name)};
    if (root.isArchive && place.path.compare(0, root.prefix.size(), root.prefix) == 0) {
        place.inArchive = true;
        // Entries are looked up relative to the archive's folder: "/game/a.zip!/assets/ui/a.png"
        // becomes "ui/a.png".
        place.path.erase(0, root.prefix.size());
    }
    return place;
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::shared_ptr<const Root> current = root();
    Place place = locate(*current, name);
    if (place.inArchive) return current->archive && current->archive->contains(place.path);
    std::error_code error;
    return fs::is_regular_file(place.path, error);
}

bool FileUtils::readFile(const std::string& name, std::vector<std::uint8_t>& out,
                         std::string& refusal) const {
    std::shared_ptr<const Root> current = root();
    Place place = locate(*current, name);
    if (place.inArchive)
        return current->archive && current->archive->read(place.path, out, refusal) == ZipArchive::Read::ok;
    if (readWholeFile(place.path, out)) return true;
    std::error_code error;
    // An absent file leaves `refusal` untouched, so callers pass in an empty string to tell absent
    // from unreadable.
    if (fs::is_regular_file(place.path, error)) refusal = "it cannot be read";
    return false;
}

std::vector<std::uint8_t> FileUtils::getFileData(const std::string& name) const {
    std::vector<std::uint8_t> data;
    std::string refusal;
    // An ordinary file of zero length also gives an empty vector, but without a report.
    if (!readFile(name, data, refusal)) reportMissingAsset("file", name, refusal);
    return data;
}

bool FileUtils::readWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return false;
    std::vector<std::uint8_t> data;
    std::uint8_t chunk[64 * 1024];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // data never exceeds maxBytes, so the subtraction cannot wrap, whereas adding the sizes
        // could. With a limit of 100000, a full first chunk of 65536 leaves 34464, and a second of
        // 40000 is refused.
        if (got > maxBytes - data.size()) return false;
        data.insert(data.end(), chunk, chunk + got);
    }
    // fread gives 0 at the end of the file and on an error alike; this tells them apart, so a
    // partial read is not passed off as the whole file.
    if (std::ferror(file.get())) return false;
    // `out` is replaced only here, so a failed read leaves the caller's contents as they were.
    out = std::move(data);
    return true;
}

}  // namespace engine
