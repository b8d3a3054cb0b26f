/*
 * Prefers JSON's short escapes and falls back to the numeric form for the other control bytes. No
 * state is kept between calls.
 */
#include "engine/base/json_escape.h"

#include <cstdio>

namespace engine {

void appendJsonEscaped(std::string& out, char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        default:
            break;
    }
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test below as
    // a control character.
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04x", byte);
        out += code;
    } else {
        out += c;
    }
}

}  // namespace engine
