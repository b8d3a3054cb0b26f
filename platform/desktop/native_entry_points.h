#pragma once

#include <string>

namespace desktop {

// The library's native entry points as the host calls them, by method name: nativePlayMovieEnd,
// nativeCallback, nativeCloseApp, nativecloseApp, nativeCancleCloseApp, nativecancleCloseApp,
// nativeisPad, audioPlayerDidFinishPlaying, audioRecorderDidFinishRecording.
bool isNativeEntry(const std::string& method);
// Calls the entry point of that name (`flag` is nativeisPad's argument); false when there is none.
bool callNativeEntry(const std::string& method, bool flag = false);
// Whether the entry point takes a boolean argument.
bool nativeEntryTakesFlag(const std::string& method);

}  // namespace desktop
