#include "game/forts.h"

#include "game/field_sink.h"
#include "game/play.h"

TFortPula::TFortPula(TTideSprite* engine, TPlay& play, float X, float Y, double Speed, double Direction)
    : TGameSprite(engine, play), Speed(Speed), Direction(Direction) {
  SetImageSized("playerpula");
  SetName("fortpula");
  SetX(X);
  SetY(Y);
  SetZ(120);
}

TFire::TFire(TTideSprite* engine, TPlay& play, float X, float Y, bool Small) : TGameSprite(engine, play) {
  SetImageSized("fire");
  SetX(X);
  SetY(Y);
  SetZ(190);
  if (Small) ScaleX = ScaleY = 0.8f;
}

void TPlay::BuildFort(double, double) {}
void TPlay::BuildIsland(int32_t, double, double) {}
void TPlay::FireFortVolley() {}
void TPlay::FireIslandVolley() {}

void TPlay::DumpFortAndIsland(TFieldSink& out) const {
  out.BeginObject("Fort");
  out.Field("GunLevel", Fort.GunLevel);
  out.Field("Active", Fort.Active);
  out.Field("FireTicks", Fort.FireTicks);
  out.EndObject();
  out.BeginObject("Island");
  out.Field("Active", Island.Active);
  out.Field("FireTicks", Island.FireTicks);
  out.EndObject();
}
