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

}  // namespace engine
