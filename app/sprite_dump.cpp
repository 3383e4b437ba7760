/*
 * Turns the engine's sprite list into a JSON array, one object per sprite in list order: the
 * common fields are written here, then DumpSpriteFieldsJson appends each sprite's own fields
 * before the object closes.
 */
#include "app/sprite_dump.h"

#include "app/json_writer.h"
#include "app/play_dump_json.h"
#include "engine/graphics/image_list.h"
#include "engine/sprite/tide_sprite.h"

std::string DumpSpritesJson(const TTideSprite& engine) {
  JsonWriter json;
  json.BeginArray();
  for (const TSprite* sprite : engine.SpriteList()) {
    json.BeginObject();
    json.Key("Class").Value(sprite->ClassName());
    json.Key("Name").Value(sprite->Name);
    // The Image key is always written; a sprite without an image gets a raw null.
    json.Key("Image");
    if (sprite->Image != nullptr) {
      json.Value(sprite->Image->Name);
    } else {
      json.Raw("null");
    }
    json.Key("X").Value(double(sprite->X));
    json.Key("Y").Value(double(sprite->Y));
    json.Key("Z").Value(sprite->Z);
    json.Key("Width").Value(sprite->Width);
    json.Key("Height").Value(sprite->Height);
    json.Key("PatternIndex").Value(sprite->PatternIndex);
    json.Key("Visible").Value(sprite->Visible);
    json.Key("Alpha").Value(sprite->Alpha);
    json.Key("Angle").Value(double(sprite->Angle));
    DumpSpriteFieldsJson(*sprite, json);
    json.EndObject();
  }
  json.EndArray();
  return json.Text();
}
