#pragma once

#include <cstdint>
#include <string>

namespace desktop {

// `text` as a JSON string literal, quotes included. UTF-8 passes through as it is; quotes,
// backslashes and control characters are escaped, and bytes that are not UTF-8 become U+FFFD.
std::string jsonString(const std::string& text);
// A number with at most 3 decimals and no trailing zeros ("626", "0.5", "-12.25"); null when not finite.
std::string jsonNumber(double value);
// A number with exactly 3 decimals ("1.000"), as the event log writes its times.
std::string jsonFixed3(double value);

// Builds one JSON object field by field, in the order given.
class JsonObject {
public:
    JsonObject& text(const char* key, const std::string& value);
    JsonObject& number(const char* key, double value);
    JsonObject& integer(const char* key, std::int64_t value);
    JsonObject& boolean(const char* key, bool value);
    // A value that is already JSON text (an array, an object).
    JsonObject& raw(const char* key, const std::string& json);
    // The fields of another object, after these.
    JsonObject& append(const JsonObject& other);
    std::string str() const { return "{" + body_ + "}"; }

private:
    void key(const char* name);
    std::string body_;
};

}  // namespace desktop
