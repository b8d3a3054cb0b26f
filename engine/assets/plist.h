#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"

namespace engine {

// A value read from an XML property list. Every scalar is text: integers and reals keep their
// written text, <true/> reads "1" and <false/> "0". A missing key or index reads as the empty
// value, so as "", 0 or false.
class PlistValue {
public:
    enum class Kind { none, text, array, dict };
    using Entry = std::pair<std::string, PlistValue>;

    PlistValue() = default;
    static PlistValue makeText(std::string text);
    static PlistValue makeArray();
    static PlistValue makeDict();

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::none; }
    bool isText() const { return kind_ == Kind::text; }
    bool isArray() const { return kind_ == Kind::array; }
    bool isDict() const { return kind_ == Kind::dict; }

    // Scalars: the text, or "" for anything that is not text.
    const std::string& text() const { return text_; }
    // The leading decimal integer, sign allowed, fraction dropped; 0 when there is none.
    int intValue() const;
    float floatValue() const;
    // False for "", "0" and "false"; true for any other text.
    bool boolValue() const;

    // Arrays: elements in order. Dicts: entries in file order. size() is 0 for scalars.
    std::size_t size() const;
    const PlistValue& at(std::size_t index) const;
    const std::vector<PlistValue>& items() const { return items_; }
    const PlistValue& operator[](const std::string& key) const;
    bool contains(const std::string& key) const { return index_.count(key) != 0; }
    const std::vector<Entry>& entries() const { return entries_; }

    // Building (the reader and tests): appending to an array; setting a key of a dict, which
    // replaces an earlier value of that key in its place.
    void append(PlistValue value);
    void set(const std::string& key, PlistValue value);

private:
    Kind kind_ = Kind::none;
    std::string text_;
    std::vector<PlistValue> items_;
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t> index_;
};

// Reads an XML property list whose root is a dict. On a missing file, malformed XML or a root
// that is not a dict it logs one line naming the file and returns the none value.
PlistValue readPlistFile(const std::string& name);
// The same for text already in memory; `name` only labels the log line.
PlistValue parsePlist(const std::string& xml, const std::string& name);

// The sprite-sheet notations "{x,y}", "{w,h}" and "{{x,y},{w,h}}"; nothing when malformed.
std::optional<Point> parsePlistPoint(const std::string& text);
std::optional<Size> parsePlistSize(const std::string& text);
std::optional<Rect> parsePlistRect(const std::string& text);

}  // namespace engine
