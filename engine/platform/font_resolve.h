#pragma once
// Finds the font file for a face name the game asks for. The game names
// faces of its own world ("Staccato222 BT", "Friday13", "verdana", "Arial");
// our alias rules send them to free faces that look the part, so the game
// looks the same on every machine that has those faces installed. Any other
// name gets the system's best match.
#include <string>

namespace platform {

struct ResolvedFont {
  std::string File;    // path of the font file; empty when nothing matched at all
  int Index = 0;       // face index inside the file
  std::string Family;  // family name of the face found
};

// Bold and italic prefer those cuts of the family; whether the file found is
// one is for the rasteriser to read from the face itself.
ResolvedFont ResolveFont(const std::string& name, bool bold, bool italic);

// Starts reading the system's font configuration on a thread of its own (at
// start-up, while other things are done): the first ResolveFont then finds it
// ready, or waits for it. Call it from the main thread.
void PrepareFontsAhead();

// Point sizes become pixels as on a 96 dots-per-inch display, rounded as the
// system's MulDiv does (halves away from zero).
int MulDiv(int number, int numerator, int denominator);
inline int PointsToPixels(int points) { return MulDiv(points, 96, 72); }

}  // namespace platform
