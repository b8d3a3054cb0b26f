// Feeds arbitrary bytes to the recommendation feed's JSON reader as a feed answer, for several
// display orders; every item it finds is turned into the host's download message, which must read
// back as a JSON object holding exactly the item's three texts (none of which may hold a NUL, which
// the host would cut the text at).
// Run: build/fuzz/fuzz/fuzz_feed_json -dict=fuzz/json.dict CORPUS_DIR fuzz/seeds/feed_json
#include <json/json.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "plugins/ads/FeedJson.h"

namespace {

void fail(const char* what, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", what, message.c_str());
    std::abort();
}

void checkMessage(const FeedJson::Item& item) {
    for (const std::string* text : {&item.title, &item.action, &item.subtitle})
        if (text->find('\0') != std::string::npos || text->size() > FeedJson::kMaxTextBytes)
            fail("an item with a NUL or an over-long text was kept", *text);
    const std::string message = FeedJson::downAppMessage(item.title, item.action, item.subtitle);
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(message.data(), message.data() + message.size(), &value, &errors))
        fail("the download message is not JSON", message);
    if (!value.isObject() || value.size() != 3) fail("the download message is not three members", message);
    if (value["appname"].asString() != item.title || value["downurl"].asString() != item.action ||
        value["apppackage"].asString() != item.subtitle)
        fail("the download message changed a text", message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int order : {1, 0, -1, 2147483647}) {
        const FeedJson::Answer answer = FeedJson::read(text, order, 16);
        if (answer.handled.size() > 16) fail("more items handled than asked for", text);
        for (const FeedJson::Item& item : answer.handled) checkMessage(item);
        checkMessage(answer.last);
    }
    return 0;
}
