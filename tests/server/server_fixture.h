#pragma once
// What the server tests that send games share: a folder of the test's own
// (kept when the test fails), a qorvane-server in it, the honest recording
// kept with the tests, and a player's client that sends a game as the game
// does and reads back how it fared on the page of all scores.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server_process.h"

// The bytes of a file ("" when it cannot be read).
std::string ReadText(const std::filesystem::path& path);

// The recorded game kept with the tests: lost at level 2 with this score.
extern const std::filesystem::path kLostGame;
constexpr int32_t kLostGameScore = 260;

class TServerFixture : public ::testing::Test {
 protected:
  // dir_ (named after the test suite and this process, made empty) and
  // game_ (the lost game).
  void SetUp() override;
  // Stops the server; removes dir_ unless the test failed.
  void TearDown() override;

  // Starts the server (again) on dir_/scores.db, its log in dir_/server.log.
  void Start(const std::vector<std::string>& args);

  // A handshake and a submission from `from` (any of 127.0.0.0/8; "" for
  // the default), each expected to be answered 200; the token the game's
  // recording goes under.
  std::string Submit(const std::string& name, int32_t score, const std::string& from = "");
  // A recording sent under a submission's token: the answer's status.
  long Upload(const std::string& token, const std::string& recording, const std::string& from = "");
  std::string AllScores();
  // The check column of a captain on a page of all scores ("verified",
  // "not verified", "checking", "no replay"); "absent" when not there.
  static std::string CheckOf(const std::string& page, const std::string& name);
  std::string CheckOf(const std::string& name) { return CheckOf(AllScores(), name); }
  // Waits (at most `seconds`) until no score is being checked; false when
  // one still is.
  bool AwaitVerdicts(double seconds);

  std::filesystem::path dir_;
  std::string game_;
  std::unique_ptr<TServerProcess> server;
};
