#pragma once
// Sailing ships seen from above. One painter draws the player's ship (bow up)
// and the enemies (bow down); the light stays top-left either way.
#include <cairo.h>

#include <vector>

#include "tools/artgen/paint.h"

namespace artgen {

struct ShipGun {
  double MuzzleX, MuzzleY;  // tile pixel where the ball leaves
  double AngleDeg;          // screen angle the barrel points to (0 right, 90 down)
  double Length;
};

struct ShipMast {
  double Y;          // distance of the mast from the bow tip
  double YardHalf;   // half the yard's span
  double Bulge;      // how far the canvas swells towards the bow
};

struct ShipLook {
  double CentreX;
  double BowY, SternY;  // tile rows of the bow tip and the stern
  double HalfBeam;      // half the hull's width
  bool BowDown;
  Rgb Hull, Deck, Sail, Trim;
  std::vector<ShipMast> Masts;
  std::vector<ShipGun> Guns;
  int Oars = 0;          // oars per side (galleys, boats)
  double OarReach = 0;
  bool SternCabin = true;
  bool Flag = true;
  Rgb FlagColour{0.72, 0.15, 0.12};
  int GunPorts = 0;      // dark ports along each side
};

void PaintShip(cairo_t* cr, const ShipLook& ship);
// An iron barrel ending exactly at the muzzle.
void PaintBarrel(cairo_t* cr, double muzzleX, double muzzleY, double angleDeg, double length,
                 double width);

}  // namespace artgen
