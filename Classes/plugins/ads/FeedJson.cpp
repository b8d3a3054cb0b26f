#include "plugins/ads/FeedJson.h"

#include <json/json.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "engine/base/json_escape.h"

namespace FeedJson {

namespace {

// jsoncpp throws on a nesting deeper than its stack limit and on a wrong type; neither may end the
// game, so the parse is guarded and every member's type is checked before it is read.
bool parse(const std::string& text, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        // A syntax error comes back as false and an exception is turned into false, so callers
        // have one failure case.
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception&) {
        return false;
    }
}

std::string textMember(const Json::Value& item, const char* key) {
    const Json::Value& member = item[key];
    return member.isString() ? member.asString() : std::string();
}

bool holdsNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

// A text the host would read as a C string, cut at its first NUL, or one far longer than any name.
bool unsafeText(const std::string& text) {
    return holdsNul(text) || text.size() > kMaxTextBytes;
}

}  // namespace

Answer read(const std::string& text, int displayOrder, std::size_t mostHandled) {
    Answer answer;
    Json::Value root;
    answer.parsed = parse(text, root);
    if (!answer.parsed || !root.isObject()) return answer;
    const Json::Value& data = root["data"];
    if (!data.isObject()) return answer;
    const Json::Value& list = data["resourceList"];
    if (!list.isArray()) return answer;
    for (const Json::Value& entry : list) {
        if (!entry.isObject()) continue;
        const Json::Value& order = entry["displayOrder"];
        if (!order.isInt() || order.asInt() != displayOrder) continue;
        Item item;
        const Json::Value& original = entry["original"];
        if (original.isString()) item.original = original.asString();
        item.action = textMember(entry, "action");
        item.title = textMember(entry, "title");
        item.subtitle = textMember(entry, "subtitle");
        if (unsafeText(item.action) || unsafeText(item.title) || unsafeText(item.subtitle) ||
            (item.original && holdsNul(*item.original))) {
            ++answer.refused;
            continue;
        }
        answer.last = item;
        if (!item.original) continue;
        if (answer.handled.size() < mostHandled)
            answer.handled.push_back(std::move(item));
        else
            ++answer.pastLimit;
    }
    return answer;
}

std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) engine::appendJsonEscaped(out, c);
    return out;
}

// Escaping keeps a quotation mark from ending a value early: the name A"B is written as
// "appname":"A\"B".
std::string downAppMessage(const std::string& appName, const std::string& url, const std::string& package) {
    return "{\"appname\":\"" + escaped(appName) + "\",\"downurl\":\"" + escaped(url) +
           "\",\"apppackage\":\"" + escaped(package) + "\"}";
}

}  // namespace FeedJson
