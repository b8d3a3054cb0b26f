/*
 * Finds a native entry point by its name and calls it. Those without arguments sit in one table
 * searched in order; the one that takes a flag is kept apart and tested first.
 */
#include "platform/desktop/native_entry_points.h"

#include "host/NativeEntries.h"
#include "voice/follow_read_listener.h"

namespace desktop {
namespace {

struct NativeEntry {
    const char* method;
    void (*call)();
};

// Names are matched exactly, case included, so spellings that differ by one letter's case are
// separate entries with their own functions.
constexpr NativeEntry kEntries[] = {
    {"nativePlayMovieEnd", nativePlayMovieEnd},
    {"nativeCallback", nativeCallback},
    {"nativeCloseApp", nativeCloseApp},
    {"nativecloseApp", nativecloseApp},
    {"nativeCancleCloseApp", nativeCancleCloseApp},
    {"nativecancleCloseApp", nativecancleCloseApp},
    {"audioPlayerDidFinishPlaying", audioPlayerDidFinishPlaying},
    {"audioRecorderDidFinishRecording", audioRecorderDidFinishRecording},
};

// The one entry point with an argument.
constexpr const char* kPadEntry = "nativeisPad";

const NativeEntry* find(const std::string& method) {
    for (const NativeEntry& entry : kEntries)
        if (method == entry.method) return &entry;
    return nullptr;
}

}  // namespace

bool isNativeEntry(const std::string& method) {
    return nativeEntryTakesFlag(method) || find(method);
}

bool nativeEntryTakesFlag(const std::string& method) {
    return method == kPadEntry;
}

// `flag` matters only to the entry that takes one. An unknown name calls nothing and gives false.
bool callNativeEntry(const std::string& method, bool flag) {
    if (nativeEntryTakesFlag(method)) {
        nativeisPad(flag);
        return true;
    }
    const NativeEntry* entry = find(method);
    if (entry) entry->call();
    return entry != nullptr;
}

}  // namespace desktop
