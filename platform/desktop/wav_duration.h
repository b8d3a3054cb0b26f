#pragma once

#include <optional>
#include <string>

namespace desktop {

// How long a RIFF WAVE file plays, in seconds, from its "fmt " and "data" chunks (chunks in
// between are skipped). A data chunk longer than the file counts only the bytes there. Nothing
// when the file cannot be read or is not a WAVE file with both chunks.
std::optional<double> wavDuration(const std::string& path);

}  // namespace desktop
