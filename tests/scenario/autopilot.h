#pragma once
// A player for tests: looks at the game before each tick and answers with the
// script lines a person would have typed at that tick. It plays a whole game:
// it starts it, sails every level with the developer keys (Space: unhurt and
// fast; Z: three lives again), fights each mega-fort by lining up with its
// guns and walls, sails through the arch, and types a name at the end.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class TForm1;

class Autopilot {
 public:
  // The autopilot's game is one with the developer keys.
  explicit Autopilot(TForm1& form);

  // The script lines for tick `tick`, decided from the state left by the tick
  // before it.
  std::vector<std::string> Decide(int64_t tick);
  bool Done() const { return done_; }

  static constexpr const char* kName = "Pilot";

 private:
  void Hold(int64_t tick, const std::string& key, bool down, std::vector<std::string>& out);
  void Press(int64_t tick, const std::string& key, std::vector<std::string>& out);
  void Play(int64_t tick, std::vector<std::string>& out);
  void ReleaseAll(int64_t tick, std::vector<std::string>& out);

  TForm1& form_;
  std::set<std::string> held_;
  std::vector<std::string> pendingUps_;  // keys pressed last tick
  bool typedName_ = false;
  bool done_ = false;
};
