// Feeds arbitrary bytes to the readers of the settings file and of the score
// server's answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/config_file.h"
#include "app/letter_code.h"
#include "app/score_submission.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TConfigValues values;
  ResetHighScores(values.HighScores);
  ReadConfigText(text, values);
  StoreHighScore(values.HighScores, values.PlayerName, 100);
  ConfigFileText(values);
  const std::string token = HandshakeToken(text);
  EncodeLetters(ScoreText(values.PlayerName, 1234, token, values.ExtraInfo));
  return 0;
}
