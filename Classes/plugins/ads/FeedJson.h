#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The recommendation feed's JSON, read defensively: a text that is not JSON, or a member of the wrong
// type anywhere on the way, reads as no item rather than throwing.
namespace FeedJson {

// The longest name ("title"), address ("action") or package ("subtitle") an item may have.
constexpr std::size_t kMaxTextBytes = 2048;

// One entry of "data" → "resourceList" whose "displayOrder" matched. A member that is missing or not
// text reads as empty; "original" stays unset then, since an item without a picture is not handled.
struct Item {
    std::optional<std::string> original;
    std::string action;
    std::string title;
    std::string subtitle;
};

// What one feed text says for one display order, read in a single pass.
struct Answer {
    bool parsed = false;  // the text was JSON
    // The matching items with a picture address, in feed order, at most the number asked for.
    std::vector<Item> handled;
    // Matching items with a picture address past that number.
    std::size_t pastLimit = 0;
    // Matching items refused: a name, address or package that holds a NUL or is longer than
    // kMaxTextBytes, or a picture address that holds a NUL. They count nowhere else.
    std::size_t refused = 0;
    // The last matching item not refused (with or without a picture): the recommendation the banner
    // shows. Empty texts when there is none.
    Item last;
};

Answer read(const std::string& text, int displayOrder, std::size_t mostHandled);

// The text as the content of a JSON string: quotation marks, backslashes and control characters
// escaped; other bytes (UTF-8 included) unchanged.
std::string escaped(const std::string& text);

// The host's download message: {"appname":..,"downurl":..,"apppackage":..} with each text in full.
std::string downAppMessage(const std::string& appName, const std::string& url, const std::string& package);

}  // namespace FeedJson
