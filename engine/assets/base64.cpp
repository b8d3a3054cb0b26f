#include "engine/assets/base64.h"

namespace engine {
namespace {

// The six bits a character stands for; -1 for white space, -2 for padding, -3 for anything else.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return -1;
    if (c == '=') return -2;
    return -3;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(const std::string& text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    unsigned bits = 0;
    int count = 0;  // sextets of the current group of four
    int padding = 0;
    for (char c : text) {
        int value = sextet(c);
        if (value == -1) continue;
        if (value == -3 || (value >= 0 && padding > 0)) return std::nullopt;
        if (value == -2) {
            ++padding;
            continue;
        }
        bits = (bits << 6) | static_cast<unsigned>(value);
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(bits >> 16));
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
            out.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // A last group of two sextets makes one byte, of three makes two; one alone is no byte at all,
    // and padding must only fill the group up to four.
    if (count == 1 || (padding > 0 && (count < 2 || count + padding != 4))) return std::nullopt;
    if (count == 2) out.push_back(static_cast<std::uint8_t>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return out;
}

}  // namespace engine
