#pragma once
// The game's texts are single bytes in the Windows-1252 code page: typed
// characters, names, the settings file, the script's text lines. Fonts, the
// window's text input and the harness dumps speak Unicode; this is the one
// place that translates between the two.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a Windows-1252 byte. The five bytes the code page
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same number, as the system maps them, so every byte has
// exactly one code point and back.
uint32_t Cp1252ToUnicode(uint8_t code);
// The Windows-1252 byte of a code point; 0 when the code page has none.
uint8_t UnicodeToCp1252(uint32_t codePoint);

// Appends one code point as UTF-8 (up to U+10FFFF).
void AppendUtf8(std::string& out, uint32_t codePoint);
// Windows-1252 text as UTF-8.
std::string Cp1252ToUtf8(std::string_view text);
// UTF-8 text as Windows-1252; characters the code page lacks, NUL and broken
// sequences are dropped.
std::string Utf8ToCp1252(std::string_view text);

}  // namespace platform
