#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine {

// Small settings that survive between runs, kept as texts by key in "UserDefault.xml" in the
// writable directory. Read on first use and again whenever the writable directory has changed
// (unsaved values are then dropped); written only by flush(), atomically, so a crash while writing
// leaves the previous file whole. A file larger than kMaxFileBytes is not read: it is renamed to
// "UserDefault.xml.too-large" (one log line) and the defaults are used.
class UserDefaults {
public:
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    static UserDefaults& shared();

    // A stored value reads false when it is "", "0" or "false".
    bool getBool(const std::string& key, bool defaultValue);
    void setBool(const std::string& key, bool value);
    int getInt(const std::string& key, int defaultValue);
    void setInt(const std::string& key, int value);
    std::string getString(const std::string& key, const std::string& defaultValue);
    void setString(const std::string& key, const std::string& value);

    // Writes every value now; false, after one log line, when the file cannot be written (the old
    // file then stays as it was).
    bool flush();
    // The same without waiting for the disk: the values are taken now and written on the background
    // writer (writeFileAtomicallyLater), which logs a failure. For the drawing thread.
    void flushInBackground();
    // Drops unsaved changes and reads the file again from the current writable directory (after
    // any write still under way). A corrupt file logs one line and reads as empty.
    void reload();
    // The file the values live in.
    const std::string& filePath();

private:
    UserDefaults() = default;
    void ensureLoaded();
    void moveAsideTooLarge();
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace engine
