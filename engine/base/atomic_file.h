#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Replaces the file at `path` with `size` bytes, so that a crash or a full disk leaves either the
// old file or the new one, never a part: the bytes go to `path` + ".part" beside it, which is synced,
// then renamed over `path`, and the folder is synced so the rename itself is on the disk. On failure
// the partial file is removed, the old file stays, and `error` says what went wrong. Callers that may
// write one path at the same time take turns themselves. Safe on any thread.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, std::string& error);

// The same on one background thread, so that the caller (the drawing thread) never waits for the
// disk: writes run in the order given, and one that has not begun yet is replaced by a later write
// of the same path (only the last content matters). A failure logs one line, from that thread.
void writeFileAtomicallyLater(std::string path, std::string bytes);
// Blocks until every write handed over so far has ended: before reading such a file back, before
// the process may be stopped (the application leaving for the background, a run's end), and in
// headless runs before each frame, so that a failure's line lands on the same frame in every run.
void waitForFileWrites();

}  // namespace engine
