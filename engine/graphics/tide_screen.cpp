/*
 * Creates and owns the window's render device, runs each frame between BeginScene and EndScene,
 * and keeps render state (blend factors, filtering, screen colour) in fields so it can be applied
 * again to a new or reset device. Init must follow SetWindow; CreateDevice sets default states,
 * then asks every registered client to restore. UnInit, Reset and the destructor run the release
 * pass first, so clients drop their device resources before the device goes or changes.
 * UploadVertices applies the screen colour and transform to TTideRenderer's quads.
 */
#include "engine/graphics/tide_screen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/platform/dialogs.h"

namespace {
using platform::BlendFactor;

struct BlendPair {
  BlendFactor Src, Dst;
};

// Maps a draw mode to source and destination factors; mode 0 and any number outside 1 to 13 fall
// to ordinary alpha blending, the same pair CreateDevice sets, which matches blendModeCache_
// starting at 0.
BlendPair BlendFactors(int mode) {
  switch (mode) {
    case 1: return {BlendFactor::One, BlendFactor::One};
    case 2: return {BlendFactor::SrcAlpha, BlendFactor::One};
    case 3: return {BlendFactor::SrcColor, BlendFactor::InvSrcColor};
    case 4: return {BlendFactor::SrcColor, BlendFactor::One};
    case 5: return {BlendFactor::Zero, BlendFactor::SrcColor};
    case 6: return {BlendFactor::Zero, BlendFactor::SrcAlpha};
    case 7: return {BlendFactor::Zero, BlendFactor::InvSrcColor};
    case 8: return {BlendFactor::Zero, BlendFactor::InvSrcAlpha};
    case 9: return {BlendFactor::InvDestColor, BlendFactor::Zero};
    case 10: return {BlendFactor::SrcColor, BlendFactor::SrcColor};
    case 11: return {BlendFactor::DestColor, BlendFactor::DestColor};
    case 12: return {BlendFactor::InvSrcColor, BlendFactor::InvSrcColor};
    case 13: return {BlendFactor::InvDestColor, BlendFactor::InvDestColor};
    default: return {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha};
  }
}

uint8_t Channel(uint32_t c, int shift) { return static_cast<uint8_t>((c >> shift) & 0xFF); }
}  // namespace

TTideScreen::TTideScreen() {
  SetColor(0xFFFFFFFF);
  RenderMode = rmHardware;
  if (OnCreate) OnCreate();
}

// The cursor is shown again and UnInit releases the clients while the device still exists; full
// screen is left last, after the device is gone.
TTideScreen::~TTideScreen() {
  platform::SetMouseCursorVisible(true);
  UnInit();
  if (OnDestroy) OnDestroy();
  if (window_ && window_->IsFullScreen()) window_->SetFullScreen(false);
}

void TTideScreen::SetRed(uint8_t v) {
  red_ = v;
  color_ = MakeColor(red_, green_, blue_, alpha_);
}
void TTideScreen::SetGreen(uint8_t v) {
  green_ = v;
  color_ = MakeColor(red_, green_, blue_, alpha_);
}
void TTideScreen::SetBlue(uint8_t v) {
  blue_ = v;
  color_ = MakeColor(red_, green_, blue_, alpha_);
}
void TTideScreen::SetAlpha(uint8_t v) {
  alpha_ = v;
  color_ = MakeColor(red_, green_, blue_, alpha_);
}
// Colours are ARGB: alpha in the top byte, then red, green, blue; e.g. 0x80FF0000 is red at alpha
// 128.
void TTideScreen::SetColor(uint32_t c) {
  color_ = c;
  red_ = Channel(c, 16);
  green_ = Channel(c, 8);
  blue_ = Channel(c, 0);
  alpha_ = Channel(c, 24);
}

void TTideScreen::SetFrequency(uint32_t v) {
  static constexpr uint32_t kRates[] = {56, 60, 70, 72, 75, 85, 90, 100, 120, 140, 144, 150, 160, 170, 200, 240};
  frequency_ = std::find(std::begin(kRates), std::end(kRates), v) != std::end(kRates) ? v : 0;
}

bool TTideScreen::IsListedSize(int w, int h) {
  static constexpr int kSizes[][2] = {{800, 600}, {640, 400}, {640, 480}, {1024, 768},
                                      {320, 200}, {320, 240}, {1280, 1024}};
  for (const auto& s : kSizes)
    if (s[0] == w && s[1] == h) return true;
  return false;
}

// previousWindow_ keeps the window replaced: after SetWindow(A) both are A; SetWindow(B) then
// leaves window_ B and previousWindow_ A.
void TTideScreen::SetWindow(platform::Window* window) {
  if (window_) previousWindow_ = window_;
  window_ = window;
  if (!previousWindow_) previousWindow_ = window_;
}

// Without a window ShowError mode 1 ends the program, so the lines below run only with a window
// set.
void TTideScreen::Init() {
  if (!window_) {
    ShowError(1, 0x82000001);
    return;
  }
  CreateDevice();
  platform::SetMouseCursorVisible(ShowMouseCursor);
  active_ = true;
}

void TTideScreen::CreateDevice() {
  device_.reset();
  int w = Width, h = Height;
  // Only full-screen sizes are checked: 1024 x 768 passes, 1000 x 700 beeps and becomes 800 x 600;
  // a windowed device takes any size.
  if (FullScreen && !IsListedSize(w, h)) {
    platform::Beep();
    w = 800;
    h = 600;
  }
  std::string error;
  device_ = window_->CreateRenderDevice(w, h, &error);
  // A failed hardware device is tried once more in rmSoftware, and RenderMode stays changed for
  // later devices; a second failure ends the program.
  if (!device_ && RenderMode == rmHardware) {
    RenderMode = rmSoftware;
    device_ = window_->CreateRenderDevice(w, h, &error);
  }
  if (!device_) {
    ShowError(1, 0x08200003);
    return;
  }
  // The counter is shared by all screens, so serials differ even between devices of different
  // screens.
  static std::atomic<uint64_t> devicesMade{0};
  deviceSerial_ = ++devicesMade;
  window_->SetFullScreen(FullScreen);
  active_ = true;
  initialized_ = true;
  // Default render states: alpha blending as draw mode 0, point filtering.
  ApplyBlend(platform::BlendFactor::SrcAlpha, platform::BlendFactor::InvSrcAlpha);
  device_->SetLinearFilter(false);
  linearFilter_ = false;
  // Clients restore only after the blend and filter states are set, so whatever they build or draw
  // then sees the defaults; OnInit runs last.
  RestoreResources();
  if (OnInit) OnInit();
}

// The flags drop first so BeginScene refuses to open a frame; clients release before the device is
// destroyed so they can still free textures on it.
void TTideScreen::UnInit() {
  initialized_ = false;
  active_ = false;
  if (device_) {
    ReleaseResources();
    if (OnUnInit) OnUnInit();
    device_.reset();
  }
}

void TTideScreen::Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (device_) device_->Clear(MakeColor(r, g, b, a));
}

void TTideScreen::BeginScene() {
  if (!device_) return;
  // When the device cannot render, inScene_ stays false, so drawing components skip their draws
  // and EndScene does not present.
  if (!device_->CanRender()) return;  // lost: this frame is not rendered
  if (active_ && initialized_) {
    device_->BeginFrame();
    inScene_ = true;
  }
}

void TTideScreen::EndScene() {
  if (!inScene_) return;
  inScene_ = false;
  if (device_) device_->Present();
}

// Reset keeps the same device with the new FullScreen flag. SetWindow(previousWindow_) swaps the
// two windows: with A then B set, one toggle makes A current and B previous, the next swaps them
// back; with a single window nothing changes.
void TTideScreen::ToggleFullScreen() {
  initialized_ = false;
  FullScreen = !FullScreen;
  Reset();
  SetWindow(previousWindow_);
  active_ = true;
  initialized_ = true;
}

// Returns 1 with no device and 0 otherwise; between the release and restore passes the saved blend
// factors and filter are applied again.
int TTideScreen::Reset() {
  if (!device_) return 1;
  ReleaseResources();
  if (OnUnInit) OnUnInit();
  device_->BindTexture(platform::kNoTexture);
  if (window_) window_->SetFullScreen(FullScreen);
  platform::SetMouseCursorVisible(ShowMouseCursor);
  // Render states survive the reset as they were saved.
  ApplyBlend(blendSrc_, blendDst_);
  device_->SetLinearFilter(linearFilter_);
  RestoreResources();
  if (OnInit) OnInit();
  return 0;
}

void TTideScreen::SetLinearFilter(bool on) {
  linearFilter_ = on;
  if (device_) device_->SetLinearFilter(on);
}

// -1 and the cached mode return at once. SetDestBlend and SetBlendFactors change factors without
// the cache, so asking again for the cached number leaves those factors in force; TTideFont
// restores the mode first, then the exact factors.
void TTideScreen::SetBlendMode(int mode) {
  if (mode == blendModeCache_ || mode == -1) return;
  const BlendPair blend = BlendFactors(mode);
  ApplyBlend(blend.Src, blend.Dst);
  blendModeCache_ = mode;
}

void TTideScreen::SetDestBlend(platform::BlendFactor dst) { ApplyBlend(blendSrc_, dst); }

void TTideScreen::ApplyBlend(platform::BlendFactor src, platform::BlendFactor dst) {
  blendSrc_ = src;
  blendDst_ = dst;
  if (device_) device_->SetBlend(src, dst);
}

// Each channel is multiplied by the screen's and shifted right by 8, so a white vertex under a
// white screen becomes 0xFEFEFEFE (255 × 255 >> 8 = 254). Positions are rotated by Rotation
// degrees and scaled about (CenterX, CenterY), then moved by (OffsetX, OffsetY).
void TTideScreen::UploadVertices(platform::Vertex* vertices, int count) {
  const double r = double(Rotation) * std::numbers::pi / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  for (int i = 0; i < count; ++i) {
    platform::Vertex& v = vertices[i];
    const uint32_t in = v.Color;
    const uint32_t red = (Channel(in, 16) * uint32_t(red_)) >> 8;
    const uint32_t green = (Channel(in, 8) * uint32_t(green_)) >> 8;
    const uint32_t blue = (Channel(in, 0) * uint32_t(blue_)) >> 8;
    const uint32_t alpha = (Channel(in, 24) * uint32_t(alpha_)) >> 8;
    v.Color = (alpha << 24) | (red << 16) | (green << 8) | blue;
    const double dx = double(v.X) - CenterX, dy = double(v.Y) - CenterY;
    v.X = static_cast<float>(OffsetX + CenterX + dx * c * ScaleX - dy * s * ScaleY);
    v.Y = static_cast<float>(OffsetY + CenterY + dx * s * ScaleX + dy * c * ScaleY);
  }
}

void TTideScreen::AddResourceClient(TDeviceResourceClient* client) {
  if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) clients_.push_back(client);
}

void TTideScreen::RemoveResourceClient(TDeviceResourceClient* client) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

// Adding a client twice keeps one entry, so each pass calls it once.
void TTideScreen::RestoreResources() {
  if (device_) device_->BindTexture(platform::kNoTexture);
  // Image lists first: fonts and GUIs draw from their textures.
  for (auto* c : clients_)
    if (c->ResourceKind() == TDeviceResourceClient::ImageList) c->RestoreResources();
  for (auto* c : clients_)
    if (c->ResourceKind() != TDeviceResourceClient::ImageList) c->RestoreResources();
}

// Bitmap fonts release first, then every other kind in registration order.
void TTideScreen::ReleaseResources() {
  if (device_) device_->BindTexture(platform::kNoTexture);
  for (auto* c : clients_)
    if (c->ResourceKind() == TDeviceResourceClient::BitmapFont) c->ReleaseResources();
  for (auto* c : clients_)
    if (c->ResourceKind() != TDeviceResourceClient::BitmapFont) c->ReleaseResources();
}

std::string ErrorText(int64_t code) {
  // The engine's own codes are compared as given; the platform's result codes
  // arrive sign-extended from 32 bits.
  switch (code) {
    case 0x82000001:
      return "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is "
             "correctly installed on your\nsystem.  Also make sure that this program\nwas compiled with "
             "header files that match\nthe installed DirectX DLLs.";
    case 0x08200003: return "Could not find any compatible Direct3D\ndevices.";
    case 0x08200004:
      return "This application cannot run in a desktop\nwindow with the current display settings.\nPlease "
             "change your desktop settings to a\n16- or 32-bit display mode and re-run this\napplication.";
    case 0x82000005: return "No hardware-accelerated Direct3D devices\nwere found.";
    case 0x82000006:
      return "This application requires functionality that is\nnot available on your Direct3D hardware\n"
             "accelerator.";
    case 0x82000007: return "Your Direct3D hardware accelerator cannot\nrender into a window.";
    case 0x82000008:
      return "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display "
             "settings.";
    case 0x82000009:
      return "This application requires functionality that is\nnot available on your Direct3D hardware\n"
             "accelerator with the current desktop display\nsettings.";
    case 0x8200000C: return "Could not reset the Direct3D device.";
    case 0x8200000A:
      return "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up).";
    case int64_t(int32_t(0x8007000E)): return "Not enough memory.";
    case int64_t(int32_t(0x8876017C)): return "Not enough video memory.";
    default: return "Generic application error.";
  }
}

// The cursor is shown so the message box can be dismissed. Mode 1 never returns (the program exits
// with status 1), mode 2 adds a notice and returns, any other mode shows only the error text.
int64_t ShowError(int mode, int64_t code) {
  platform::SetMouseCursorVisible(true);
  platform::ShowMessageBox("Error", ErrorText(code));
  if (mode == 1) {
    platform::ShowMessageBox("Error", "This application will now exit.");
    std::exit(1);
  } else if (mode == 2) {
    platform::ShowMessageBox("Error",
                             "Switching to the reference rasterizer,\na software device that implements the "
                             "entire\nDirect3D feature set, but runs very slowly.");
  }
  return code;
}
