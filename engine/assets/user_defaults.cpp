#include "engine/assets/user_defaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>

#include "engine/assets/file_utils.h"
#include "engine/assets/plist.h"
#include "engine/base/atomic_file.h"
#include "engine/base/log.h"

namespace engine {
namespace {

const char* const kFileName = "UserDefault.xml";
const char* const kTooLargeSuffix = ".too-large";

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

}  // namespace

UserDefaults& UserDefaults::shared() {
    static UserDefaults* instance = new UserDefaults;
    return *instance;
}

void UserDefaults::ensureLoaded() {
    if (path_ != FileUtils::shared().writablePath() + kFileName) reload();
}

void UserDefaults::reload() {
    waitForFileWrites();
    values_.clear();
    path_ = FileUtils::shared().writablePath() + kFileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path_, error)) return;  // first run: nothing stored yet
    std::vector<std::uint8_t> data;
    // Read no further than the cap: a file past it is no settings file this game wrote.
    if (!FileUtils::readWholeFile(path_, data, kMaxFileBytes)) {
        const std::uintmax_t size = std::filesystem::file_size(path_, error);
        if (!error && size > kMaxFileBytes)
            moveAsideTooLarge();
        else
            log("user defaults: cannot read %s; the defaults are used", path_.c_str());
        return;
    }
    PlistValue root = parsePlist(std::string(data.begin(), data.end()), path_);
    for (const PlistValue::Entry& entry : root.entries()) {
        if (entry.second.isText()) values_[entry.first] = entry.second.text();
    }
}

void UserDefaults::moveAsideTooLarge() {
    const std::string aside = path_ + kTooLargeSuffix;
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        log("user defaults: %s is larger than %zu bytes; moved aside to %s, the defaults are used",
            path_.c_str(), kMaxFileBytes, aside.c_str());
    } else {
        log("user defaults: %s is larger than %zu bytes and cannot be moved aside (%s); the defaults are "
            "used",
            path_.c_str(), kMaxFileBytes, std::strerror(errno));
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
    waitForFileWrites();  // an earlier write landing later would undo this one
    std::string error;
    const std::string xml = serialise(values_);
    if (writeFileAtomically(path_, xml.data(), xml.size(), error)) return true;
    log("user defaults not saved: %s", error.c_str());
    return false;
}

void UserDefaults::flushInBackground() {
    ensureLoaded();
    writeFileAtomicallyLater(path_, serialise(values_));
}

}  // namespace engine
