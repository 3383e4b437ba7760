/*
 * Converts text between Windows-1252 bytes and UTF-8. Each byte maps to one code point: through
 * the table for 0x80..0x9F, and as itself elsewhere. Decoding walks the UTF-8 one sequence at a
 * time and drops broken sequences and code points that have no single-byte form.
 */
#include "engine/platform/text_codec.h"

namespace platform {

namespace {
// Bytes 0x80..0x9F are the only ones that differ from Latin-1.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decoded code points stay below 0x200000, so this value cannot be mistaken for one.
constexpr uint32_t kBroken = 0xFFFFFFFF;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes the sequence at `i` and moves past it; a broken sequence gives
// kBroken and moves past its first byte only.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  int extra;
  uint32_t cp, least;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return kBroken;
  }
  // A sequence cut off by the end of the text is broken; only its lead byte has been consumed.
  if (i + size_t(extra) > s.size()) return kBroken;
  // Every continuation byte is checked before any is consumed, so a bad one is decoded afresh as
  // the next lead byte.
  for (int k = 0; k < extra; ++k)
    if (!IsContinuation(static_cast<unsigned char>(s[i + size_t(k)]))) return kBroken;
  for (int k = 0; k < extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  // For example, C0 80 decodes to 0, which is below the two-byte least of 0x80, so it is broken.
  return cp < least ? kBroken : cp;  // overlong forms are broken too
}
}  // namespace

uint32_t Cp1252ToUnicode(uint8_t code) {
  if (code >= 0x80 && code <= 0x9F) return kHighControls[code - 0x80];
  return code;
}

uint8_t UnicodeToCp1252(uint32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<uint8_t>(codePoint);
  // A linear search of the 32 table entries, the inverse of Cp1252ToUnicode for that range.
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
  // 0 means no byte; Utf8ToCp1252 appends nothing for it, and U+0000 gets the same treatment.
  return 0;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For example, 0xE9 gives 0xC3 0xA9: 0xC0 | 3, then 0x80 | 0x29.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  // Each input byte becomes one to three UTF-8 bytes, so its size is only a lower bound.
  out.reserve(text.size());
  for (const char c : text) AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodePoint(text, i);
    // Nothing is written for a broken sequence; decoding goes on from the current position.
    if (cp == kBroken) continue;
    if (const uint8_t code = UnicodeToCp1252(cp)) out += static_cast<char>(code);
  }
  return out;
}

}  // namespace platform
