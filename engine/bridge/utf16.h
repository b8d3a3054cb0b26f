#pragma once

#include <string>

namespace engine {
namespace bridge {

// Host strings are UTF-16; the library's texts are UTF-8. Malformed input (a stray or missing
// continuation byte, an overlong form, an encoded surrogate, a code point past U+10FFFF, a lone
// surrogate) becomes U+FFFD, so every text crosses without failing.
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

}  // namespace bridge
}  // namespace engine
