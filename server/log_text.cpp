/*
 * Escapes outside text for one log line, cutting it at `shown` bytes.
 */
#include "server/log_text.h"

#include <algorithm>
#include <cstdio>

std::string LogText(std::string_view text, size_t shown) {
  std::string out;
  out.reserve(std::min(text.size(), shown) + 8);
  for (size_t i = 0; i < text.size() && i < shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += char(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  // The limit counts input bytes, not escaped output, and the length given is the whole input's:
  // 200 bytes with shown 160 end in "...(200 bytes)".
  if (text.size() > shown) out += "...(" + std::to_string(text.size()) + " bytes)";
  return out;
}
