#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Decodes base64 text (the standard alphabet, '=' padding optional) as property lists carry it:
// white space anywhere is skipped. Nothing when any other character appears, when padding is not at
// the end, or when the text stops part way through a byte.
std::optional<std::vector<std::uint8_t>> decodeBase64(const std::string& text);

}  // namespace engine
