#pragma once

// The four host classes the library calls into.
namespace host {
constexpr const char* kActivityClass = "com/vantoro/Merrivale/QuibboGameActivity";
constexpr const char* kMerrivaleClass = "com/vantoro/Merrivale/Merrivale";
constexpr const char* kRecordManagerClass = "com/vantoro/Merrivale/RecordManager";
constexpr const char* kToolsClass = "com/vantoro/nativetools/AndroidToolsForNative";
}  // namespace host
