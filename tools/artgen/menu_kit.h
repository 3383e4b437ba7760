#pragma once
// Pieces shared by the menu and dialog pictures: parchment sheets with a
// wooden frame, wooden sign plates, and lettering in the game's faces.
#include <cairo.h>

#include <functional>
#include <string>

#include "tools/artgen/paint.h"

namespace artgen {

// A framed parchment sheet filling the box, rounded corners transparent.
// `parchment`, when given, paints the sheet inside the frame (clipped to it)
// in place of the plain parchment.
void FramedSheet(cairo_t* cr, double x, double y, double w, double h, uint32_t seed,
                 double border = 7, const std::function<void(cairo_t*)>& parchment = {});
// A recessed plain area (fields, map frame).
void Recess(cairo_t* cr, double x, double y, double w, double h, Rgb fill);
// A wooden sign with lettering; lit signs get bright gold lettering.
void SignButton(cairo_t* cr, double w, double h, const std::string& label, bool lit,
                Face face = Face::Brush);

}  // namespace artgen
