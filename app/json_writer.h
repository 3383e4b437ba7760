/*
 * Builds JSON text by appending to one string. Every Begin, Key and Value call first runs
 * Separate, which puts a comma before each element except the first in a container and except a
 * value that follows its key. Opening a container sets first_, and the next element clears it;
 * afterKey_ suppresses the separator once. Nothing checks nesting, so callers must balance each
 * Begin with its End.
 */
#pragma once
// A small writer for the JSON dumps of the run harness.
#include <cstdint>
#include <string>

class JsonWriter {
 public:
  JsonWriter& BeginObject() { return Open('{'); }
  JsonWriter& EndObject() { return Close('}'); }
  JsonWriter& BeginArray() { return Open('['); }
  JsonWriter& EndArray() { return Close(']'); }
  JsonWriter& Key(const std::string& key) {
    Separate();
    AppendString(key);
    out_ += ':';
    afterKey_ = true;
    return *this;
  }
  JsonWriter& Value(const std::string& s) { Separate(); AppendString(s); return *this; }
  JsonWriter& Value(const char* s) { return Value(std::string(s)); }
  JsonWriter& Value(bool b) { Separate(); out_ += b ? "true" : "false"; return *this; }
  JsonWriter& Value(int64_t n) { Separate(); out_ += std::to_string(n); return *this; }
  JsonWriter& Value(int32_t n) { return Value(int64_t(n)); }
  JsonWriter& Value(uint32_t n) { return Value(int64_t(n)); }
  JsonWriter& Value(double d);
  // A value that is already JSON text.
  JsonWriter& Raw(const std::string& json) { Separate(); out_ += json; return *this; }
  const std::string& Text() const { return out_; }

  // Bytes outside ASCII are taken as Windows-1252 characters.
  static std::string Quote(const std::string& s);

 private:
  JsonWriter& Open(char c) { Separate(); out_ += c; first_ = true; return *this; }
  // Close clears first_ so that a sibling after the closing bracket gets its comma, as in
  // [[1],[2]].
  JsonWriter& Close(char c) { out_ += c; first_ = false; return *this; }
  void Separate() {
    if (afterKey_) { afterKey_ = false; return; }
    if (!first_ && !out_.empty()) out_ += ',';
    first_ = false;
  }
  void AppendString(const std::string& s) { out_ += Quote(s); }

  std::string out_;
  bool first_ = true;
  bool afterKey_ = false;
};
