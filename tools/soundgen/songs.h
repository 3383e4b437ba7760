#pragma once
// The game's three pieces of music, each over a minute before it starts again.
#include "tools/soundgen/xm_writer.h"

namespace soundgen {

TXmSong ComposeMenuSong();      // calm, seafaring: a lilting tune in D major, 6/8
TXmSong ComposePlaySong();      // driving and adventurous: A minor, brisk 4/4
TXmSong ComposeGameOverSong();  // sad and slow: D minor

}  // namespace soundgen
