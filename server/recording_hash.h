#pragma once
// SHA-256 of some bytes, as 64 lower-case hexadecimal digits: the key under
// which the store finds a recording already on the board, and the digest
// under which it keeps a handshake token.
#include <string>
#include <string_view>

std::string Sha256Hex(std::string_view bytes);
