/*
 * Writes the play's state and a play sprite's own fields as JSON. Each entry point builds a
 * JsonFieldSink over the caller's writer and hands it to the play's or sprite's dump method, which
 * reports its fields through the sink's calls. The surrounding object is opened and closed by the
 * caller.
 */
#include "app/play_dump_json.h"

#include "app/json_writer.h"
#include "game/field_sink.h"
#include "game/game_sprite.h"
#include "game/play.h"

namespace {
class JsonFieldSink : public TFieldSink {
 public:
  explicit JsonFieldSink(JsonWriter& json) : json_(json) {}
  void Field(const char* key, int32_t value) override { KeyOf(key).Value(value); }
  void Field(const char* key, double value) override { KeyOf(key).Value(value); }
  void Field(const char* key, bool value) override { KeyOf(key).Value(value); }
  void Field(const char* key, const std::string& value) override { KeyOf(key).Value(value); }
  // A sprite field is written as its class name, or as JSON null when there is no sprite.
  void Field(const char* key, const TSprite* value) override {
    if (value)
      KeyOf(key).Value(value->ClassName());
    else
      KeyOf(key).Raw("null");
  }
  void BeginObject(const char* key) override { KeyOf(key).BeginObject(); }
  void EndObject() override { json_.EndObject(); }
  void BeginList(const char* key) override { KeyOf(key).BeginArray(); }
  void EndList() override { json_.EndArray(); }

 private:
  // A null key writes the value with no member name, which is the form a list item takes.
  JsonWriter& KeyOf(const char* key) { return key ? json_.Key(key) : json_; }
  JsonWriter& json_;
};
}  // namespace

void DumpPlayJson(const TPlay& play, JsonWriter& json) {
  JsonFieldSink sink(json);
  play.DumpState(sink);
}

void DumpSpriteFieldsJson(const TSprite& sprite, JsonWriter& json) {
  // Sprites that are not TGameSprite write nothing, so their object is left as it was.
  if (const auto* s = dynamic_cast<const TGameSprite*>(&sprite)) {
    JsonFieldSink sink(json);
    s->DumpFields(sink);
  }
}
