#include "app/menu_screen.h"

#include "engine/graphics/image_list.h"

TMenuScreen::TMenuScreen(TTideSprite* engine, const TImageListCollection& Images, double X,
                         double Y, int32_t Z, const std::string& ImageName,
                         const std::string& Name, int32_t Alpha, bool Visible)
    : TSprite(engine) {
  TImageListItem* image = Images.FindRequired(ImageName);
  SetX(static_cast<float>(X));
  SetY(static_cast<float>(Y));
  SetZ(Z);
  if (image != nullptr) {
    // SetImage replaces this size with the tile size right after; menu
    // pictures are one tile, drawn as pattern 0.
    SetWidth(image->ImageWidth);
    SetHeight(image->ImageHeight);
    SetImage(image);
  }
  SetAlpha(Alpha);
  this->Visible = Visible;
  SetName(Name);
}
