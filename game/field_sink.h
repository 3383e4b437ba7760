#pragma once
// Where the play writes its state for the harness dump: named fields, nested
// objects and lists. The shell implements it (as JSON).
#include <cstdint>
#include <string>

class TSprite;

class TFieldSink {
 public:
  virtual ~TFieldSink() = default;
  // A null key adds a list element.
  virtual void Field(const char* key, int32_t value) = 0;
  virtual void Field(const char* key, double value) = 0;
  virtual void Field(const char* key, bool value) = 0;
  virtual void Field(const char* key, const std::string& value) = 0;
  // A reference to a sprite: its class name, or null.
  virtual void Field(const char* key, const TSprite* value) = 0;
  virtual void BeginObject(const char* key) = 0;
  virtual void EndObject() = 0;
  virtual void BeginList(const char* key) = 0;
  virtual void EndList() = 0;
};
