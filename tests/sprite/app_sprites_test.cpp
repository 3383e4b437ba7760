// The sprites the application shell adds: the menu picture and the sprite
// list of the harness dump.
#include <gtest/gtest.h>

#include "app/menu_screen.h"
#include "app/sprite_dump.h"
#include "engine/graphics/image_list.h"
#include "engine/sprite/tide_sprite.h"
#include "tests/sprite/test_images.h"

namespace {

TEST(MenuScreen, CarriesItsPictureNameAlphaAndVisibility) {
  TImageListCollection images;
  // A 300 x 200 picture split into 300 x 100 tiles.
  FillTestImage(images.Add(), "scr_stagecompl", 300, 200, 300, 100);
  TTideSprite engine;
  // A plain sprite at the same Z gives the ordering check at the end something to compare against.
  engine.Make<TSprite>()->SetZ(2000);
  // Arguments after the images: x, y, z, picture name, sprite name, alpha and visibility.
  auto* picture = engine.Make<TMenuScreen>(images, 25.5, 75.0, 2000, "scr_stagecompl",
                                           "levelcompl", 128, false);
  EXPECT_STREQ(picture->ClassName(), "TMenuScreen");
  EXPECT_EQ(picture->Name, "levelcompl");
  EXPECT_EQ(picture->Image, images.Find("scr_stagecompl"));
  EXPECT_EQ(picture->X, 25.5f);
  EXPECT_EQ(picture->Y, 75.0f);
  // SetImage comes last of the size setters: the tile size wins.
  EXPECT_EQ(picture->Width, 300);
  EXPECT_EQ(picture->Height, 100);
  // Left is X 25.5 rounded to 26; Bottom is Y 75 plus the 100-pixel tile height.
  EXPECT_EQ(picture->CollisionRect.Left, 26);
  EXPECT_EQ(picture->CollisionRect.Bottom, 175);
  EXPECT_EQ(picture->Alpha, 128);
  // Alpha 128 is 0x80, placed in the top byte over white.
  EXPECT_EQ(picture->Color1, 0x80FFFFFFu);
  EXPECT_FALSE(picture->Visible);
  EXPECT_EQ(picture->PatternIndex, 0);
  // The menu screen was made after the plain sprite at the same Z, so it comes first.
  EXPECT_EQ(engine.Items(0), picture);  // newest first among equal Z
}

TEST(MenuScreen, AMissingPictureIsReportedAndLeavesASpriteThatDrawsNothing) {
  TImageListCollection images;
  std::string reported;
  // OnFatal receives the report; its text must name the missing picture.
  images.OnFatal = [&](const std::string&, const std::string& text) { reported = text; };
  TTideSprite engine;
  auto* picture = engine.Make<TMenuScreen>(images, 0.0, 0.0, 10, "nosuch", "x", 255, true);
  EXPECT_NE(reported.find("nosuch"), std::string::npos);
  EXPECT_EQ(picture->Image, nullptr);
  // Drawing a sprite with a null image must get through without failing.
  engine.Draw();
}

TEST(SpriteDump, ListsEverySpriteInListOrder) {
  TImageListCollection images;
  FillTestImage(images.Add(), "mainback", 64, 32, 32, 32);
  TTideSprite engine;
  TSprite* a = engine.Make<TSprite>();
  a->SetName("say \"hi\"");
  a->SetZ(2);
  a->SetX(1.5f);
  a->SetY(-0.25f);
  a->Angle = 90;
  // An alpha of 300 is kept as given, and the dump below shows 300.
  a->SetAlpha(300);
  a->SetImage(images.Find("mainback"));
  a->SetPatternIndex(2);
  engine.Make<TMenuScreen>(images, 0.0, 0.0, 0, "mainback", "", 255, false);
  // The menu screen at Z 0 is listed before the TSprite at Z 2; the quotes in the name come out
  // escaped, and both take their 32 x 32 size from the tile.
  EXPECT_EQ(DumpSpritesJson(engine),
            "[{\"Class\":\"TMenuScreen\",\"Name\":\"\",\"Image\":\"mainback\",\"X\":0,\"Y\":0,"
            "\"Z\":0,\"Width\":32,\"Height\":32,\"PatternIndex\":0,\"Visible\":false,"
            "\"Alpha\":255,\"Angle\":0},"
            "{\"Class\":\"TSprite\",\"Name\":\"say \\\"hi\\\"\",\"Image\":\"mainback\",\"X\":1.5,"
            "\"Y\":-0.25,\"Z\":2,\"Width\":32,\"Height\":32,\"PatternIndex\":2,\"Visible\":true,"
            "\"Alpha\":300,\"Angle\":90}]");
  TTideSprite empty;
  // An engine with no sprites dumps an empty JSON array.
  EXPECT_EQ(DumpSpritesJson(empty), "[]");
}

}  // namespace
