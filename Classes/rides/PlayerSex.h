#pragma once

#include <cstdint>

// The child chosen for the whole run: 0 girl (also before any choice), 1 boy. Only the character
// choice writes it; the rides test it for equality with 1 and treat every other value as the girl.
extern std::int32_t player_sex;
