/*
 * Writes strings, numbers and objects as JSON text. jsonString() copies well-formed UTF-8 whole
 * and escapes the rest byte by byte, with utf8SequenceLength() deciding which is which. JsonObject
 * keeps its fields joined in body_ without the braces, which str() adds, so append() can splice
 * one object's fields into another.
 */
#include "platform/desktop/json_text.h"

#include <cmath>
#include <cstdio>

#include "engine/base/json_escape.h"

namespace desktop {
namespace {

// Length of the well-formed UTF-8 sequence starting at `i`, or 0 when the bytes there are not one
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t utf8SequenceLength(const std::string& s, std::size_t i) {
    // char may be signed, which would make bytes from 0x80 up negative and break the range tests
    // below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    std::size_t length;
    unsigned lowest;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 only codes past
    // U+10FFFF, so neither is taken as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3
    // A9, 0xC3 gives 3, and 3 << 6 with 0x29 makes 0xE9.
    unsigned code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t length = utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\\ufffd";
                // Only one byte is passed over, so a good sequence right after a bad byte is still
                // found.
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        engine::appendJsonEscaped(out, static_cast<char>(c));
        ++i;
    }
    out += '"';
    return out;
}

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    std::string out = jsonFixed3(value);
    // Without a point, or with an exponent, the final zeros count: stripping them would turn
    // "1e+20" into "1e+2".
    if (out.find('.') == std::string::npos || out.find('e') != std::string::npos) return out;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    if (out == "-0") out = "0";
    return out;
}

std::string jsonFixed3(double value) {
    if (!std::isfinite(value)) return "null";
    char text[64];
    // Past 1e15 three decimals mean nothing and would not fit.
    std::snprintf(text, sizeof text, std::fabs(value) < 1e15 ? "%.3f" : "%.17g", value);
    std::string out = text;
    // A small negative such as -0.0004 rounds to this; the sign is dropped.
    if (out == "-0.000") out = "0.000";
    return out;
}

// Names are not checked for repeats: one given twice is written twice.
void JsonObject::key(const char* name) {
    if (!body_.empty()) body_ += ',';
    body_ += jsonString(name);
    body_ += ':';
}

JsonObject& JsonObject::text(const char* name, const std::string& value) {
    key(name);
    body_ += jsonString(value);
    return *this;
}

JsonObject& JsonObject::number(const char* name, double value) {
    key(name);
    body_ += jsonNumber(value);
    return *this;
}

JsonObject& JsonObject::integer(const char* name, std::int64_t value) {
    key(name);
    body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::boolean(const char* name, bool value) {
    key(name);
    body_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::raw(const char* name, const std::string& json) {
    key(name);
    body_ += json;
    return *this;
}

JsonObject& JsonObject::append(const JsonObject& other) {
    // The comma goes in only when both sides have fields, so an empty object adds nothing.
    if (!body_.empty() && !other.body_.empty()) body_ += ',';
    body_ += other.body_;
    return *this;
}

}  // namespace desktop
