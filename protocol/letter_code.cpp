/*
 * Turns text into letters of CodeAlphabet and back through a string of '0' and '1' digits: eight
 * per byte, most significant first, then five per letter, while the '%' helpers pad a text to a
 * multiple of five characters and strip that padding again.
 */
#include "protocol/letter_code.h"

#include <cstring>

const char CodeAlphabet[33] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

std::string TextToBits(const std::string& text) {
  std::string bits;
  bits.reserve(text.size() * 8);
  for (unsigned char c : text)
    for (int b = 7; b >= 0; --b) bits += (c >> b) & 1 ? '1' : '0';
  return bits;
}

std::string BitsToText(std::string bits) {
  // Missing digits go in front, so a text of a multiple of five characters (40 bits, eight
  // letters) comes back unchanged with no padding on either side.
  if (bits.size() % 8) bits.insert(0, 8 - bits.size() % 8, '0');
  std::string text;
  for (size_t i = 0; i < bits.size(); i += 8) {
    unsigned v = 0;
    for (size_t k = 0; k < 8; ++k) v = (v << 1) | (bits[i + k] == '1' ? 1u : 0u);
    text += static_cast<char>(v);
  }
  return text;
}

std::string BitsToLetters(std::string bits) {
  if (bits.size() % 5) bits.insert(0, 5 - bits.size() % 5, '0');
  std::string letters;
  for (size_t i = 0; i < bits.size(); i += 5) {
    unsigned v = 0;
    for (size_t k = 0; k < 5; ++k) v = (v << 1) | (bits[i + k] != '0' ? 1u : 0u);
    letters += CodeAlphabet[v];
  }
  return letters;
}

std::string LettersToBits(const std::string& letters) {
  std::string bits;
  for (char c : letters) {
    // strchr also matches the terminating null, which would give the value 32; the check keeps
    // that out, and so is every character outside the alphabet, lowercase included.
    const char* at = c ? std::strchr(CodeAlphabet, c) : nullptr;
    if (!at) continue;  // not a letter of the code: skipped
    const unsigned v = unsigned(at - CodeAlphabet);
    for (int b = 4; b >= 0; --b) bits += (v >> b) & 1 ? '1' : '0';
  }
  return bits;
}

std::string PadToFive(std::string text) {
  while (text.size() % 5) text += '%';
  return text;
}

std::string StripPadding(std::string text) {
  while (!text.empty() && text.back() == '%') text.pop_back();
  return text;
}
