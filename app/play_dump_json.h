#pragma once
// The play's state as JSON for the harness dump.
#include <string>

class TPlay;
class TSprite;
class JsonWriter;

// Members of the dump object, written into an object that is already open.
void DumpPlayJson(const TPlay& play, JsonWriter& json);
// The own fields of a play sprite, into its object; nothing for other sprites.
void DumpSpriteFieldsJson(const TSprite& sprite, JsonWriter& json);
