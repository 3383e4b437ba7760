#pragma once
// The letter code of the settings file and the score submission: a text as
// binary digits, eight per character, regrouped five at a time into letters
// of a 32-letter alphabet.
#include <string>

// 32 distinct letters that travel in a URL query without escaping.
extern const char CodeAlphabet[33];

std::string TextToBits(const std::string& text);
std::string BitsToText(std::string bits);
std::string BitsToLetters(std::string bits);
std::string LettersToBits(const std::string& letters);

inline std::string EncodeLetters(const std::string& text) { return BitsToLetters(TextToBits(text)); }
inline std::string DecodeLetters(const std::string& line) { return BitsToText(LettersToBits(line)); }

// Appends "%" until the length is a multiple of 5 (an empty text stays empty).
std::string PadToFive(std::string text);
// Removes every trailing "%".
std::string StripPadding(std::string text);
