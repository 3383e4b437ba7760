/*
 * Builds the two texts of the score exchange: the token cut from the server's handshake answer,
 * and the '|'-separated score text, whose '0' tail makes its 8-bit characters split into whole
 * 5-bit letters.
 */
#include "protocol/score_submission.h"

// Both come from the build (QV_SERVER_URL and QV_SUBMISSION_KEY).
#if !defined(QV_DEFAULT_SERVER_URL) || !defined(QV_SUBMISSION_KEY)
#error "the build passes the score server's address and key"
#endif

const char kSubmissionKey = QV_SUBMISSION_KEY;
const char kDefaultServerUrl[] = QV_DEFAULT_SERVER_URL;

std::string HandshakeToken(std::string answer) {
  std::string token;
  // Each pass cuts off one field: "v|a|b|c|tok|x" leaves "tok" after the fifth pass, and a missing
  // bar empties the token for every pass left.
  for (int i = 0; i < 5; ++i) {
    const auto bar = answer.find('|');
    if (bar == std::string::npos) {
      token.clear();
      continue;
    }
    token = answer.substr(0, bar);
    answer = answer.substr(bar + 1);
  }
  return token;
}

std::string ScoreText(const std::string& playerName, int32_t score, const std::string& token,
                      const std::string& extraInfo) {
  std::string text = "type=0|name=" + playerName + "|score=" + std::to_string(score) + "|key=" +
                     kSubmissionKey + "|p=" + token + "|add=" + extraInfo + "|z=";
  while (text.size() % 5) text += '0';
  return text;
}
