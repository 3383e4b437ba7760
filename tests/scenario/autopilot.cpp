#include "autopilot.h"

#include <cmath>
#include <limits>

#include "app/form.h"
#include "game/megafort.h"
#include "game/play.h"
#include "game/player.h"
#include "game/screen_id.h"

namespace {
std::string Line(int64_t tick, const std::string& what) { return std::to_string(tick) + " " + what; }
// Half the width of the ship's ball.
constexpr double kBallHalf = 9;
bool Is(const TForm1& form, TScreenId id) { return form.CurrentScreen == id; }
}  // namespace

Autopilot::Autopilot(TForm1& form) : form_(form) { form_.Play.DevKeys = true; }

void Autopilot::Hold(int64_t tick, const std::string& key, bool down, std::vector<std::string>& out) {
  if (down == (held_.count(key) != 0)) return;
  out.push_back(Line(tick, (down ? "down " : "up ") + key));
  if (down)
    held_.insert(key);
  else
    held_.erase(key);
}

void Autopilot::Press(int64_t tick, const std::string& key, std::vector<std::string>& out) {
  if (held_.count(key)) return;
  out.push_back(Line(tick, "down " + key));
  held_.insert(key);
  pendingUps_.push_back(key);
}

void Autopilot::ReleaseAll(int64_t tick, std::vector<std::string>& out) {
  for (const std::string& key : std::set<std::string>(held_)) Hold(tick, key, false, out);
}

std::vector<std::string> Autopilot::Decide(int64_t tick) {
  std::vector<std::string> out;
  // A pressed key goes up on the tick after it went down.
  for (const std::string& key : pendingUps_) Hold(tick, key, false, out);
  const bool justReleased = !pendingUps_.empty();
  pendingUps_.clear();
  if (justReleased || done_) return out;

  TForm1& f = form_;
  if (Is(f, TScreenId::MainMenu)) {
    if (f.Level == 1 && f.Score == 0) Press(tick, "Return", out);  // "start game"
    else done_ = true;                                              // back from the name entry
  } else if (Is(f, TScreenId::HighScores)) {
    done_ = true;
  } else if (Is(f, TScreenId::WorldMap)) {
    if (f.ScreenTicks == 127) Press(tick, "Return", out);
  } else if (Is(f, TScreenId::Play)) {
    Play(tick, out);
  } else if (Is(f, TScreenId::GameOver)) {
    ReleaseAll(tick, out);
    if (f.NameEntryActive && !f.ScoreCountdown && !typedName_) {
      out.push_back(Line(tick, std::string("text ") + kName));
      typedName_ = true;
    } else if (typedName_) {
      Press(tick, "Return", out);  // confirms the name, then answers "no" to sending it
    }
  } else {
    ReleaseAll(tick, out);
  }
  return out;
}

void Autopilot::Play(int64_t tick, std::vector<std::string>& out) {
  TForm1& f = form_;
  const TPlay& play = f.Play;
  if (!play.Player) return;
  const TPlayer& ship = *play.Player;
  if (f.Lives < 3) {
    Press(tick, "Z", out);
    return;
  }
  if (!ship.AtMegaFort) {
    // Open sea: unhurt and fast to the next mark.
    Hold(tick, "Space", true, out);
    Hold(tick, "Ctrl", false, out);
    Hold(tick, "Left", false, out);
    Hold(tick, "Right", false, out);
    Hold(tick, "Up", false, out);
    return;
  }
  // At the mega-fort Space would keep the ship (and the guns with it) moving.
  Hold(tick, "Space", false, out);
  const TMegaFortGroup& fort = play.MegaFort;
  // The ship's left gun fires every other plain shot; its ball flies up
  // from here, and the autopilot lines it up with the target's middle.
  const double gunCentre = ship.X + 32;
  double aim = std::numeric_limits<double>::quiet_NaN();
  double from = gunCentre;
  bool up = false;
  if (fort.GatesOpen && fort.Arc) {
    // Line up with the arch and sail through it to the map.
    aim = fort.Arc->X + 25;
    from = ship.X;
    up = std::fabs(ship.X - aim) < 12;
  } else {
    // The nearest gun or small gun, then the wall halves not yet in ruins.
    double best = std::numeric_limits<double>::max();
    const auto consider = [&](const TSprite* s) {
      if (!s) return;
      double x = s->X + s->Width / 2.0;
      // The gates stop a ball just below the gun row: a gun beside them
      // is hit from its far side.
      if (const TSprite* gates = fort.Gates; gates && !fort.GatesOpen) {
        const double left = gates->X, right = gates->X + gates->Width;
        if (x + kBallHalf >= left && x - kBallHalf < right)
          x = x < (left + right) / 2 ? left - kBallHalf - 1 : right + kBallHalf + 1;
      }
      if (std::fabs(x - gunCentre) < best) {
        best = std::fabs(x - gunCentre);
        aim = x;
      }
    };
    for (size_t i = 0; i < fort.Guns.size(); ++i)
      if (fort.GunAlive[i]) consider(fort.Guns[i]);
    for (size_t i = 0; i < fort.MiniGuns.size(); ++i)
      if (fort.MiniGunAlive[i]) consider(fort.MiniGuns[i]);
    if (std::isnan(aim)) {
      if (fort.LeftSide && fort.LeftSide->PatternIndex != kLastSideStage) consider(fort.LeftSide);
      if (fort.RightSide && fort.RightSide->PatternIndex != kLastSideStage) consider(fort.RightSide);
    }
  }
  const double dx = std::isnan(aim) ? 0 : aim - from;
  Hold(tick, "Right", dx > 1, out);
  Hold(tick, "Left", dx < -1, out);
  Hold(tick, "Ctrl", !fort.GatesOpen, out);
  Hold(tick, "Up", up, out);
}
