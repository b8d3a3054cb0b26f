#pragma once

#include <optional>
#include <string>
#include <vector>

// The recommendation feed's JSON, read defensively: a text that is not JSON, or a member of the wrong
// type anywhere on the way, reads as no item rather than throwing.
namespace FeedJson {

// One entry of "data" → "resourceList" whose "displayOrder" matched. A member that is missing or not
// text reads as empty; "original" stays unset then, since an item without a picture is skipped.
struct Item {
    std::optional<std::string> original;
    std::string action;
    std::string title;
    std::string subtitle;
};

// The items with that display order, in feed order. `parsed` (when given) says whether the text
// was JSON at all.
std::vector<Item> itemsWithDisplayOrder(const std::string& text, int displayOrder, bool* parsed = nullptr);

// The text as the content of a JSON string: quotation marks, backslashes and control characters
// escaped; other bytes (UTF-8 included) unchanged.
std::string escaped(const std::string& text);

// The host's download message: {"appname":..,"downurl":..,"apppackage":..} with each text in full.
std::string downAppMessage(const std::string& appName, const std::string& url, const std::string& package);

}  // namespace FeedJson
