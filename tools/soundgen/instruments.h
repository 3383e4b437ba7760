#pragma once
// The sampled instruments of the music. Pitched samples hold the note C-4 as
// a 128-sample period at 33452 Hz, so every instrument is in tune with the others.
#include "tools/soundgen/xm_writer.h"

namespace soundgen {

constexpr int kInstrumentRate = 33452;  // C-4 plays the sample as recorded (8363 Hz, two octaves up)
constexpr int kInstrumentPeriod = 128;
constexpr int8_t kInstrumentRelativeNote = 24;

TXmInstrument MakeFlute();
TXmInstrument MakeReed();
TXmInstrument MakeBrassLead();
TXmInstrument MakeHarp();
TXmInstrument MakePiano();
TXmInstrument MakeBass(bool bright);
TXmInstrument MakeStrings();
TXmInstrument MakeKick();
TXmInstrument MakeSnare();
TXmInstrument MakeHiHat();
TXmInstrument MakeShaker();
TXmInstrument MakeCrash();
TXmInstrument MakeTimpani();

}  // namespace soundgen
