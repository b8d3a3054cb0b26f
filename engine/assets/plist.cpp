/*
 * Reads XML property lists into trees of PlistValue, and parses the brace notation that sprite
 * sheets use for points, sizes and rectangles. readPlistFile loads the bytes and hands them to
 * parsePlist, which checks the root and then walks the XML through readValue and readDict, two
 * functions that call each other as containers nest. A fault deep in the tree travels up as a
 * false return with its text in `error`, and parsePlist logs it once and drops the partly built
 * tree. Lookups that miss return one shared empty value, so callers can chain them without
 * checking each step.
 */
#include "engine/assets/plist.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/base/log.h"

namespace engine {

// The kind is set by these three makers and left alone by append() and set(). Since size() goes by
// the kind, a container has to start from makeArray() or makeDict() to report its elements.
PlistValue PlistValue::makeText(std::string text) {
    PlistValue value;
    value.kind_ = Kind::text;
    value.text_ = std::move(text);
    return value;
}

PlistValue PlistValue::makeArray() {
    PlistValue value;
    value.kind_ = Kind::array;
    return value;
}

PlistValue PlistValue::makeDict() {
    PlistValue value;
    value.kind_ = Kind::dict;
    return value;
}

// strtol stops at the first character that is not part of the number, so "12.7" reads 12. Where
// long is wider than int, a value such as 3000000000 is held at INT_MAX rather than wrapped by the
// cast.
int PlistValue::intValue() const {
    long parsed = std::strtol(text_.c_str(), nullptr, 10);
    if (parsed > INT_MAX) return INT_MAX;
    if (parsed < INT_MIN) return INT_MIN;
    return static_cast<int>(parsed);
}

float PlistValue::floatValue() const {
    float parsed = std::strtof(text_.c_str(), nullptr);
    // Text such as "inf", "nan" or "1e99" gives a non-finite float, which becomes 0 here so that
    // it cannot spread through later arithmetic.
    return std::isfinite(parsed) ? parsed : 0.0f;
}

bool PlistValue::boolValue() const {
    return !(text_.empty() || text_ == "0" || text_ == "false");
}

std::size_t PlistValue::size() const {
    if (kind_ == Kind::array) return items_.size();
    if (kind_ == Kind::dict) return entries_.size();
    return 0;
}

namespace {
// Allocated once and never deleted, so a reference to it stays good even while other statics are
// being destroyed. Its own lookups also miss and return it again, which lets value["a"]["b"] read
// as empty when "a" is absent.
const PlistValue& emptyValue() {
    static const PlistValue* empty = new PlistValue;
    return *empty;
}
}  // namespace

// Looks at array items alone: a dict gives the empty value for any index, although its size()
// counts entries.
const PlistValue& PlistValue::at(std::size_t index) const {
    return index < items_.size() ? items_[index] : emptyValue();
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
    auto found = index_.find(key);
    return found == index_.end() ? emptyValue() : entries_[found->second].second;
}

void PlistValue::append(PlistValue value) {
    items_.push_back(std::move(value));
}

// index_ maps a key to its position in entries_. Entries are not removed or reordered, so stored
// positions stay right. Setting a, b, then a again leaves two entries, a still first with the
// newer value.
void PlistValue::set(const std::string& key, PlistValue value) {
    auto found = index_.find(key);
    if (found != index_.end()) {
        entries_[found->second].second = std::move(value);
        return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
}

namespace {

// Deeper nesting than any real list is taken as a broken (or hostile) file.
constexpr int kMaxDepth = 64;

// An element's text can be split over several nodes, for example around a CDATA section, so the
// pieces are joined. Text inside nested elements is not collected.
std::string elementText(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

std::string trimmed(const std::string& text) {
    const char* spaces = " \t\r\n";
    std::size_t first = text.find_first_not_of(spaces);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

bool readValue(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error);

bool readDict(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error) {
    out = PlistValue::makeDict();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") != 0) {
            error = std::string("<") + child.name() + "> where a <key> was expected";
            return false;
        }
        std::string key = elementText(child);
        // Pairs each key with the next element after it, skipping other nodes. Two keys in a row
        // make the second one the value, which readValue then refuses as an unknown element.
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
        if (!valueNode) {
            error = "key \"" + key + "\" has no value";
            return false;
        }
        PlistValue value;
        if (!readValue(valueNode, depth + 1, value, error)) return false;
        out.set(key, std::move(value));
        // Moves the cursor onto the value, so that the loop's own step goes on to the next key
        // instead of taking the value for one.
        child = valueNode;
    }
    return true;
}

bool readValue(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error) {
    // Bounds the recursion, and so the stack. The top dict is depth 0 and its values depth 1;
    // depth 64 is still read and 65 is refused.
    if (depth > kMaxDepth) {
        error = "nested too deeply";
        return false;
    }
    const std::string name = node.name();
    if (name == "dict") return readDict(node, depth, out, error);
    if (name == "array") {
        out = PlistValue::makeArray();
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue item;
            if (!readValue(child, depth + 1, item, error)) return false;
            out.append(std::move(item));
        }
        return true;
    }
    if (name == "string" || name == "date" || name == "data") {
        out = PlistValue::makeText(elementText(node));
    } else if (name == "integer" || name == "real") {
        // Numbers lose the white space around them because boolValue() compares the whole text: "
        // 0 " left as written would read as true. Strings keep theirs.
        out = PlistValue::makeText(trimmed(elementText(node)));
    } else if (name == "true") {
        out = PlistValue::makeText("1");
    } else if (name == "false") {
        out = PlistValue::makeText("0");
    } else {
        error = "unknown element <" + name + ">";
        return false;
    }
    return true;
}

}  // namespace

PlistValue parsePlist(const std::string& xml, const std::string& name) {
    pugi::xml_document document;
    // The extra flag keeps white space that is an element's sole content, so a string of one space
    // does not come out empty. White space between elements is still dropped.
    pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        log("malformed property list %s: %s at byte %lld", name.c_str(), parsed.description(),
            static_cast<long long>(parsed.offset));
        return {};
    }
    pugi::xml_node root = document.document_element();
    pugi::xml_node top = root.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    // The order matters: `top` is tested for null before its name is compared. Elements after the
    // first one under the root are not looked at.
    if (std::strcmp(root.name(), "plist") != 0 || !top || std::strcmp(top.name(), "dict") != 0) {
        log("property list %s: the root is not a <plist> holding a <dict>", name.c_str());
        return {};
    }
    PlistValue value;
    std::string error;
    if (!readValue(top, 0, value, error)) {
        log("malformed property list %s: %s", name.c_str(), error.c_str());
        return {};
    }
    return value;
}

PlistValue readPlistFile(const std::string& name) {
    std::vector<std::uint8_t> data;
    std::string refusal;
    if (!FileUtils::shared().readFile(name, data, refusal)) {
        reportMissingAsset("file", name, refusal);
        return {};
    }
    return parsePlist(std::string(data.begin(), data.end()), name);
}

namespace {

// A cursor over the sprite-sheet notation: numbers in braces, spaces allowed between tokens.
struct NotationReader {
    // Points into the caller's null-terminated text, which must outlive the reader. No step moves
    // past the terminator, as expect() and number() advance just over what they matched.
    const char* p;

    void skipSpaces() {
        while (*p == ' ' || *p == '\t') ++p;
    }
    bool expect(char c) {
        skipSpaces();
        if (*p != c) return false;
        ++p;
        return true;
    }
    bool number(float& out) {
        skipSpaces();
        char* end = nullptr;
        out = std::strtof(p, &end);
        if (end == p || !std::isfinite(out)) return false;
        p = end;
        return true;
    }
    // Stops at the first mismatch, possibly with `a` already written, so the callers discard their
    // result on failure.
    bool pair(float& a, float& b) {
        return expect('{') && number(a) && expect(',') && number(b) && expect('}');
    }
    bool atEnd() {
        skipSpaces();
        return *p == '\0';
    }
};

}  // namespace

std::optional<Point> parsePlistPoint(const std::string& text) {
    NotationReader reader{text.c_str()};
    Point point;
    // The atEnd() test refuses trailing text: "{1,2}" is a point, "{1,2}x" is not.
    if (!reader.pair(point.x, point.y) || !reader.atEnd()) return std::nullopt;
    return point;
}

std::optional<Size> parsePlistSize(const std::string& text) {
    NotationReader reader{text.c_str()};
    Size size;
    if (!reader.pair(size.width, size.height) || !reader.atEnd()) return std::nullopt;
    return size;
}

std::optional<Rect> parsePlistRect(const std::string& text) {
    NotationReader reader{text.c_str()};
    Rect rect;
    // For "{{2,4},{30,40}}" this takes the outer brace, the pair 2 and 4, the comma, the pair 30
    // and 40, then the closing brace.
    if (!reader.expect('{') || !reader.pair(rect.origin.x, rect.origin.y) || !reader.expect(',') ||
        !reader.pair(rect.size.width, rect.size.height) || !reader.expect('}') || !reader.atEnd()) {
        return std::nullopt;
    }
    return rect;
}

}  // namespace engine
