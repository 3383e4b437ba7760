#pragma once
// A walk over the blocks of an extended module (header, patterns, instruments,
// sample data) that proves every block lies inside the file. The module player
// itself plays a cut-off file without a word, so we look first.
#include <cstddef>
#include <cstdint>
#include <string>

bool IsXmModule(const uint8_t* bytes, size_t size);
// True when the whole layout fits; otherwise false and the reason in `why`.
bool CheckXmLayout(const uint8_t* bytes, size_t size, std::string* why = nullptr);
