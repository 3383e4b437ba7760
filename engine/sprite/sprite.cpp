#include "engine/sprite/sprite.h"

#include "engine/graphics/colors.h"
#include "engine/graphics/image_list.h"
#include "engine/sprite/pixel_collision.h"
#include "engine/sprite/tide_sprite.h"

TSprite::TSprite(TTideSprite* engine) : Engine(engine) { Engine->AddSprite(this); }

TSprite::~TSprite() {
  // Normally the engine has already let go of the sprite; this covers a
  // constructor of a derived class that failed half-way.
  Engine->Forget(this);
}

void TSprite::DoMove(float) {}

void TSprite::DoCollision(TSprite*, int32_t, int32_t) {}

void TSprite::GetPatternRect(TRect* rect) {
  *rect = TRect{};
  if (Image == nullptr) return;
  const int32_t columns = Image->PatternColumns;
  const int32_t count = columns * Image->PatternRows;
  if (PatternIndex < 0) PatternIndex = 0;
  if (PatternIndex >= count) PatternIndex = count - 1;
  // An image without a single whole tile has no pattern grid to point into.
  if (columns <= 0 || PatternIndex < 0) return;
  rect->Left = Image->TileWidth * (PatternIndex % columns);
  rect->Right = rect->Left + Image->TileWidth;
  rect->Top = Image->TileHeight * (PatternIndex / columns);
  rect->Bottom = rect->Top + Image->TileHeight;
}

void TSprite::SetName(const std::string& Value) { Name = Value; }

void TSprite::RebuildColor() {
  // Only the low byte of each component counts: SetRed(300) colours with 44.
  SetColor(MakeColor(static_cast<uint8_t>(Red), static_cast<uint8_t>(Green),
                     static_cast<uint8_t>(Blue), static_cast<uint8_t>(Alpha)));
}

void TSprite::SetRed(int32_t Value) {
  Red = Value;
  RebuildColor();
}

void TSprite::SetGreen(int32_t Value) {
  Green = Value;
  RebuildColor();
}

void TSprite::SetBlue(int32_t Value) {
  Blue = Value;
  RebuildColor();
}

void TSprite::SetAlpha(int32_t Value) {
  Alpha = Value;
  RebuildColor();
}

void TSprite::SetColor(uint32_t Color) { Color1 = Color2 = Color3 = Color4 = Color; }

void TSprite::SetPatternIndex(int32_t Value) {
  PatternIndex = Value;
  if (Image == nullptr) return;
  const int32_t columns = Image->PatternColumns;
  const int32_t count = columns * Image->PatternRows;
  if (columns > 0) {
    PatternLeft = (Value % columns) * Image->TileWidth;
    PatternTop = (Value / columns) * Image->TileHeight;
  } else {
    PatternLeft = PatternTop = 0;
  }
  // Animations step one past the last pattern and test for it, so the count
  // itself is kept; anything beyond is brought back to the count. The offsets
  // stay those of Value.
  if (Value > count) PatternIndex = count;
}

void TSprite::SetX(float Value) {
  X = Value;
  X2 = X3 = Value + static_cast<float>(Width);
  X4 = Value;
  CollisionRect.Left = RoundToInt(X);
  CollisionRect.Right = RoundToInt(X) + Width;
  CenterX = static_cast<float>(Width) / 2.0f + X;
}

void TSprite::SetY(float Value) {
  Y = Value;
  Y2 = Value;
  Y3 = Y4 = Value + static_cast<float>(Height);
  CollisionRect.Top = RoundToInt(Y);
  CollisionRect.Bottom = RoundToInt(Y) + Height;
  CenterY = static_cast<float>(Height) / 2.0f + Y;
}

void TSprite::SetZ(int32_t Value) {
  if (Value == Z) return;
  Z = Value;
  // A sprite freed during a pass must not come back into the list.
  if (freed_) return;
  Engine->RemoveSprite(this);
  Engine->AddSprite(this);
}

void TSprite::SetImage(TImageListItem* Item) {
  Image = Item;
  if (Item == nullptr) return;
  Width = Item->TileWidth;
  Height = Item->TileHeight;
  CollisionRect.Right = CollisionRect.Left + Width;
  CollisionRect.Bottom = CollisionRect.Top + Height;
  SetX(X);
  SetY(Y);
}

void TSprite::SetWidth(int32_t Value) {
  Width = Value;
  CollisionRect.Right = CollisionRect.Left + Value;
}

void TSprite::SetHeight(int32_t Value) {
  Height = Value;
  CollisionRect.Bottom = CollisionRect.Top + Value;
}

void TSprite::Assign(const TSprite& Source) {
  SetName(Source.Name);
  X = Source.X;
  Y = Source.Y;
  X2 = Source.X2;
  Y2 = Source.Y2;
  X3 = Source.X3;
  Y3 = Source.Y3;
  X4 = Source.X4;
  Y4 = Source.Y4;
  SetZ(Source.Z);
  SetRed(Source.Red);
  SetGreen(Source.Green);
  SetBlue(Source.Blue);
  SetAlpha(Source.Alpha);
  Color1 = Source.Color1;
  Color2 = Source.Color2;
  Color3 = Source.Color3;
  Color4 = Source.Color4;
  SetPatternIndex(Source.PatternIndex);
  Collisioned = Source.Collisioned;
  PixelCheck = Source.PixelCheck;
  PixelCheckOnly = Source.PixelCheckOnly;
  Angle = Source.Angle;
  if (Source.Image != nullptr) {
    SetImage(Source.Image);
  } else {
    // Nothing to take the size from: keep ours and let the rectangle follow.
    Image = nullptr;
    SetX(X);
    SetY(Y);
  }
  ScaleX = Source.ScaleX;
  ScaleY = Source.ScaleY;
  DrawOffsetX = Source.DrawOffsetX;
  DrawOffsetY = Source.DrawOffsetY;
  RotCenterX = Source.RotCenterX;
  RotCenterY = Source.RotCenterY;
  MirrorY = Source.MirrorY;
  MirrorX = Source.MirrorX;
  DrawMode = Source.DrawMode;
  Visible = Source.Visible;
  ScreenFixed = Source.ScreenFixed;
}

void TSprite::Touch(TSprite* Other, const TRect& overlap) {
  if ((PixelCheck && Other->PixelCheck) || PixelCheckOnly || Other->PixelCheckOnly) {
    TPixelHit hit;
    if (!PixelCollide(*this, *Other, overlap, &hit)) return;
    DoCollision(Other, hit.AX, hit.AY);
    if (freed_ || Other->freed_) return;
    Other->DoCollision(this, hit.BX, hit.BY);
    return;
  }
  DoCollision(Other, 0, 0);
  // The first handler may have freed either sprite (a screen change does).
  if (freed_ || Other->freed_) return;
  Other->DoCollision(this, 0, 0);
}

void TSprite::Dead() {
  if (Deaded) return;
  Deaded = true;
  if (!freed_) Engine->QueueDead(this);
}

void TSprite::Free() { Engine->FreeSprite(this); }

void TSprite::Draw() {
  if (!Visible || Image == nullptr) return;
  if (Image->Renderer == nullptr) {
    Engine->ReportNoImageList(ClassName());
    return;
  }
  int32_t px = RoundToInt(double(X) + double(DrawOffsetX));
  int32_t py = RoundToInt(double(Y) + double(DrawOffsetY));
  if (!ScreenFixed) {
    px = RoundToInt(double(px) - double(Engine->ViewX));
    py = RoundToInt(double(py) - double(Engine->ViewY));
  }
  const TTideSprite& engine = *Engine;
  const bool cullingOff = engine.DrawAreaX1 == 0 && engine.DrawAreaY1 == 0 &&
                          engine.DrawAreaX2 == 0 && engine.DrawAreaY2 == 0;
  if (!cullingOff) {
    // Touching the area's edge still draws.
    if (engine.DrawAreaX1 > px + Width || px > engine.DrawAreaX2 ||
        engine.DrawAreaY1 > py + Height || py > engine.DrawAreaY2) {
      return;
    }
  }
  Image->DrawColors(px, py, Angle, RotCenterX, RotCenterY, ScaleX, ScaleY, Color1, Color2, Color3,
                    Color4, MirrorY, MirrorX, PatternIndex, DrawMode);
}
