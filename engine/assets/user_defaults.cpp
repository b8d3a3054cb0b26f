#include "engine/assets/user_defaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "engine/assets/file_utils.h"
#include "engine/assets/plist.h"
#include "engine/base/log.h"

namespace engine {
namespace {

const char* const kFileName = "UserDefault.xml";

// The values as a property list: a dict of <string> values.
std::string serialise(const std::map<std::string, std::string>& values) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    pugi::xml_node dict = plist.append_child("dict");
    for (const auto& entry : values) {
        dict.append_child("key").text() = entry.first.c_str();
        dict.append_child("string").text() = entry.second.c_str();
    }
    std::ostringstream out;
    document.save(out, "  ");
    // A reader turns every line end ("\r\n" or a lone "\r") into "\n", as XML requires, so a
    // carriage return in a key or value is written as a character reference, which reads back as
    // itself. The writer puts no "\r" of its own in the document.
    std::string xml;
    for (char c : out.str()) {
        if (c == '\r')
            xml += "&#13;";
        else
            xml += c;
    }
    return xml;
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t wrote = ::write(fd, data.data() + done, data.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Writes `data` to a temporary file beside `path`, syncs it and renames it over `path`, so that the
// file is either the old one or the new one, never a part.
bool replaceFileAtomically(const std::string& path, const std::string& data, std::string& error) {
    std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    int writeErrno = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        error = "cannot write " + temporary + ": " + std::strerror(writeErrno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

}  // namespace

UserDefaults& UserDefaults::shared() {
    static UserDefaults* instance = new UserDefaults;
    return *instance;
}

void UserDefaults::ensureLoaded() {
    if (path_ != FileUtils::shared().writablePath() + kFileName) reload();
}

void UserDefaults::reload() {
    values_.clear();
    path_ = FileUtils::shared().writablePath() + kFileName;
    std::vector<std::uint8_t> data;
    if (!FileUtils::readWholeFile(path_, data)) return;  // first run: nothing stored yet
    PlistValue root = parsePlist(std::string(data.begin(), data.end()), path_);
    for (const PlistValue::Entry& entry : root.entries()) {
        if (entry.second.isText()) values_[entry.first] = entry.second.text();
    }
}

const std::string& UserDefaults::filePath() {
    ensureLoaded();
    return path_;
}

bool UserDefaults::getBool(const std::string& key, bool defaultValue) {
    ensureLoaded();
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : PlistValue::makeText(found->second).boolValue();
}

void UserDefaults::setBool(const std::string& key, bool value) {
    setString(key, value ? "1" : "0");
}

int UserDefaults::getInt(const std::string& key, int defaultValue) {
    ensureLoaded();
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : PlistValue::makeText(found->second).intValue();
}

void UserDefaults::setInt(const std::string& key, int value) {
    setString(key, std::to_string(value));
}

std::string UserDefaults::getString(const std::string& key, const std::string& defaultValue) {
    ensureLoaded();
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void UserDefaults::setString(const std::string& key, const std::string& value) {
    ensureLoaded();
    values_[key] = value;
}

bool UserDefaults::flush() {
    ensureLoaded();
    std::string error;
    if (replaceFileAtomically(path_, serialise(values_), error)) return true;
    log("user defaults not saved: %s", error.c_str());
    return false;
}

}  // namespace engine
