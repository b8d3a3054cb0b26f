// Feeds arbitrary bytes to the property-list reader as XML text and reads back every value it gives
// in each of its forms, the sprite-sheet notations included.
// Run: build/fuzz/fuzz/fuzz_plist CORPUS_DIR fuzz/seeds/plist
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/assets/plist.h"
#include "fuzz/fuzz_scratch.h"

namespace {

void readBack(const engine::PlistValue& value) {
    if (value.isText()) {
        (void)value.intValue();
        (void)value.floatValue();
        (void)value.boolValue();
        (void)engine::parsePlistPoint(value.text());
        (void)engine::parsePlistSize(value.text());
        (void)engine::parsePlistRect(value.text());
        return;
    }
    if (value.size() != (value.isArray() ? value.items().size() : value.entries().size())) std::abort();
    for (const engine::PlistValue& item : value.items()) readBack(item);
    for (const engine::PlistValue::Entry& entry : value.entries()) {
        // A key reads back the value stored under it (the last one written, for a repeated key).
        if (!value.contains(entry.first)) std::abort();
        readBack(entry.second);
    }
    (void)value.at(value.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::prepareEngine();
    engine::PlistValue root =
        engine::parsePlist(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!root.isNone() && !root.isDict()) std::abort();  // the root is a dict or nothing
    readBack(root);
    return 0;
}
