/*
 * Exercises the screen wrapper against a recording window and device. It covers setters that drop
 * unlisted values, the packed colour and its parts, and the blend-mode table with its cache. It
 * also covers the vertex transform, frames on a lost device, the release and restore order of
 * resource clients across a full-screen toggle, and error texts. Device checks read whatever the
 * window recorded through its LastDevice pointer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/recording_device.h"
#include "engine/graphics/tide_screen.h"

using platform::BlendFactor;

namespace {

// SetWindow must precede Init, and Device() dereferences window.LastDevice, so it is usable only
// once Init has run.
struct ScreenFixture : ::testing::Test {
  RecordingWindow window;
  TTideScreen screen;
  void SetUp() override {
    screen.SetWindow(&window);
    screen.Init();
  }
  RecordingDevice& Device() { return *window.LastDevice; }
};

// Appends each release and restore call to a shared log so call order can be compared across
// clients; the log is held by reference and must outlive the client.
class LoggingClient : public TDeviceResourceClient {
 public:
  LoggingClient(Kind kind, std::string name, std::vector<std::string>& log)
      : kind_(kind), name_(std::move(name)), log_(log) {}
  Kind ResourceKind() const override { return kind_; }
  void ReleaseResources() override { log_.push_back("release " + name_); }
  void RestoreResources() override { log_.push_back("restore " + name_); }

 private:
  Kind kind_;
  std::string name_;
  std::vector<std::string>& log_;
};

}  // namespace

// In this sequence unlisted rates (61, 1000) read back as 0, and depths other than 16 and 32 read
// back as 16; IsListedSize is static and needs no instance.
TEST(ScreenProperties, SettersKeepOnlyValidValues) {
  TTideScreen screen;
  const struct {
    uint32_t In, Out;
  } rates[] = {{61, 0}, {60, 60}, {75, 75}, {144, 144}, {240, 240}, {0, 0}, {1000, 0}};
  for (const auto& r : rates) {
    screen.SetFrequency(r.In);
    EXPECT_EQ(screen.Frequency(), r.Out) << r.In;
  }
  const struct {
    int32_t In, Out;
  } depths[] = {{24, 16}, {32, 32}, {16, 16}, {8, 16}};
  for (const auto& d : depths) {
    screen.Setbpp(d.In);
    EXPECT_EQ(screen.bpp(), d.Out) << d.In;
  }
  EXPECT_TRUE(TTideScreen::IsListedSize(1280, 1024));
  EXPECT_FALSE(TTideScreen::IsListedSize(1000, 700));
}

TEST(ScreenProperties, ColourComponentsAndPackedColourStayInStep) {
  TTideScreen screen;
  // The packed colour is alpha, red, green, blue from the high byte down: a fresh screen is all
  // 0xFF, and SetRed(0x12) changes only the second byte, giving 0xFF12FFFF.
  EXPECT_EQ(screen.Color(), 0xFFFFFFFFu);
  screen.SetRed(0x12);
  EXPECT_EQ(screen.Color(), 0xFF12FFFFu);
  screen.SetColor(0x80402010);
  EXPECT_EQ(screen.Alpha(), 0x80);
  EXPECT_EQ(screen.Red(), 0x40);
  EXPECT_EQ(screen.Green(), 0x20);
  EXPECT_EQ(screen.Blue(), 0x10);
}

TEST_F(ScreenFixture, BlendModeTableCacheAndSpecialModes) {
  const struct {
    int Mode;
    BlendFactor Src, Dst;
  } table[] = {
      {1, BlendFactor::One, BlendFactor::One},
      {2, BlendFactor::SrcAlpha, BlendFactor::One},
      {3, BlendFactor::SrcColor, BlendFactor::InvSrcColor},
      {4, BlendFactor::SrcColor, BlendFactor::One},
      {5, BlendFactor::Zero, BlendFactor::SrcColor},
      {6, BlendFactor::Zero, BlendFactor::SrcAlpha},
      {7, BlendFactor::Zero, BlendFactor::InvSrcColor},
      {8, BlendFactor::Zero, BlendFactor::InvSrcAlpha},
      {9, BlendFactor::InvDestColor, BlendFactor::Zero},
      {10, BlendFactor::SrcColor, BlendFactor::SrcColor},
      {11, BlendFactor::DestColor, BlendFactor::DestColor},
      {12, BlendFactor::InvSrcColor, BlendFactor::InvSrcColor},
      {13, BlendFactor::InvDestColor, BlendFactor::InvDestColor},
      {0, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha},
      {42, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha},  // unknown: like mode 0, cached as 42
  };
  // Each mode sets both device factors and is cached as given; 42 is unknown, gets mode 0's
  // factors, yet is cached as 42.
  for (const auto& t : table) {
    screen.SetBlendMode(t.Mode);
    EXPECT_EQ(Device().Src, t.Src) << t.Mode;
    EXPECT_EQ(Device().Dst, t.Dst) << t.Mode;
    EXPECT_EQ(screen.BlendModeCache(), t.Mode);
  }
  // -1 leaves factors and cache alone, and repeating the cached mode sends nothing, so the change
  // count stays put.
  const int changes = Device().BlendChanges;
  screen.SetBlendMode(-1);  // keeps the current factors and the cache
  screen.SetBlendMode(42);  // already cached: no state change
  EXPECT_EQ(Device().BlendChanges, changes);
  EXPECT_EQ(screen.BlendModeCache(), 42);
  // Setting one factor directly changes only that factor and keeps the cached mode number.
  screen.SetDestBlend(BlendFactor::One);
  EXPECT_EQ(Device().Src, BlendFactor::SrcAlpha);
  EXPECT_EQ(Device().Dst, BlendFactor::One);
  EXPECT_EQ(screen.BlendModeCache(), 42);
}

TEST_F(ScreenFixture, ScreenTransformMovesEveryVertex) {
  screen.CenterX = 400;
  screen.CenterY = 300;
  std::vector<platform::Vertex> v(1);
  v[0].X = 410;
  v[0].Y = 300;
  screen.UploadVertices(v.data(), 1);  // the game's settings: unchanged
  EXPECT_FLOAT_EQ(v[0].X, 410);
  EXPECT_FLOAT_EQ(v[0].Y, 300);
  // Worked example: the vertex is (10, 0) from the centre; doubled in X it is (20, 0), turned 90
  // degrees (0, 20), back at the centre (400, 320), then OffsetX 5 gives (405, 320), so scaling
  // comes before rotation.
  screen.Rotation = 90;
  screen.ScaleX = 2;
  screen.OffsetX = 5;
  v[0].X = 410;
  v[0].Y = 300;
  screen.UploadVertices(v.data(), 1);
  EXPECT_NEAR(v[0].X, 405, 1e-3);
  EXPECT_NEAR(v[0].Y, 320, 1e-3);
}

TEST_F(ScreenFixture, FrameOpensOnlyOnARenderableDevice) {
  screen.Clear(0, 0, 0, 0);
  screen.BeginScene();
  EXPECT_TRUE(screen.InScene());
  screen.EndScene();
  EXPECT_FALSE(screen.InScene());
  EXPECT_EQ(Device().Presents, 1);
  EXPECT_EQ(Device().Clears.back(), 0u);
  // With the device lost, BeginScene opens no scene and EndScene presents nothing, so presents
  // stay at 1.
  Device().Lost = true;  // frames are skipped without errors
  screen.BeginScene();
  EXPECT_FALSE(screen.InScene());
  screen.EndScene();
  EXPECT_EQ(Device().Presents, 1);
}

TEST_F(ScreenFixture, ResourcesAreReleasedAndRestoredInComponentKindOrder) {
  std::vector<std::string> log;
  LoggingClient font(TDeviceResourceClient::Font, "font", log);
  LoggingClient images(TDeviceResourceClient::ImageList, "images", log);
  LoggingClient gui(TDeviceResourceClient::GUI, "gui", log);
  LoggingClient bitmapFont(TDeviceResourceClient::BitmapFont, "bitmapfont", log);
  // Registered as font, images, gui, bitmapfont, yet the log follows an order by kind, not by
  // registration.
  for (auto* c : std::vector<TDeviceResourceClient*>{&font, &images, &gui, &bitmapFont})
    screen.AddResourceClient(c);
  screen.ToggleFullScreen();
  EXPECT_TRUE(screen.FullScreen);
  EXPECT_TRUE(window.IsFullScreen());
  EXPECT_TRUE(screen.Initialized());
  const std::vector<std::string> expected = {
      "release bitmapfont", "release font",   "release images", "release gui",
      "restore images",     "restore font",   "restore gui",    "restore bitmapfont"};
  EXPECT_EQ(log, expected);
  log.clear();
  screen.ToggleFullScreen();
  EXPECT_FALSE(window.IsFullScreen());
  // Toggling back runs four releases and four restores again; clients are removed before they
  // leave scope.
  EXPECT_EQ(log.size(), 8u);
  for (auto* c : std::vector<TDeviceResourceClient*>{&font, &images, &gui, &bitmapFont})
    screen.RemoveResourceClient(c);
}

TEST(ScreenErrors, TextsForCodes) {
  EXPECT_EQ(ErrorText(0x08200003), "Could not find any compatible Direct3D\ndevices.");
  EXPECT_EQ(ErrorText(0x8200000C), "Could not reset the Direct3D device.");
  // Platform codes match only sign-extended from 32 bits.
  EXPECT_EQ(ErrorText(int64_t(int32_t(0x8007000E))), "Not enough memory.");
  EXPECT_EQ(ErrorText(int64_t(0x8007000E)), "Generic application error.");
  EXPECT_EQ(ErrorText(12345), "Generic application error.");
}

TEST(ScreenErrors, NoDeviceAtAllEndsTheProgram) {
  // Runs in a child process, since Init writes the error text and exits with code 1 when no device
  // can be created.
  EXPECT_EXIT(
      {
        RecordingWindow window;
        window.FailCreate = true;
        TTideScreen screen;
        screen.SetWindow(&window);
        screen.Init();
      },
      ::testing::ExitedWithCode(1), "Could not find any compatible Direct3D");
}
