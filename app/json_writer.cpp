/*
 * Formats doubles to nine significant digits, writing NaN and infinities as null, and quotes
 * strings for the writer by re-encoding Windows-1252 to UTF-8 before escaping.
 */
#include "app/json_writer.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/text_codec.h"

JsonWriter& JsonWriter::Value(double d) {
  Separate();
  if (!std::isfinite(d)) {
    out_ += "null";
    return *this;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", d);
  out_ += buf;
  return *this;
}

std::string JsonWriter::Quote(const std::string& s) {
  std::string out = "\"";
  // Escaping works on the UTF-8 bytes; every byte of a multibyte sequence is at or above 0x80, so
  // it passes through unchanged.
  for (const char c : platform::Cp1252ToUtf8(s)) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}
