#pragma once
// TSprite: one object on the screen. It keeps its position, its look (image,
// pattern, colours, mirroring, rotation, scale, blend mode), its draw order Z
// and its collision settings. Game classes derive from it and override DoMove
// (behaviour per tick) and DoCollision (reaction to a touch).
//
// Sprites are owned by their engine (TTideSprite). Create them with
// Engine->Make<TSomeSprite>(...); the constructor inserts the sprite into the
// engine's list by Z. Free one with Free() or by calling Dead() and letting the
// engine's Dead pass free it; game code only holds plain pointers.
#include <cstdint>
#include <string>

#include "engine/graphics/trect.h"

class TImageListItem;
class TTideSprite;

// The overlap of two rectangles; false when they do not overlap (rectangles
// that only share an edge do not overlap).
inline bool IntersectRect(const TRect& a, const TRect& b, TRect* out) {
  const int32_t left = a.Left > b.Left ? a.Left : b.Left;
  const int32_t right = a.Right < b.Right ? a.Right : b.Right;
  const int32_t top = a.Top > b.Top ? a.Top : b.Top;
  const int32_t bottom = a.Bottom < b.Bottom ? a.Bottom : b.Bottom;
  // One test for both axes: in a crowded scene most pairs overlap on one axis
  // but not the other, and a single rarely taken branch predicts well.
  if ((left >= right) | (top >= bottom)) return false;
  *out = TRect{left, top, right, bottom};
  return true;
}

class TSprite {
 public:
  explicit TSprite(TTideSprite* engine);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // The game's class name; the harness dump and the game's searches use it.
  virtual const char* ClassName() const { return "TSprite"; }

  // Behaviour per tick; MoveCount is the value given to the engine's Move.
  virtual void DoMove(float MoveCount);
  // Reaction to a touch. HitX, HitY: the touching point relative to this
  // sprite's CollisionRect top-left when the pixel test found it, else 0, 0.
  virtual void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY);

  virtual void SetName(const std::string& Value);
  // The colour components rebuild all four corner colours.
  virtual void SetRed(int32_t Value);
  virtual void SetGreen(int32_t Value);
  virtual void SetBlue(int32_t Value);
  virtual void SetAlpha(int32_t Value);
  virtual void SetPatternIndex(int32_t Value);
  virtual void SetX(float Value);
  virtual void SetY(float Value);
  virtual void SetZ(int32_t Value);
  virtual void SetImage(TImageListItem* Item);
  virtual void SetWidth(int32_t Value);
  virtual void SetHeight(int32_t Value);
  // Queues the sprite for the engine's Dead pass (once).
  virtual void Dead();
  virtual void Draw();
  virtual void Assign(const TSprite& Source);
  // The current pattern's rectangle in the picture; brings PatternIndex back
  // into range and keeps the clamped value.
  virtual void GetPatternRect(TRect* rect);

  // Tests this sprite against Other and calls both handlers when they touch.
  // Not virtual: the engine's collision pass makes the same cheap tests
  // inline for every pair and relies on them being exactly these.
  void Collision(TSprite* Other) {
    if (!Collisioned || !Other->Collisioned || Deaded || Other->Deaded) return;
    TRect overlap;
    if (!IntersectRect(CollisionRect, Other->CollisionRect, &overlap)) return;
    Touch(Other, overlap);
  }

  // All four corner colours at once.
  void SetColor(uint32_t Color);
  // Frees the sprite now (through its engine).
  void Free();
  // True once the engine has freed the sprite during a pass that keeps freed
  // sprites alive until its end; nothing calls such a sprite any more.
  bool Freed() const { return freed_; }

  TTideSprite* Engine;
  // What the collision pass reads for every pair, side by side in memory.
  bool Collisioned = false;
  bool PixelCheck = false;
  bool PixelCheckOnly = false;
  bool Deaded = false;  // already on the engine's DeadList
  TRect CollisionRect;
  std::string Name;
  float X = 0, Y = 0;
  float X2 = 10, Y2 = 0;
  float X3 = 10, Y3 = 10;
  float X4 = 0, Y4 = 10;
  int32_t PatternLeft = 0, PatternTop = 0;
  int32_t PatternIndex = 0;
  bool Visible = true;
  bool ScreenFixed = false;
  float CenterX = 0, CenterY = 0;
  int32_t DrawMode = 0;
  int32_t Z = 0;
  bool MirrorX = false;
  bool MirrorY = false;
  float RotCenterX = 0, RotCenterY = 0;
  uint32_t Color1 = 0xFFFFFFFF, Color2 = 0xFFFFFFFF, Color3 = 0xFFFFFFFF, Color4 = 0xFFFFFFFF;
  int32_t Red = 255, Green = 255, Blue = 255, Alpha = 255;
  float Angle = 0;
  TImageListItem* Image = nullptr;
  float ScaleX = 1.0f, ScaleY = 1.0f;
  float DrawOffsetX = 0, DrawOffsetY = 0;
  int32_t Width = 10, Height = 10;

 private:
  friend class TTideSprite;
  void RebuildColor();
  // The rest of Collision, for a pair whose rectangles overlap.
  void Touch(TSprite* Other, const TRect& overlap);

  bool freed_ = false;
  // Where the engine keeps this sprite's owner; -1 while not owned.
  int32_t ownerSlot_ = -1;
};
