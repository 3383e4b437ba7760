#pragma once
// The game's texts are single bytes in the Windows-1252 code page (typed
// characters, names, the settings file). Fonts and the harness dump need them
// as Unicode.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a Windows-1252 byte; the five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to themselves, as the system does.
uint32_t Cp1252ToUnicode(uint8_t code);
// The text re-encoded as UTF-8.
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace platform
