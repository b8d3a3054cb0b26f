#pragma once

#include <string>

namespace engine {

// Appends one byte of a JSON string's content: quotes, backslashes and control characters as their
// escapes, every other byte as it is (so UTF-8 passes through; checking it is the caller's choice).
void appendJsonEscaped(std::string& out, char c);

}  // namespace engine
