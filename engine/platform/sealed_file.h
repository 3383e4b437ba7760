#pragma once
// The checksum and key of a cache file. A sealed file ends in a CRC-32 of all
// that comes before it, so one cut short or with a byte changed is never read;
// it begins with a key its reader must match exactly (what the contents were
// made from, and in which format), so one made for something else is not
// read either.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// Appends the checksum to `contents`, which begin with their key.
void SealFile(std::string& contents);
// What follows `key` in sealed file bytes whose checksum holds and which
// begin with `key`; nothing otherwise.
std::optional<std::span<const uint8_t>> UnsealFile(const std::string& key, const uint8_t* data, size_t size);

}  // namespace platform
