/*
 * Drives the form one tick at a time for scripted runs. Before each frame it delivers the scripted
 * messages due by the current tick. After the frame it writes the screenshots and JSON dumps asked
 * for at that tick, and calls the quit callback once the tick limit is reached. Screenshots read
 * the render device's back buffer; dumps serialize the form's fields, high scores, playing music,
 * active timer, keys, play state, sprites and GUI. A failed write clears ok_, but the run goes on.
 */
#include "app/run_harness.h"

#include <cstdio>
#include <fstream>

#include "app/form.h"
#include "app/json_writer.h"
#include "app/play_dump_json.h"
#include "app/sprite_dump.h"
#include "engine/gui/gui_dump.h"
#include "engine/graphics/png_codec.h"

RunHarness::RunHarness(const RunOptions& options, TForm1& form,
                       std::function<void(const platform::Message&)> deliver, std::function<void()> quit)
    : options_(options), form_(form), deliver_(std::move(deliver)), quit_(std::move(quit)) {}

void RunHarness::Tick(const std::function<void()>& frame) {
  ++tick_;
  // Script is sorted by tick, so one cursor is enough. Each event goes out once, on the first tick
  // at or after its own.
  while (nextEvent_ < options_.Script.size() && options_.Script[nextEvent_].Tick <= tick_) {
    const platform::Message& m = options_.Script[nextEvent_++].Message;
    deliver_(m);
    // A scripted key types what the real keyboard would type with it.
    if (const uint8_t typed = platform::TypedControlCharacter(m.Key); typed && m.Kind == platform::MessageKind::KeyDown) {
      platform::Message c = m;
      c.Kind = platform::MessageKind::Char;
      c.Char = typed;
      deliver_(c);
    }
  }
  // A screenshot needs its frame drawn; --no-draw draws no other.
  bool shot = false;
  for (const auto& s : options_.Screenshots) shot = shot || s.Tick == tick_;
  // With --no-draw, Drawing is true exactly on screenshot ticks. Without it, Drawing is set to
  // true on screenshot ticks and otherwise left as it was.
  if (options_.NoDraw || shot) form_.Drawing = shot;
  frame();
  for (const auto& s : options_.Screenshots)
    if (s.Tick == tick_) Screenshot(s.Path);
  for (const auto& d : options_.Dumps) {
    if (d.Tick != tick_) continue;
    std::ofstream out(d.Path, std::ios::binary);
    out << DumpJson() << '\n';
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", d.Path.c_str());
      ok_ = false;
    }
  }
  // Once tick_ reaches Frames, this is called on every tick, not just once.
  if (options_.Frames > 0 && tick_ >= options_.Frames) quit_();
}

void RunHarness::Screenshot(const std::string& path) {
  platform::RenderDevice* device = form_.TideScreen1.Device();
  if (!device) {
    std::fprintf(stderr, "no screen to take %s from\n", path.c_str());
    ok_ = false;
    return;
  }
  oil::DecodedPicture picture;
  picture.Width = device->Width();
  picture.Height = device->Height();
  picture.Pixels = device->ReadBackBuffer();
  // The back buffer's alpha is a by-product of blending; a screenshot is opaque.
  for (uint32_t& p : picture.Pixels) p |= 0xFF000000u;
  const std::vector<uint8_t> png = oil::EncodePng(picture);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  // An empty encoding counts as a failed write even when the stream itself is fine.
  if (png.empty() || !out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    ok_ = false;
  }
}

std::string RunHarness::DumpJson() const {
  const TForm1& f = form_;
  JsonWriter j;
  j.BeginObject();
  j.Key("Tick").Value(tick_);
  j.Key("CurrentScreen").Value(int32_t(f.CurrentScreen));
  j.Key("ScreenTicks").Value(f.ScreenTicks);
  j.Key("MenuIndex").Value(f.MenuIndex);
  j.Key("MenuItemCount").Value(f.MenuItemCount);
  j.Key("HelpPage").Value(f.HelpPage);
  j.Key("EditActive").Value(f.EditActive);
  j.Key("Score").Value(f.Score);
  j.Key("Lives").Value(f.Lives);
  j.Key("Level").Value(f.Level);
  j.Key("FullScreenOn").Value(f.FullScreenOn);
  j.Key("FullScreenActive").Value(f.FullScreenActive);
  j.Key("MusicOn").Value(f.MusicOn);
  j.Key("SoundOn").Value(f.SoundOn);
  j.Key("ExtraInfo").Value(f.ExtraInfo);
  j.Key("PlayerName").Value(f.PlayerName);
  j.Key("SavedSoundOn").Value(f.SavedSoundOn);
  j.Key("SavedMusicOn").Value(f.SavedMusicOn);
  j.Key("SavedFullScreenOn").Value(f.SavedFullScreenOn);
  j.Key("SavedExtraInfo").Value(f.SavedExtraInfo);
  j.Key("CaretTicks").Value(f.CaretTicks);
  j.Key("ScoreCountdown").Value(f.ScoreCountdown);
  j.Key("NameEntryActive").Value(f.NameEntryActive);
  j.Key("HandOverToMenu").Value(f.HandOverToMenu);
  j.Key("FullScreenDevice").Value(f.TideScreen1.FullScreen);
  j.Key("ScreenColor").Value(f.TideScreen1.Color());
  j.Key("HighScores").BeginArray();
  for (const auto& e : f.HighScores) {
    j.BeginObject();
    j.Key("Place").Value(e.Place);
    j.Key("Name").Value(e.Name);
    j.Key("Score").Value(e.Score);
    j.EndObject();
  }
  j.EndArray();
  j.Key("ModulesPlaying").BeginArray();
  for (const char* name : {"menumusic", "gamemusic", "losemusic"})
    if (const TModListItem* m = const_cast<TForm1&>(f).Sound3D.ModList().Find(name); m && m->IsPlaying())
      j.Value(name);
  j.EndArray();
  // When both timers are enabled, the menu timer is the one reported.
  j.Key("Timer").Value(f.TideTimer1.Enabled() ? "menu" : f.GameTimer.Enabled() ? "game" : "none");
  j.Key("KeyHeld").BeginArray();
  // Lists the codes from 0 to 255 that are currently held, in ascending order.
  for (int k = 0; k < 256; ++k)
    if (f.KeyHeld[k]) j.Value(int32_t(k));
  j.EndArray();
  j.Key("KeyHit").BeginArray();
  for (int k = 0; k < 256; ++k)
    if (f.KeyHit[k]) j.Value(int32_t(k));
  j.EndArray();
  DumpPlayJson(f.Play, j);
  j.Key("sprites").Raw(DumpSpritesJson(f.TideSprite1));
  j.Key("gui").Raw(DumpGUIJson(f.TideGUI1));
  j.EndObject();
  return j.Text();
}
