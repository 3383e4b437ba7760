#pragma once
// Shared drawing kit for every picture: the palette, the light (always from the
// top left), a seeded random source, and the materials the game is built of —
// water, sand, wood, stone, parchment, iron — plus lettering.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace artgen {

struct Rgb {
  double R, G, B;
};

Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double amount);  // towards white
Rgb Darker(Rgb c, double amount);   // towards black

namespace palette {
inline const Rgb SeaDeep = {0.086, 0.345, 0.478};
inline const Rgb Sea = {0.133, 0.482, 0.620};
inline const Rgb SeaLight = {0.290, 0.659, 0.741};
inline const Rgb Shallow = {0.451, 0.800, 0.784};
inline const Rgb Foam = {0.965, 0.984, 0.984};
inline const Rgb Sand = {0.910, 0.816, 0.576};
inline const Rgb SandDark = {0.812, 0.690, 0.443};
inline const Rgb Earth = {0.620, 0.478, 0.310};
inline const Rgb EarthDark = {0.478, 0.353, 0.220};
inline const Rgb Grass = {0.365, 0.584, 0.275};
inline const Rgb GrassDark = {0.255, 0.447, 0.204};
inline const Rgb Leaf = {0.231, 0.541, 0.255};
inline const Rgb Wood = {0.553, 0.369, 0.192};
inline const Rgb WoodLight = {0.714, 0.514, 0.298};
inline const Rgb WoodDark = {0.369, 0.235, 0.122};
inline const Rgb Stone = {0.588, 0.596, 0.600};
inline const Rgb StoneLight = {0.745, 0.749, 0.737};
inline const Rgb StoneDark = {0.384, 0.392, 0.404};
inline const Rgb Iron = {0.173, 0.180, 0.196};
inline const Rgb IronLight = {0.420, 0.435, 0.463};
inline const Rgb Parchment = {0.953, 0.894, 0.737};
inline const Rgb ParchmentDark = {0.882, 0.792, 0.580};
inline const Rgb Ink = {0.290, 0.173, 0.071};
inline const Rgb Gold = {0.918, 0.733, 0.259};
inline const Rgb GoldDark = {0.698, 0.490, 0.118};
inline const Rgb GoldLight = {1.000, 0.906, 0.553};
inline const Rgb Red = {0.722, 0.149, 0.118};
inline const Rgb RedInk = {0.780, 0.094, 0.071};
inline const Rgb Canvas = {0.953, 0.925, 0.851};
inline const Rgb CanvasShade = {0.808, 0.765, 0.667};
inline const Rgb Black = {0.0, 0.0, 0.0};
inline const Rgb White = {1.0, 1.0, 1.0};
}  // namespace palette

// The one light of the game: from the top left. Highlights sit towards it,
// shades away from it.
inline constexpr double kLightX = -0.6;
inline constexpr double kLightY = -0.8;

// Small deterministic random source, so every build draws the same bytes.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  uint64_t Next();
  double Uniform();                      // 0 <= x < 1
  double Range(double lo, double hi);    // lo <= x < hi
  int Int(int n);                        // 0 .. n-1
 private:
  uint64_t state_;
};

// Smooth value noise in about 0..1, tiling with the given period (0 = no tiling).
double Noise(double x, double y, uint32_t seed, int periodX = 0, int periodY = 0);

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A blob: a closed, wobbly round outline (islands, smoke, rocks).
void Blob(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble,
          uint32_t seed, int lobes = 9);

// A sphere lit from the top left.
void ShadedBall(cairo_t* cr, double cx, double cy, double r, Rgb base);
// Fills the current path with a linear light-to-shade gradient across the box.
void FillLit(cairo_t* cr, double x, double y, double w, double h, Rgb base,
             double contrast = 0.25);

// Materials filling a rectangle.
void WaterArea(cairo_t* cr, double x, double y, double w, double h, uint32_t seed);
void WoodPlanks(cairo_t* cr, double x, double y, double w, double h, Rgb base,
                double plankWidth, bool vertical, uint32_t seed);
void StoneBlocks(cairo_t* cr, double x, double y, double w, double h, Rgb base,
                 double blockW, double blockH, uint32_t seed);
void ParchmentArea(cairo_t* cr, double x, double y, double w, double h, uint32_t seed,
                   bool ragged);
// A palm tree seen from above, crown centred on (cx, cy).
void Palm(cairo_t* cr, double cx, double cy, double r, uint32_t seed);
// A spoked ship's wheel and a compass rose, for decoration.
void ShipWheel(cairo_t* cr, double cx, double cy, double r);
void CompassRose(cairo_t* cr, double cx, double cy, double r, Rgb ink);

// Lettering. Faces: the brush script of the titles, the gothic display face,
// the plain sans of body text.
enum class Face { Brush, Gothic, Sans, SansBold, Arial, ArialBold, SerifBold };
enum class Align { Left, Centre, Right };
void SelectFace(cairo_t* cr, Face face, double size);
double TextWidth(cairo_t* cr, const std::string& text);
// Draws one line with its baseline at y.
void Text(cairo_t* cr, const std::string& text, double x, double y, Align align, Rgb color,
          double alpha = 1.0);
// Text that fits a box: shrinks the size until the line fits maxWidth; returns the size.
double FitText(cairo_t* cr, Face face, double size, const std::string& text, double maxWidth);
// Lettering with a dark outline, for titles over pictures.
void OutlinedText(cairo_t* cr, const std::string& text, double x, double y, Align align,
                  Rgb fill, Rgb outline, double outlineWidth);

}  // namespace artgen
