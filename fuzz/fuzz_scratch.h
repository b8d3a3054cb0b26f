#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the file fuzzers share: a quiet engine reading the packaged resources, and a scratch folder
// of this process where each input is written as a file beside links to the packaged pictures, so
// that a texture name relative to the file finds a real picture.
namespace fuzz {

// Once per process: logs off standard error, missing assets unreported, the scratch folder made
// (and removed when the process exits normally).
void prepareEngine();
// Writes the input to `name` in the scratch folder and returns its absolute path.
std::string writeScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
