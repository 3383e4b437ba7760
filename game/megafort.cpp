/*
 * Constructs the arch sprite at its picture's size, drawn at depth 90, and writes the fortress
 * record's fire counter, active flag and gates flag to the dump as one object.
 */
#include "game/megafort.h"

#include "game/field_sink.h"
#include "game/play.h"

TArc::TArc(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("arc1");
  SetName("megafortarc");
  SetX(X);
  SetY(Y);
  SetZ(90);
}

void TPlay::BuildMegaFort(double) {}
void TPlay::FireMegaFortVolley() {}

void TPlay::DumpMegaFort(TFieldSink& out) const {
  out.BeginObject("MegaFort");
  out.Field("FireTicks", MegaFort.FireTicks);
  out.Field("Active", MegaFort.Active);
  out.Field("GatesOpen", MegaFort.GatesOpen);
  out.EndObject();
}
