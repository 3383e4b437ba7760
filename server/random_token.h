#pragma once
// Handshake tokens: fresh, random, and kept by the store only as digests.
#include <string>

// 128 random bits from the system's generator, as 32 hexadecimal digits.
std::string RandomToken();
